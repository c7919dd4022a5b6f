// The explorer's one entry: reads the request's input strictly, records the
// run with the technique's recorder and writes it as a trace, JSON or the
// guide's pictures. Also the programs' built-in data as the page's editors
// show it.
#include "explore.h"

#include "Brindlecot.h"
#include "Pellimore.h"
#include "avl.h"
#include "conversions.h"
#include "graph.h"
#include "json.h"
#include "programs.h"
#include "readers.h"
#include "shortest_paths.h"

#include <cstdint>
#include <cstdio>

namespace
{

Outcome refused(const ReadResult &read)
{
    return {2, "", read.error, read.line, read.column};
}

Outcome run_dijkstra(const Request &request)
{
    Matrix matrix;
    ReadResult read = read_matrix(request.text, matrix);
    std::uint32_t source = 0;
    if (read.ok())
        read = read_source(request.source, matrix.count, source);
    if (!read.ok())
        return refused(read);
    const DijkstraRun run = record_dijkstra(matrix, source);
    if (request.mermaid)
        return {0, dijkstra_pictures(run), ""};
    return {0, request.json ? dijkstra_json(run) : dijkstra_trace(run, request.calls), ""};
}

Outcome run_avl(const Request &request)
{
    std::vector<std::int32_t> keys;
    const ReadResult read = request.from_arguments
                                ? read_integer_arguments(request.arguments, "key", max_items, keys)
                                : read_integers(request.text, "key", max_items, keys);
    if (!read.ok())
        return refused(read);
    const AvlRun run = record_avl(keys);
    if (request.mermaid)
        return {0, avl_pictures(run), ""};
    return {0, request.json ? avl_json(run) : avl_trace(run, request.calls), ""};
}

Outcome run_convert(const Request &request)
{
    std::vector<std::string> strings;
    const ReadResult read = request.from_arguments
                                ? read_string_arguments(request.arguments, strings)
                                : read_strings(request.text, strings);
    if (!read.ok())
        return refused(read);
    std::vector<ConversionRun> runs;
    for (const std::string &s : strings)
        runs.push_back(record_conversion(s));
    return {0, request.json ? conversion_json(runs) : conversion_trace(runs, request.calls), ""};
}

Outcome run_binary(const Request &request)
{
    std::vector<std::int32_t> values;
    const ReadResult read =
        request.from_arguments
            ? read_integer_arguments(request.arguments, "integer", max_integers, values)
            : read_integers(request.text, "integer", max_integers, values);
    if (!read.ok())
        return refused(read);
    std::vector<BinaryRun> runs;
    for (const std::int32_t v : values)
        runs.push_back(record_binary(v));
    return {0, request.json ? binary_json(runs) : binary_trace(runs, request.calls), ""};
}

} // namespace

std::string explore_error_json(const Outcome &outcome)
{
    const bool placed = outcome.line > 0;
    return JsonObject()
        .add("ok", "false")
        .add("error", json_string(outcome.error))
        .add("line", placed ? json_number(static_cast<std::int64_t>(outcome.line)) : "null")
        .add("column", placed ? json_number(static_cast<std::int64_t>(outcome.column)) : "null")
        .done();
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

namespace
{

// The matrix as rows of weights, each in two columns.
std::string builtin_matrix()
{
    std::string text;
    for (std::uint32_t i = 0; i < builtin_count; i++)
        for (std::uint32_t j = 0; j < builtin_count; j++) {
            char field[16];
            std::snprintf(field, sizeof field, "%2d",
                          static_cast<int>(builtin_weights[i * builtin_count + j]));
            text += field;
            text += j + 1 < builtin_count ? " " : "\n";
        }
    return text;
}

// Pellimore's values, sixteen a line.
std::string builtin_values()
{
    std::string text;
    for (std::int32_t v = builtin_first_value; v <= builtin_last_value; v++)
        text += std::to_string(v) +
                ((v - builtin_first_value) % 16 == 15 || v == builtin_last_value ? "\n" : " ");
    return text;
}

} // namespace

std::string builtin_input(const std::string &command)
{
    std::string text;
    if (command == "dijkstra")
        return builtin_matrix();
    if (command == "binary")
        return builtin_values();
    if (command == "avl") {
        for (const std::int32_t key : builtin_keys)
            text += (text.empty() ? "" : " ") + std::to_string(key);
        text += "\n";
    } else if (command == "convert") {
        for (const char *s : builtin_strict_texts)
            text += std::string(s) + "\n";
    }
    return text;
}
