// Dijkstra's algorithm recorded from the graph module's own functions. The
// driver below is the programs' loop; the recorder only reads what the
// functions left in the arrays and captures what print_graph,
// print_distance and both print_path functions write. O(count^2) for the
// run, as the programs; the trace and JSON are O(size of the records).
#include "shortest_paths.h"

#include "capture.h"
#include "graph.h"
#include "json.h"
#include "line_trace.h"
#include "programs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

const char *relaxation_name(Relaxation relaxation)
{
    switch (relaxation) {
    case Relaxation::lowered:
        return "lowered";
    case Relaxation::visited:
        return "visited";
    case Relaxation::not_shorter:
        return "not_shorter";
    case Relaxation::past_inf:
        return "past_inf";
    }
    return "";
}

bool carries_past_inf(std::uint32_t from, std::int32_t weight)
{
    return weight > 0 && static_cast<std::uint32_t>(weight) > INF - from;
}

bool wraps_around(std::uint32_t from, std::int32_t weight)
{
    return weight < 0 && static_cast<std::uint32_t>(-static_cast<std::int64_t>(weight)) > from;
}

void release_graph(graph_node *graph, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; i++)
        for (graph_edge *e = graph[i].edges; e != nullptr;) {
            graph_edge *next = e->next;
            std::free(e);
            e = next;
        }
    std::free(graph);
}

namespace
{

// The slot of path that holds node.
std::uint32_t slot_of(const std::int32_t *path, std::uint32_t count, std::uint32_t node)
{
    std::uint32_t slot = 0;
    while (slot + 1 < count && path[slot] != static_cast<std::int32_t>(node))
        slot++;
    return slot;
}

std::string distance_text(std::uint32_t d)
{
    return d == INF ? std::string("INF") : std::to_string(static_cast<std::int32_t>(d));
}

constexpr const char *graph_source = "shared/graph.cpp";
// The two drivers: Marrowfen's loop from any source, and Quillstep's, which
// prints the distances after every step (the trace the explorer shows).
constexpr FunctionPlace loop{"dijkstra", "Marrowfen/src/Marrowfen.cpp"};
constexpr FunctionPlace tracing{"dijkstra", "Quillstep/src/Quillstep.cpp"};
// Quillstep's driver prints the seed's distances with its first call of
// print_distance, before its loop, and each visit's with the second.
constexpr std::size_t seed_block_site = 1;
constexpr std::size_t visit_block_site = 2;

Call module_call(const char *name, const std::string &arguments, const std::string &result,
                 FunctionPlace driver = loop)
{
    return {{name, graph_source}, std::string(name) + "(" + arguments + ")", result, driver};
}

std::string edge_text(std::uint32_t from, const graph_edge *e)
{
    return "edge " + std::to_string(from) + " → " + std::to_string(e->target) + ", weight " +
           std::to_string(e->weight);
}

} // namespace

namespace
{

// The working arrays of one run, as the module allocated them.
struct Arrays {
    std::uint32_t *distances;
    std::int32_t *visited;
    std::int32_t *path;
    std::uint32_t count;
};

void keep_arrays(DijkstraStep &step, const Arrays &a)
{
    step.distances.assign(a.distances, a.distances + a.count);
    step.visited.assign(a.visited, a.visited + a.count);
    step.path.assign(a.path, a.path + a.count);
    step.calls.push_back(
        module_call("print_distance", "distances, " + std::to_string(a.count), "", tracing));
    step.calls.back().site =
        step.kind == DijkstraStepKind::seed ? seed_block_site : visit_block_site;
    Call &block = step.calls.back();
    step.block = printed_lines([&] { print_distance(a.distances, a.count); }, block.lines);
}

// The source's distance and flag, then init_distance_map over its edges.
DijkstraStep record_seed(const graph_node *graph, const Arrays &a, std::uint32_t source)
{
    const std::string n = std::to_string(a.count);
    const std::string s = std::to_string(source);
    DijkstraStep seed;
    seed.node = source;
    seed.calls = {
        module_call("allocate_distance", n, "every distance INF"),
        module_call("allocate_set", n, "every flag 0"),
        module_call("allocate_path", n, "every slot -1, the path cursor at 0"),
        module_call("set_path", "path, " + s, "slot 0 = " + s),
    };
    a.distances[source] = 0;
    a.visited[source] = 1;
    set_path(a.path, source);

    const std::vector<std::uint32_t> unseeded(a.distances, a.distances + a.count);
    init_distance_map(a.distances, graph[source].edges);
    std::string seeded;
    for (const graph_edge *e = graph[source].edges; e != nullptr; e = e->next) {
        // Every target is still INF but the source, whose 0 a self-loop's
        // weight never undercuts.
        const std::uint32_t before = unseeded[e->target];
        const std::uint32_t after = a.distances[e->target];
        const bool lowered = after < before;
        seed.edges.push_back({source, e->target, e->weight, before, after,
                              lowered ? Relaxation::lowered : Relaxation::not_shorter, false});
        if (lowered)
            seeded += (seeded.empty() ? "distances[" : ", distances[") + std::to_string(e->target) +
                      "] = " + distance_text(after);
    }
    seed.calls.push_back(module_call("init_distance_map", "distances, graph[" + s + "].edges",
                                     seeded.empty() ? "nothing changes" : seeded));
    keep_arrays(seed, a);
    return seed;
}

// Learns an array from a store to the local of its name: the value stored
// is the pointer the code holds, turned back into one.
void learn_array(Arrays &a, const std::string &local, std::uintptr_t address)
{
    // NOLINTBEGIN(performance-no-int-to-ptr)
    if (local == "distances")
        a.distances = reinterpret_cast<std::uint32_t *>(address);
    else if (local == "visited")
        a.visited = reinterpret_cast<std::int32_t *>(address);
    else if (local == "path")
        a.path = reinterpret_cast<std::int32_t *>(address);
    // NOLINTEND(performance-no-int-to-ptr)
}

// Names the pointers the module's locals hold (the three arrays, the
// graph, its nodes and each edge record) and follows the stores into the
// three arrays, each as the memory pane names its slot. Each array is
// known from the store to the local of its name: the driver's, once its
// allocation returns.
void name_pointers(const graph_node *graph, Arrays &a)
{
    line_trace_name_stores([&a](std::uintptr_t address, std::string &slot, std::string &value) {
        // Whether address is in array (of elements of size bytes), and its slot.
        std::size_t i = 0;
        const auto in = [&](const void *array, std::size_t size, const char *name) {
            const auto start = reinterpret_cast<std::uintptr_t>(array);
            if (array == nullptr || address < start || address >= start + size * a.count)
                return false;
            i = (address - start) / size;
            slot = std::string(name) + "[" + std::to_string(i) + "]";
            return true;
        };
        if (in(a.distances, sizeof *a.distances, "distances"))
            value = distance_text(a.distances[i]);
        else if (in(a.visited, sizeof *a.visited, "visited"))
            value = std::to_string(a.visited[i]);
        else if (in(a.path, sizeof *a.path, "path"))
            value = std::to_string(a.path[i]);
        else
            return false;
        return true;
    });
    std::unordered_map<std::uintptr_t, std::string> known;
    known[reinterpret_cast<std::uintptr_t>(graph)] = "graph";
    for (std::uint32_t i = 0; i < a.count; i++) {
        if (i != 0)
            known[reinterpret_cast<std::uintptr_t>(graph + i)] =
                "&graph[" + std::to_string(i) + "]";
        for (const graph_edge *e = graph[i].edges; e != nullptr; e = e->next)
            known[reinterpret_cast<std::uintptr_t>(e)] =
                "edge " + std::to_string(i) + " → " + std::to_string(e->target);
    }
    line_trace_name_pointers([known, &a](const LineLocal &local, std::uintptr_t address) {
        learn_array(a, local.name, address);
        if (address == reinterpret_cast<std::uintptr_t>(a.distances))
            return std::string("distances");
        if (address == reinterpret_cast<std::uintptr_t>(a.visited))
            return std::string("visited");
        if (address == reinterpret_cast<std::uintptr_t>(a.path))
            return std::string("path");
        const auto found = known.find(address);
        return found == known.end() ? std::string() : found->second;
    });
}

// One visited node's edges through update_distance, each with its outcome.
void record_visit(const graph_node *graph, const Arrays &a, std::uint32_t node, DijkstraStep &step)
{
    const std::string picked = std::to_string(node);
    step.kind = DijkstraStepKind::visit;
    step.node = node;
    step.distance = a.distances[node];
    step.slot = slot_of(a.path, a.count, node);
    step.calls.push_back(module_call("isAllNodeVisited", "visited, path, " + picked,
                                     "0: visited[" + picked + "] = 1, path slot " +
                                         std::to_string(step.slot) + " = " + picked));
    for (const graph_edge *e = graph[node].edges; e != nullptr; e = e->next) {
        const std::uint32_t t = e->target;
        const std::uint32_t before = a.distances[t];
        update_distance(a.distances, a.visited, node, e);
        EdgeStep edge{node, t, e->weight, before, a.distances[t], Relaxation::lowered, false};
        if (edge.after < before)
            edge.wrapped = wraps_around(step.distance, e->weight);
        else if (a.visited[t] != 0)
            edge.outcome = Relaxation::visited;
        else if (carries_past_inf(step.distance, e->weight))
            edge.outcome = Relaxation::past_inf;
        else
            edge.outcome = Relaxation::not_shorter;
        step.edges.push_back(edge);
        step.calls.push_back(module_call(
            "update_distance", "distances, visited, " + picked + ", " + edge_text(node, e),
            edge.outcome == Relaxation::lowered
                ? "distances[" + std::to_string(t) + "] = " + distance_text(edge.after)
                : "nothing changes"));
    }
    keep_arrays(step, a);
}

// One call the driver made into the module: where its frame began in the
// driver's trace, and where the driver's own frame ran again after it.
struct DrivenCall {
    std::size_t entered;
    std::size_t returned;
};

std::vector<DrivenCall> driven_calls(const TracedLines &lines)
{
    std::vector<DrivenCall> out;
    const std::size_t open = lines.order.size();
    for (const FrameChange &change : lines.frames) {
        if (change.depth == 1 && change.function != nullptr)
            out.push_back({change.at, open});
        else if (change.depth == 0 && !out.empty() && out.back().returned == open)
            out.back().returned = change.at;
    }
    return out;
}

// Where the driver's loop begins each iteration, and where it ends: the
// first loop of the driver's own file (file 0, where the trace began).
std::vector<std::size_t> loop_bounds(const TracedLines &whole)
{
    for (const TracedLoop &l : whole.loops) {
        std::size_t file = 0;
        for (const auto &s : whole.switches)
            if (s.first <= l.starts.front())
                file = s.second;
        if (file == 0) {
            std::vector<std::size_t> bounds = l.starts;
            bounds.push_back(l.end);
            return bounds;
        }
    }
    return {};
}

// Each driven call's part of the driver's trace, [from, to): from the end
// of the part before, through the call's return and its line again where
// the driver goes on there, on to the loop's next bound when one comes
// before the next call; the last part runs to the trace's end.
std::vector<std::pair<std::size_t, std::size_t>> driven_parts(const TracedLines &whole,
                                                              const std::vector<DrivenCall> &made)
{
    const std::vector<std::size_t> bounds = loop_bounds(whole);
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    std::size_t from = 0;
    for (std::size_t k = 0; k < made.size(); k++) {
        std::size_t to = made[k].returned;
        if (to < whole.order.size() && whole.order[to] == whole.order[made[k].entered - 1])
            to++;
        const bool last = k + 1 == made.size();
        const std::size_t next = last ? whole.order.size() : made[k + 1].entered;
        const auto bound = std::lower_bound(bounds.begin(), bounds.end(), to);
        if (last)
            to = next;
        else if (bound != bounds.end() && *bound <= next)
            to = *bound;
        parts.emplace_back(from, to);
        from = to;
    }
    return parts;
}

// Runs Marrowfen's dijkstra itself on the graph, traced whole, and gives
// each call the driver made its part of that trace: the driver's lines
// since the call before (the seeding's stores, the loop's tests), the
// call's own, and its line again where the driver goes on there; the
// driver's lines up to the next iteration of its loop close a step's last
// call. Quillstep's calls keep their own lines. O(lines run).
void walk_driver(const graph_node *graph, DijkstraRun &run)
{
    Arrays a{nullptr, nullptr, nullptr, run.matrix.count};
    name_pointers(graph, a);
    TracedLines whole;
    printed_lines([&] { std::free(marrowfen_dijkstra(graph, a.count, run.source)); }, whole);
    line_trace_name_pointers({});
    line_trace_name_stores({});

    std::vector<Call *> calls;
    const auto driven = [&](std::vector<Call> &list) {
        for (Call &c : list)
            if (std::strcmp(c.driver.path, loop.path) == 0)
                calls.push_back(&c);
    };
    for (DijkstraStep &step : run.steps)
        driven(step.calls);
    driven(run.end_calls);
    const std::vector<DrivenCall> made = driven_calls(whole);
    if (made.size() != calls.size())
        return;
    std::vector<TracedLines> cut = cut_lines(whole, driven_parts(whole, made));
    for (std::size_t k = 0; k < cut.size(); k++)
        calls[k]->lines = std::move(cut[k]);
}

} // namespace

DijkstraRun record_dijkstra(const Matrix &matrix, std::uint32_t source)
{
    DijkstraRun run;
    run.matrix = matrix;
    run.source = source;
    const std::uint32_t count = matrix.count;
    const std::string n = std::to_string(count);
    graph_node *graph = make_graph(matrix.weights.data(), count);
    run.lists.resize(count);
    for (std::uint32_t i = 0; i < count; i++)
        for (const graph_edge *e = graph[i].edges; e != nullptr; e = e->next)
            run.lists[i].push_back({e->target, e->weight});
    run.listing = printed([&] { print_graph(graph, count); });

    // The drivers' loop, call by call, one step a visited node.
    Arrays a{allocate_distance(count), allocate_set(count), allocate_path(count), count};
    name_pointers(graph, a);
    run.steps.push_back(record_seed(graph, a, source));
    for (;;) {
        if (isEmpty(a.visited, count) == 1) {
            run.end_calls.push_back(
                module_call("isEmpty", "visited, " + n, "1: every node visited"));
            break;
        }
        DijkstraStep step;
        step.calls.push_back(module_call("isEmpty", "visited, " + n, "0"));
        const std::uint32_t node = get_shortest_path(a.distances, a.visited, count);
        const std::string picked = node == NO_CANDIDATE ? "NO_CANDIDATE" : std::to_string(node);
        step.calls.push_back(module_call("get_shortest_path", "distances, visited, " + n, picked));
        if (isAllNodeVisited(a.visited, a.path, node) == 1) {
            run.no_candidate = true;
            run.end_calls = std::move(step.calls);
            run.end_calls.push_back(module_call("isAllNodeVisited", "visited, path, " + picked,
                                                "1: no unvisited node is reachable"));
            break;
        }
        record_visit(graph, a, node, step);
        run.steps.push_back(std::move(step));
    }

    run.distances.assign(a.distances, a.distances + count);
    for (std::uint32_t i = 0; i < count && a.path[i] != -1; i++)
        run.order.push_back(static_cast<std::uint32_t>(a.path[i]));
    run.path_plain = printed([&] { plain_print_path(a.path, count); });
    TracedLines arrows;
    run.path_arrows = printed_lines([&] { arrow_print_path(a.path, count); }, arrows);
    run.end_calls.push_back({{"print_path", loop.path},
                             "print_path(path, " + n + ")",
                             "the visiting order (Marrowfen's)",
                             loop});
    run.end_calls.push_back(module_call("free_all", "visited, path", "frees visited and path"));
    run.end_calls.push_back({{"print_path", tracing.path},
                             "print_path(path, " + n + ")",
                             "every slot, joined by arrows (Quillstep's)",
                             tracing});
    run.end_calls.back().lines = std::move(arrows);
    line_trace_name_pointers({});
    line_trace_name_stores({});
    std::free(a.distances);
    free_all(a.visited, a.path);
    if (line_traces_built())
        walk_driver(graph, run);
    release_graph(graph, count);
    return run;
}

std::vector<std::int32_t> tree_parents(const DijkstraRun &run)
{
    std::vector<std::int32_t> parents(run.matrix.count, -1);
    const std::vector<std::uint32_t> &order = run.order;
    for (std::size_t i = 1; i < order.size(); i++) {
        const std::uint32_t v = order[i];
        for (std::size_t j = 0; j < i && parents[v] < 0; j++) {
            const std::uint32_t u = order[j];
            if (run.distances[u] == INF)
                continue;
            for (const EdgeRecord &e : run.lists[u])
                // The same wrapping 32-bit sum the relaxation step computes.
                if (e.target == v &&
                    run.distances[u] + static_cast<std::uint32_t>(e.weight) == run.distances[v]) {
                    parents[v] = static_cast<std::int32_t>(u);
                    break;
                }
        }
    }
    return parents;
}

// ---- notes ----

namespace
{

// A distance of 2^31 or more that print_distance shows as negative, said
// as the unsigned number it is.
std::string signed_reading(std::uint32_t d)
{
    return d != INF && d > 0x7FFFFFFFu ? std::to_string(d) + " unsigned, printed signed" : "";
}

std::string edge_note(const EdgeStep &e)
{
    std::string out = std::to_string(e.from) + " -> " + std::to_string(e.target) + " weight " +
                      std::to_string(e.weight) + ": ";
    switch (e.outcome) {
    case Relaxation::lowered: {
        std::string why = e.wrapped ? "the 32-bit sum wrapped around below 0" : "";
        const std::string reading = signed_reading(e.after);
        if (!reading.empty())
            why += (why.empty() ? "" : "; ") + reading;
        return out + distance_text(e.before) + " lowered to " + distance_text(e.after) +
               (why.empty() ? "" : " (" + why + ")");
    }
    case Relaxation::visited:
        return out + std::to_string(e.target) + " is visited, stays " + distance_text(e.after);
    case Relaxation::not_shorter:
        return out + "not shorter, stays " + distance_text(e.after);
    case Relaxation::past_inf:
        return out + "the sum would carry past INF, stays " + distance_text(e.after);
    }
    return out;
}

} // namespace

std::string dijkstra_step_caption(const DijkstraStep &step)
{
    return step.kind == DijkstraStepKind::seed ? "seed from " + std::to_string(step.node)
                                               : "visit " + std::to_string(step.node) +
                                                     " at distance " + distance_text(step.distance);
}

std::string dijkstra_step_note(const DijkstraStep &step)
{
    std::string out = dijkstra_step_caption(step);
    const std::string reading = signed_reading(step.distance);
    if (step.kind == DijkstraStepKind::visit && !reading.empty())
        out += " (" + reading + ")";
    if (step.edges.empty())
        return out + ": no edge";
    for (std::size_t i = 0; i < step.edges.size(); i++)
        out += (i == 0 ? ": " : "; ") + edge_note(step.edges[i]);
    return out;
}

std::string dijkstra_end_note(const DijkstraRun &run)
{
    std::string order;
    for (const std::uint32_t node : run.order)
        order += " " + std::to_string(node);
    return (run.no_candidate ? "no unvisited node is reachable: the run ends"
                             : "every node visited") +
           std::string("; visiting order") + order;
}

std::string dijkstra_end_caption(const DijkstraRun &run)
{
    return "the shortest-path tree from " + std::to_string(run.source);
}

std::string dijkstra_trace(const DijkstraRun &run, CallDetail detail)
{
    std::string out = "# dijkstra on " + counted(run.matrix.count, "node") + " from source " +
                      std::to_string(run.source) + "\n" + run.listing;
    for (const DijkstraStep &step : run.steps)
        out += "# " + dijkstra_step_note(step) + "\n" +
               (detail != CallDetail::none ? call_lines(step.calls, detail == CallDetail::lines)
                                           : "") +
               step.block;
    out +=
        "# " + dijkstra_end_note(run) + "\n" +
        (detail != CallDetail::none ? call_lines(run.end_calls, detail == CallDetail::lines) : "") +
        run.path_arrows;
    return out + "# the distances dijkstra returns\n" + run.steps.back().block;
}

// ---- JSON ----

std::string json_distance(std::uint32_t distance)
{
    return json_string(distance_text(distance));
}

namespace
{

std::string json_edge(const EdgeStep &e)
{
    return JsonObject()
        .add("note", json_string(edge_note(e)))
        .add("from", json_number(e.from))
        .add("to", json_number(e.target))
        .add("weight", json_number(e.weight))
        .add("before", json_distance(e.before))
        .add("after", json_distance(e.after))
        .add("outcome", json_string(relaxation_name(e.outcome)))
        .add("wrapped", e.wrapped ? "true" : "false")
        .done();
}

// The three arrays after a step and the slots it wrote.
std::string json_memory(const DijkstraStep &s)
{
    std::string changed;
    const auto slot = [&](const char *array, std::uint32_t at) {
        changed +=
            (changed.empty() ? "" : ",") +
            JsonObject().add("array", json_string(array)).add("slot", json_number(at)).done();
    };
    if (s.kind == DijkstraStepKind::seed)
        slot("distances", s.node);
    for (const EdgeStep &e : s.edges)
        if (e.outcome == Relaxation::lowered)
            slot("distances", e.target);
    slot("visited", s.node);
    slot("path", s.slot);
    return JsonObject()
        .add("distances", json_array(s.distances, json_distance))
        .add("visited", json_ints(s.visited))
        .add("path", json_ints(s.path))
        .add("changed", "[" + changed + "]")
        .done();
}

std::string json_step(const DijkstraStep &s)
{
    return JsonObject()
        .add("kind", json_string(s.kind == DijkstraStepKind::seed ? "seed" : "visit"))
        .add("node", json_number(s.node))
        .add("distance", json_distance(s.distance))
        .add("slot", json_number(s.slot))
        .add("edges", json_array(s.edges, json_edge))
        .add("calls", json_calls(s.calls))
        .add("memory", json_memory(s))
        .add("block", json_string(s.block))
        .add("note", json_string(dijkstra_step_note(s)))
        .add("caption", json_string(dijkstra_step_caption(s)))
        .done();
}

std::string json_list(const std::vector<EdgeRecord> &list)
{
    return json_array(list, [](const EdgeRecord &e) {
        return "[" + json_number(e.target) + "," + json_number(e.weight) + "]";
    });
}

} // namespace

std::string dijkstra_json(const DijkstraRun &run)
{
    std::vector<std::int32_t> order(run.order.begin(), run.order.end());
    return JsonObject()
        .add("ok", "true")
        .add("command", json_string("dijkstra"))
        .add("count", json_number(run.matrix.count))
        .add("source", json_number(run.source))
        .add("weights", json_ints(run.matrix.weights))
        .add("lists", json_array(run.lists, json_list))
        .add("listing", json_string(run.listing))
        .add("steps", json_array(run.steps, json_step))
        .add("noCandidate", run.no_candidate ? "true" : "false")
        .add("endCalls", json_calls(run.end_calls))
        .add("end", json_string(dijkstra_end_note(run)))
        .add("order", json_ints(order))
        .add("distances", json_array(run.distances, json_distance))
        .add("parents", json_ints(tree_parents(run)))
        .add("pathArrows", json_string(run.path_arrows))
        .add("pathPlain", json_string(run.path_plain))
        .add("endCaption", json_string(dijkstra_end_caption(run)))
        .done();
}

// ---- pictures ----

namespace
{

std::string picture(const DijkstraRun &run, bool tree)
{
    const std::vector<std::int32_t> parents = tree_parents(run);
    std::string out = "```mermaid\nflowchart LR\n";
    for (std::uint32_t i = 0; i < run.matrix.count; i++) {
        const std::string n = std::to_string(i);
        if (!tree)
            out += "    n" + n + "((" + n + "))\n";
        else
            out += "    n" + n + "((\"" + n + "<br/>" +
                   (run.distances[i] == INF ? std::string("INF")
                                            : "dist " + std::to_string(run.distances[i])) +
                   "\"))\n";
    }
    for (std::uint32_t i = 0; i < run.matrix.count; i++)
        for (const EdgeRecord &e : run.lists[i]) {
            const bool thick = tree && parents[e.target] == static_cast<std::int32_t>(i);
            out += "    n" + std::to_string(i) +
                   (!tree   ? " -->|"
                    : thick ? " ==>|"
                            : " -.->|") +
                   std::to_string(e.weight) + "| n" + std::to_string(e.target) + "\n";
        }
    return out + "```\n";
}

} // namespace

std::string graph_picture(const DijkstraRun &run)
{
    return picture(run, false);
}

std::string shortest_path_tree_picture(const DijkstraRun &run)
{
    return picture(run, true);
}

std::string dijkstra_pictures(const DijkstraRun &run)
{
    return graph_picture(run) + "\n" + shortest_path_tree_picture(run);
}
