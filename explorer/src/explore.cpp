// The traces: the programs' own lines with "# " notes between them, the
// same notes as JSON for the page, or the guide's pictures. O(size of the
// run's records).
#include "explore.h"

#include "graph.h"
#include "pictures.h"
#include "readers.h"
#include "recorder.h"

#include <cstdint>

namespace
{

// ---- notes, shared by the trace and the JSON ----

std::string distance_text(std::uint32_t d)
{
    return d == INF ? std::string("INF") : std::to_string(static_cast<std::int32_t>(d));
}

std::string edge_note(const EdgeStep &e)
{
    std::string out = std::to_string(e.from) + " -> " + std::to_string(e.target) + " weight " +
                      std::to_string(e.weight) + ": ";
    switch (e.outcome) {
    case Relaxation::lowered:
        return out + distance_text(e.before) + " lowered to " + distance_text(e.after);
    case Relaxation::visited:
        return out + std::to_string(e.target) + " is visited, stays " + distance_text(e.after);
    case Relaxation::not_shorter:
        return out + "not shorter, stays " + distance_text(e.after);
    case Relaxation::past_inf:
        return out + "the sum would carry past INF, stays " + distance_text(e.after);
    }
    return out;
}

std::string step_note(const DijkstraStep &step)
{
    std::string out = step.kind == DijkstraStepKind::seed
                          ? "seed from " + std::to_string(step.node)
                          : "visit " + std::to_string(step.node) + " at distance " +
                                distance_text(step.distances[step.node]);
    if (step.edges.empty())
        return out + ": no edge";
    for (std::size_t i = 0; i < step.edges.size(); i++)
        out += (i == 0 ? ": " : "; ") + edge_note(step.edges[i]);
    return out;
}

std::string end_note(const DijkstraRun &run)
{
    return run.no_candidate ? "no unvisited node is reachable: the run ends" : "every node visited";
}

std::string avl_note(const AvlStep &step)
{
    std::string out = "insert " + std::to_string(step.key) + ": ";
    if (step.search_path.empty()) {
        out += "the tree was empty";
    } else {
        out += "path";
        for (std::int32_t k : step.search_path)
            out += " " + std::to_string(k);
    }
    const Rebalancing &r = step.rebalancing;
    if (r.duplicate)
        return out + "; already in the tree, nothing changes";
    if (!r.error.empty())
        out += "; " + r.error;
    else if (r.rotation != Rotation::none)
        out += std::string("; ") + rotation_name(r.rotation) + " at " + std::to_string(r.at) +
               " lifts " + std::to_string(r.lifted);
    return out + "; tree " + shape_with_heights(step.tree.get());
}

std::string char_text(char c)
{
    return quoted(std::string(1, c));
}

std::vector<std::string> conversion_notes(const ConversionRun &run)
{
    std::vector<std::string> notes;
    if (run.digits.empty()) {
        notes.push_back(quoted(run.text, max_string_length) + ": no character, value 0");
        return notes;
    }
    notes.push_back(quoted(run.text, max_string_length) + ", read from the right:");
    for (const DigitStep &d : run.digits) {
        std::string line = "  position " + std::to_string(d.position) + " " +
                           char_text(d.character) + ", bit " + std::to_string(d.bit) + ": ";
        if (d.bit >= 32)
            line += "the 32-bit result has no bit " + std::to_string(d.bit) + ", adds 0";
        else if (d.character == '1')
            line += "adds " + std::to_string(d.contribution);
        else if (d.character == '0')
            line += "adds 0";
        else
            line += "not '1', adds 0 (lenient)";
        notes.push_back(line + ", value " + std::to_string(d.lenient));
        if (run.stop != StrictStop::none && d.position == run.stop_position)
            notes.push_back(run.stop == StrictStop::foreign
                                ? "  the strict rule stops here: not a binary digit, -1"
                                : "  the strict rule stops here: more than 32 digits, -1");
    }
    return notes;
}

std::vector<std::string> binary_notes(const BinaryRun &run)
{
    std::vector<std::string> notes;
    const std::string v = std::to_string(run.value);
    if (run.failed) {
        notes.push_back(v + ": binary_convert could not allocate its string");
    } else if (run.value == 0) {
        notes.push_back("0: binary[0] = 0, one digit");
    } else if (run.value < 0) {
        notes.push_back(v + ": a negative value takes no digit, the empty string");
    } else {
        notes.push_back(v + ": divide by 2 until 0, each remainder a digit");
        for (std::size_t i = 0; i < run.divisions.size(); i++) {
            const Division &d = run.divisions[i];
            notes.push_back("  " + std::to_string(d.dividend) + " / 2 = " +
                            std::to_string(d.quotient) + " remainder " + std::to_string(d.digit) +
                            ": binary[" + std::to_string(i) + "] = " + std::to_string(d.digit));
        }
        notes.push_back("  copied in reverse, binary[" + std::to_string(run.divisions.size() - 1) +
                        "] down to binary[0]: \"" + run.digits + "\"");
    }
    return notes;
}

void add_note(std::string &out, const std::string &text)
{
    out += "# " + text + "\n";
}

// ---- JSON ----

std::string json_string(const std::string &text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c; // other bytes pass through; the page reads them as UTF-8
        }
    }
    return out + "\"";
}

std::string json_number(std::int64_t value)
{
    return std::to_string(value);
}

// One JSON object, field by field.
struct JsonObject {
    std::string text;

    JsonObject &add(const char *name, const std::string &json)
    {
        text += text.empty() ? "{\"" : ",\"";
        text += name;
        text += "\":" + json;
        return *this;
    }
    std::string done() const
    {
        return text.empty() ? "{}" : text + "}";
    }
};

template <typename T, typename F> std::string json_array(const std::vector<T> &items, F item)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); i++)
        out += (i == 0 ? "" : ",") + item(items[i]);
    return out + "]";
}

std::string json_distances(const std::vector<std::uint32_t> &distances)
{
    return json_array(distances, [](std::uint32_t d) { return json_string(distance_text(d)); });
}

std::string json_ints(const std::vector<std::int32_t> &values)
{
    return json_array(values, [](std::int32_t v) { return json_number(v); });
}

// A tree as nested [key, height, left, right], null for an empty one.
std::string json_tree(const Tree *tree)
{
    if (tree == nullptr)
        return "null";
    return "[" + json_number(tree->key) + "," + json_number(tree->height) + "," +
           json_tree(tree->left.get()) + "," + json_tree(tree->right.get()) + "]";
}

std::string json_edge(const EdgeStep &e)
{
    return JsonObject()
        .add("from", json_number(e.from))
        .add("to", json_number(e.target))
        .add("outcome", json_string(relaxation_name(e.outcome)))
        .done();
}

std::string json_dijkstra_step(const DijkstraStep &s)
{
    return JsonObject()
        .add("kind", json_string(s.kind == DijkstraStepKind::seed ? "seed" : "visit"))
        .add("node", json_number(s.node))
        .add("edges", json_array(s.edges, json_edge))
        .add("distances", json_distances(s.distances))
        .add("visited", json_ints(s.visited))
        .add("path", json_ints(s.path))
        .add("block", json_string(s.block))
        .add("note", json_string(step_note(s)))
        .done();
}

std::string json_dijkstra(const DijkstraRun &run)
{
    const Matrix &m = run.matrix;
    return JsonObject()
        .add("ok", "true")
        .add("command", json_string("dijkstra"))
        .add("count", json_number(m.count))
        .add("source", json_number(run.source))
        .add("weights", json_ints(m.weights))
        .add("listing", json_string(run.graph_listing))
        .add("steps", json_array(run.steps, json_dijkstra_step))
        .add("end", json_string(end_note(run)))
        .add("distances", json_distances(run.distances))
        .add("parents",
             json_ints(tree_parents(m.weights.data(), m.count, run.distances.data(), run.order)))
        .add("pathArrows", json_string(run.path_arrows))
        .add("pathPlain", json_string(run.path_plain))
        .done();
}

std::string json_avl_step(const AvlStep &s)
{
    const Rebalancing &r = s.rebalancing;
    const bool rotated = r.rotation != Rotation::none;
    return JsonObject()
        .add("key", json_number(s.key))
        .add("path", json_ints(s.search_path))
        .add("duplicate", r.duplicate ? "true" : "false")
        .add("rotation", rotated ? json_string(rotation_name(r.rotation)) : "null")
        .add("at", rotated ? json_number(r.at) : "null")
        .add("lifted", rotated ? json_number(r.lifted) : "null")
        .add("rebalancing", json_string(rebalancing_text(r)))
        .add("tree", json_tree(s.tree.get()))
        .add("shape", json_string(shape_with_heights(s.tree.get())))
        .add("note", json_string(avl_note(s)))
        .done();
}

std::string json_digit(const DigitStep &d)
{
    return JsonObject()
        .add("position", json_number(static_cast<std::int64_t>(d.position)))
        .add("char", json_string(std::string(1, d.character)))
        .add("bit", json_number(static_cast<std::int64_t>(d.bit)))
        .add("adds", json_number(d.contribution))
        .add("value", json_number(d.lenient))
        .add("strict", json_number(d.strict))
        .done();
}

std::string json_conversion(const ConversionRun &r)
{
    return JsonObject()
        .add("text", json_string(r.text))
        .add("digits", json_array(r.digits, json_digit))
        .add("lenient", json_number(r.lenient))
        .add("strict", json_number(r.strict))
        .add("stop", r.stop == StrictStop::none
                         ? std::string("null")
                         : json_number(static_cast<std::int64_t>(r.stop_position)))
        .add("lenientLine", json_string(r.lenient_line))
        .add("strictLine", json_string(r.strict_line))
        .add("notes", json_array(conversion_notes(r), json_string))
        .done();
}

std::string json_division(const Division &d)
{
    return JsonObject()
        .add("dividend", json_number(d.dividend))
        .add("quotient", json_number(d.quotient))
        .add("digit", json_number(d.digit))
        .done();
}

std::string json_binary(const BinaryRun &r)
{
    return JsonObject()
        .add("value", json_number(r.value))
        .add("divisions", json_array(r.divisions, json_division))
        .add("digits", json_string(r.digits))
        .add("line", json_string(r.line))
        .add("notes", json_array(binary_notes(r), json_string))
        .done();
}

// ---- the four commands ----

Outcome run_dijkstra(const Request &request)
{
    Matrix matrix;
    ReadResult read = read_matrix(request.text, matrix);
    std::uint32_t source = 0;
    if (read.ok())
        read = read_source(request.source, matrix.count, source);
    if (!read.ok())
        return {2, "", read.error};
    const DijkstraRun run = record_dijkstra(matrix, source);
    Outcome outcome;
    std::string &out = outcome.output;
    if (request.mermaid) {
        out = graph_picture(matrix.weights.data(), matrix.count) + "\n" +
              shortest_path_tree_picture(matrix.weights.data(), matrix.count, run.distances.data(),
                                         run.order);
    } else if (request.json) {
        out = json_dijkstra(run);
    } else {
        add_note(out, "dijkstra on " + std::to_string(matrix.count) + " nodes from source " +
                          std::to_string(source));
        out += run.graph_listing;
        for (const DijkstraStep &step : run.steps) {
            add_note(out, step_note(step));
            out += step.block;
        }
        add_note(out, end_note(run));
        out += run.path_arrows;
        add_note(out, "the distances dijkstra returns");
        out += run.steps.back().block;
    }
    return outcome;
}

Outcome run_avl(const Request &request)
{
    std::vector<std::int32_t> keys;
    const ReadResult read = request.from_arguments
                                ? read_integer_arguments(request.arguments, "key", max_items, keys)
                                : read_integers(request.text, "key", max_items, keys);
    if (!read.ok())
        return {2, "", read.error};
    const AvlRun run = record_avl(keys);
    Outcome outcome;
    std::string &out = outcome.output;
    if (request.mermaid) {
        out = avl_steps_picture(run.steps);
    } else if (request.json) {
        out = JsonObject()
                  .add("ok", "true")
                  .add("command", json_string("avl"))
                  .add("steps", json_array(run.steps, json_avl_step))
                  .add("printed", json_string(run.printed))
                  .done();
    } else {
        for (const AvlStep &step : run.steps)
            add_note(out, avl_note(step));
        add_note(out, "print_tree of the final tree");
        out += run.printed;
    }
    return outcome;
}

Outcome run_convert(const Request &request)
{
    std::vector<std::string> strings;
    const ReadResult read = request.from_arguments
                                ? read_string_arguments(request.arguments, strings)
                                : read_strings(request.text, strings);
    if (!read.ok())
        return {2, "", read.error};
    std::vector<ConversionRun> runs;
    for (const std::string &s : strings)
        runs.push_back(record_conversion(s));
    Outcome outcome;
    std::string &out = outcome.output;
    if (request.json) {
        out = JsonObject()
                  .add("ok", "true")
                  .add("command", json_string("convert"))
                  .add("items", json_array(runs, json_conversion))
                  .done();
    } else {
        for (const ConversionRun &r : runs) {
            for (const std::string &n : conversion_notes(r))
                add_note(out, n);
            out += r.lenient_line + r.strict_line;
        }
    }
    return outcome;
}

Outcome run_binary(const Request &request)
{
    std::vector<std::int32_t> values;
    const ReadResult read =
        request.from_arguments
            ? read_integer_arguments(request.arguments, "integer", max_integers, values)
            : read_integers(request.text, "integer", max_integers, values);
    if (!read.ok())
        return {2, "", read.error};
    std::vector<BinaryRun> runs;
    for (const std::int32_t v : values)
        runs.push_back(record_binary(v));
    Outcome outcome;
    std::string &out = outcome.output;
    if (request.json) {
        out = JsonObject()
                  .add("ok", "true")
                  .add("command", json_string("binary"))
                  .add("items", json_array(runs, json_binary))
                  .done();
    } else {
        for (const BinaryRun &r : runs) {
            for (const std::string &n : binary_notes(r))
                add_note(out, n);
            out += r.line;
        }
    }
    return outcome;
}

} // namespace

std::string explore_error_json(const std::string &message)
{
    return JsonObject().add("ok", "false").add("error", json_string(message)).done();
}

Outcome explore(const Request &request)
{
    const bool pictures = request.command == "dijkstra" || request.command == "avl";
    if (request.mermaid && !pictures)
        return {2, "", "--mermaid: the guide has pictures for dijkstra and avl only"};
    if (request.command == "dijkstra")
        return run_dijkstra(request);
    if (request.command == "avl")
        return run_avl(request);
    if (request.command == "convert")
        return run_convert(request);
    if (request.command == "binary")
        return run_binary(request);
    return {2, "",
            "unknown command " + quoted(request.command) +
                ": expected dijkstra, avl, convert or binary"};
}
