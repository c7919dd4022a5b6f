// The shortest-path recorder against the programs: on the built-in graph its
// captured lines make Marrowfen's and Quillstep's expected files byte for
// byte; on generated graphs its distances, order and path block are what
// Marrowfen's own driver returns and prints, and every edge's outcome is the
// one the test derives itself in 64-bit arithmetic.
#include "Marrowfen.h"
#include "generated_matrix.h"
#include "graph.h"
#include "graph_fixture.h"
#include "graph_release.h"
#include "shortest_path_reference.h"
#include "shortest_paths.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::string expected_file(const std::string &name)
{
    return read_file(std::string(SOURCE_ROOT) + "/" + name + "/expected/" + name + ".txt");
}

Matrix builtin_matrix()
{
    const std::size_t size = std::size_t{builtin_count} * builtin_count;
    return {builtin_count, std::vector<std::int32_t>(builtin_weights, builtin_weights + size)};
}

TEST(RecordDijkstra, EverySourceMakesMarrowfensOutput)
{
    std::string out = "Tallowmere\n";
    for (std::uint32_t source = 0; source < builtin_count; source++) {
        const DijkstraRun run = record_dijkstra(builtin_matrix(), source);
        if (source == 0)
            out += run.listing;
        out += run.path_plain + run.steps.back().block;
    }
    EXPECT_EQ(out, expected_file("Marrowfen"));
}

TEST(RecordDijkstra, SourceZeroMakesQuillstepsOutput)
{
    const DijkstraRun run = record_dijkstra(builtin_matrix(), 0);
    std::string out = "Tallowmere\n" + run.listing;
    for (const DijkstraStep &step : run.steps)
        out += step.block;
    out += run.path_arrows + run.steps.back().block;
    EXPECT_EQ(out, expected_file("Quillstep"));
}

// The outcome of one edge as the test derives it: from the distances before
// the visit, the visited set so far and the sum in 64 bits.
struct Derived {
    Relaxation outcome;
    bool wrapped;
};

Derived derive(std::int64_t base, std::int32_t weight, std::uint32_t before, std::uint32_t after,
               bool target_visited)
{
    const std::int64_t sum = base + weight;
    if (after < before)
        return {Relaxation::lowered, sum < 0};
    if (target_visited)
        return {Relaxation::visited, false};
    if (sum > 0xFFFFFFFFLL)
        return {Relaxation::past_inf, false};
    return {Relaxation::not_shorter, false};
}

// A small graph with every outcome: 2 -> 1 not shorter, 1 -> 0 to the
// visited source, 1 -> 3 lowered past 2^31, and from 2^31 + 4 a weight of
// 2^31 - 1 that would carry past INF; a negative weight wraps below 0.
TEST(RecordDijkstra, TellsWhyAnEdgeChangedNothing)
{
    const std::int32_t weights[] = {
        0,  5,  1,  -1,         //
        3,  0,  -1, 2147483647, //
        -1, 10, 0,  -1,         //
        -1, -1, -1, 0,
    };
    const DijkstraRun run =
        record_dijkstra({4, std::vector<std::int32_t>(weights, weights + 16)}, 0);
    ASSERT_EQ(run.steps.size(), 4u);
    ASSERT_EQ(run.steps[1].edges.size(), 1u);
    EXPECT_EQ(run.steps[1].edges[0].outcome, Relaxation::not_shorter);
    const std::vector<EdgeStep> &from1 = run.steps[2].edges;
    ASSERT_EQ(from1.size(), 2u);
    EXPECT_EQ(from1[0].outcome, Relaxation::visited);
    EXPECT_EQ(from1[1].outcome, Relaxation::lowered);
    EXPECT_EQ(from1[1].after, 2147483652u);
    EXPECT_EQ(run.steps[2].slot, 2u);

    const std::int32_t far[] = {0, -2147483644, -1, 0, 0, 2147483647, -1, -1, 0};
    const DijkstraRun carry = record_dijkstra({3, std::vector<std::int32_t>(far, far + 9)}, 0);
    ASSERT_EQ(carry.steps.size(), 2u);
    ASSERT_EQ(carry.steps[1].edges.size(), 1u);
    EXPECT_EQ(carry.steps[1].edges[0].outcome, Relaxation::past_inf);
    EXPECT_TRUE(carry.no_candidate);
    EXPECT_EQ(carry.order, (std::vector<std::uint32_t>{0, 1}));

    const std::int32_t wrap[] = {0, 3, -1, -1, 0, -5, -1, -1, 0};
    const DijkstraRun wrapped = record_dijkstra({3, std::vector<std::int32_t>(wrap, wrap + 9)}, 0);
    ASSERT_EQ(wrapped.steps.size(), 3u);
    EXPECT_TRUE(wrapped.steps[1].edges[0].wrapped);
    EXPECT_EQ(wrapped.steps[1].edges[0].after, 0xFFFFFFFEu);
    EXPECT_NE(dijkstra_step_note(wrapped.steps[1]).find("wrapped around"), std::string::npos);
}

TEST(JsonDistance, IsWhatPrintDistanceShows)
{
    EXPECT_EQ(json_distance(0xFFFFFFFFu), "\"INF\"");
    EXPECT_EQ(json_distance(0xFFFFFFFEu), "\"-2\"");
    EXPECT_EQ(json_distance(7), "\"7\"");
}

struct NoteCase {
    const char *name;
    std::uint32_t count;
    std::vector<std::int32_t> weights;
    std::size_t step;
    const char *note;
};

// Notes at the edges of the rules, each in full: a self-loop at the source
// leaves its 0 ("not shorter", the seed's edges told like a visit's), and
// a sum of exactly INF is not shorter than INF, where only a sum past INF
// carries.
TEST(RecordDijkstra, NotesTellTheEdgesOfTheRules)
{
    const NoteCase cases[] = {
        {"self-loop at the source",
         2,
         {5, 1, -1, 0},
         0,
         "seed from 0: 0 -> 0 weight 5: not shorter, stays 0; 0 -> 1 weight 1: INF lowered to 1"},
        {"a sum of exactly INF",
         4,
         {0, 2147483647, -1, -1, -1, 0, 2147483647, -1, -1, -1, 0, 1, -1, -1, -1, 0},
         2,
         "visit 2 at distance -2 (4294967294 unsigned, printed signed): 2 -> 3 weight 1: not "
         "shorter, stays INF"},
        {"a sum one past INF",
         3,
         {0, -2, -1, -1, 0, 2, -1, -1, 0},
         1,
         "visit 1 at distance -2 (4294967294 unsigned, printed signed): 1 -> 2 weight 2: the sum "
         "would carry past INF, stays INF"},
    };
    for (const NoteCase &c : cases) {
        SCOPED_TRACE(c.name);
        const DijkstraRun run = record_dijkstra({c.count, c.weights}, 0);
        ASSERT_LT(c.step, run.steps.size());
        EXPECT_EQ(dijkstra_step_note(run.steps[c.step]), c.note);
    }
}

// The slots a step's JSON marks as changed, in the order it names them.
std::vector<std::vector<std::pair<std::string, std::uint32_t>>>
changed_slots(const std::string &json)
{
    std::vector<std::vector<std::pair<std::string, std::uint32_t>>> steps;
    const std::string open = "\"changed\":[";
    for (std::size_t at = json.find(open); at != std::string::npos; at = json.find(open, at)) {
        at += open.size();
        const std::size_t end = json.find(']', at);
        const std::string list = json.substr(at, end - at);
        std::vector<std::pair<std::string, std::uint32_t>> slots;
        const std::string array = "{\"array\":\"";
        for (std::size_t s = list.find(array); s != std::string::npos; s = list.find(array, s)) {
            s += array.size();
            const std::size_t quote = list.find('"', s);
            const std::size_t slot = list.find("\"slot\":", quote) + 7;
            slots.emplace_back(list.substr(s, quote - s),
                               static_cast<std::uint32_t>(std::stoul(list.substr(slot))));
        }
        steps.push_back(slots);
    }
    return steps;
}

// The working arrays as one step left them.
struct ArrayState {
    std::vector<std::uint32_t> distances;
    std::vector<std::int32_t> visited;
    std::vector<std::int32_t> path;
};

// The slots whose value differs between two states of the arrays.
std::set<std::pair<std::string, std::uint32_t>> differing_slots(const ArrayState &before,
                                                                const ArrayState &after)
{
    std::set<std::pair<std::string, std::uint32_t>> differ;
    for (std::uint32_t i = 0; i < before.distances.size(); i++) {
        if (after.distances[i] != before.distances[i])
            differ.insert({"distances", i});
        if (after.visited[i] != before.visited[i])
            differ.insert({"visited", i});
        if (after.path[i] != before.path[i])
            differ.insert({"path", i});
    }
    return differ;
}

// Every slot the JSON marks as changed in a step is one whose value differs
// from the step before (for the seed, from the arrays as allocated), and
// every such slot is marked, on generated graphs from every source.
TEST(DijkstraJson, MarksExactlyTheSlotsEachStepChanged)
{
    std::mt19937 rng(31);
    for (int g = 0; g < 60; g++) {
        const Matrix matrix = generated_matrix(rng);
        const std::uint32_t count = matrix.count;
        for (std::uint32_t source = 0; source < count; source++) {
            SCOPED_TRACE("graph " + std::to_string(g) + ", source " + std::to_string(source));
            const DijkstraRun run = record_dijkstra(matrix, source);
            const auto marked = changed_slots(dijkstra_json(run));
            ASSERT_EQ(marked.size(), run.steps.size());
            // The arrays as the module allocated them, before the seed.
            ArrayState before{std::vector<std::uint32_t>(count, 0xFFFFFFFFu),
                              std::vector<std::int32_t>(count, 0),
                              std::vector<std::int32_t>(count, -1)};
            for (std::size_t k = 0; k < run.steps.size(); k++) {
                const DijkstraStep &step = run.steps[k];
                ArrayState after{step.distances, step.visited, step.path};
                const std::set<std::pair<std::string, std::uint32_t>> named(marked[k].begin(),
                                                                            marked[k].end());
                EXPECT_EQ(named.size(), marked[k].size()) << "a slot named twice, step " << k;
                EXPECT_EQ(named, differing_slots(before, after)) << "step " << k;
                before = std::move(after);
            }
        }
    }
}

// The seed's edges: each target's INF (the source's 0) against the
// reference's seeded distance; a target is set from the weight, never
// summed, so nothing wraps.
void expect_seed_edges(const DijkstraRun &run, const reference_run &reference)
{
    for (const EdgeStep &e : run.steps[0].edges) {
        const std::uint32_t before = e.target == run.source ? 0 : 0xFFFFFFFFu;
        const std::uint32_t after = reference.steps[0][e.target];
        EXPECT_EQ(e.before, before);
        EXPECT_EQ(e.after, after);
        EXPECT_EQ(e.outcome, after < before ? Relaxation::lowered : Relaxation::not_shorter)
            << dijkstra_step_note(run.steps[0]);
        EXPECT_FALSE(e.wrapped);
    }
}

// Generated graphs of 1 to 26 nodes with weights from the whole range and
// next to its ends, every source.
TEST(RecordDijkstra, AgreesWithMarrowfenAndExplainsEveryEdgeOnGeneratedGraphs)
{
    std::mt19937 rng(13);
    for (int g = 0; g < 120; g++) {
        const Matrix matrix = generated_matrix(rng);
        const std::uint32_t count = matrix.count;
        graph_node *graph = make_graph(matrix.weights.data(), count);
        for (std::uint32_t source = 0; source < count; source++) {
            SCOPED_TRACE("graph " + std::to_string(g) + ", source " + std::to_string(source));
            std::uint32_t *distances = nullptr;
            const std::string printed =
                captured([&] { distances = dijkstra(graph, count, source); });
            const DijkstraRun run = record_dijkstra(matrix, source);
            EXPECT_EQ(run.distances, std::vector<std::uint32_t>(distances, distances + count));
            EXPECT_EQ(run.path_plain, printed);
            std::free(distances);

            // The edge records the recorder read are the graph make_graph built.
            std::vector<edge_triple> read;
            for (std::uint32_t i = 0; i < count; i++)
                for (const EdgeRecord &e : run.lists[i])
                    read.emplace_back(i, e.target, e.weight);
            EXPECT_EQ(read, edges_of(graph, count));

            // Each visit's distance and each edge's outcome, from the
            // reference's distances before the step.
            const reference_run reference = reference_dijkstra(matrix.weights, count, source);
            ASSERT_EQ(run.steps.size(), reference.steps.size());
            ASSERT_EQ(run.order, reference.order);
            std::vector<bool> visited(count, false);
            visited[source] = true;
            // The arrays each step keeps are the ones print_distance printed
            // and the visits so far, slot by slot.
            for (std::size_t k = 0; k < run.steps.size(); k++) {
                const DijkstraStep &step = run.steps[k];
                EXPECT_EQ(reference_distance_block(step.distances), step.block);
                // The page's caption is the note's own start, one text.
                EXPECT_EQ(dijkstra_step_note(step).rfind(dijkstra_step_caption(step), 0), 0u);
                std::vector<std::int32_t> path(count, -1);
                std::vector<std::int32_t> flags(count, 0);
                for (std::size_t i = 0; i <= k; i++) {
                    path[i] = static_cast<std::int32_t>(reference.order[i]);
                    flags[reference.order[i]] = 1;
                }
                EXPECT_EQ(step.path, path);
                EXPECT_EQ(step.visited, flags);
            }
            expect_seed_edges(run, reference);
            for (std::size_t k = 1; k < run.steps.size(); k++) {
                const DijkstraStep &step = run.steps[k];
                const std::vector<std::uint32_t> &before = reference.steps[k - 1];
                ASSERT_EQ(step.node, reference.order[k]);
                EXPECT_EQ(step.distance, before[step.node]);
                EXPECT_EQ(step.slot, k);
                visited[step.node] = true;
                for (const EdgeStep &e : step.edges) {
                    EXPECT_EQ(e.before, before[e.target]);
                    EXPECT_EQ(e.after, reference.steps[k][e.target]);
                    const Derived d =
                        derive(before[step.node], e.weight, e.before, e.after, visited[e.target]);
                    EXPECT_EQ(e.outcome, d.outcome) << dijkstra_step_note(step);
                    EXPECT_EQ(e.wrapped, d.wrapped) << dijkstra_step_note(step);
                }
            }
        }
        free_graph(graph, count);
    }
}

} // namespace
