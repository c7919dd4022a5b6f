// Unit tests of the graph construction and the Dijkstra step functions, on
// small fixture arrays where each case shows one rule.
#include "graph.h"
#include "graph_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{

// Feeds hand-written matrices, distances and flags to one graph or Dijkstra step function at a
// time and compares the result with literal expected values. Matrices become edge lists through
// make_graph, and edges_of turns those back into triples that can be compared; printed text is
// caught by captured. Rules with many variants are tables of structs run in a loop, whose failure
// message names the case. Distances are unsigned 32-bit and weights signed, so several cases sit
// where a sum wraps or meets INF. Each test releases the graphs and arrays it obtained.
const std::string dashes40 = "----------------------------------------\n";

TEST(MakeGraph, EdgesFollowTheMatrixRowsInTargetOrder)
{
    // A self-loop, a 0 off the diagonal, a negative weight and a row
    // without edges.
    const std::int32_t matrix[] = {
        5,  0, -7, //
        -1, 0, -1, //
        3,  9, 0,
    };
    // The matrix is read row by row: entry i * 3 + j is the weight from i to j, so element 2, the
    // -7, becomes the edge 0 to 2.
    graph_node *graph = make_graph(matrix, 3);
    for (std::int32_t i = 0; i < 3; i++)
        EXPECT_EQ(graph[i].index, i);
    // Row 1 holds only -1 and 0, so its list is a null pointer, which callers walking the edges
    // must accept.
    EXPECT_EQ(graph[1].edges, nullptr);
    // Comparing whole vectors checks the order as well as the content. The -7 shows that -1 is a
    // marker for no edge while another negative value is a weight.
    EXPECT_EQ(edges_of(graph, 3),
              (std::vector<edge_triple>{{0, 0, 5}, {0, 2, -7}, {2, 0, 3}, {2, 1, 9}}));
    EXPECT_EQ(captured([&] { print_graph(graph, 3); }), "The node 0 --> 0 : 5\n"
                                                        "The node 0 --> 2 : -7\n"
                                                        "The node 1 has no edge.\n"
                                                        "The node 2 --> 0 : 3\n"
                                                        "The node 2 --> 1 : 9\n");
    free_graph(graph, 3);
}

TEST(MakeGraph, EveryEntryButMinusOneAndZeroIsOneEdge)
{
    // The fixed seed gives the same matrices on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (std::uint32_t count = 1; count <= 24; count++) {
        std::vector<std::int32_t> matrix(std::size_t{count} * count);
        std::vector<edge_triple> expected;
        for (std::uint32_t i = 0; i < count; i++)
            for (std::uint32_t j = 0; j < count; j++) {
                // Mostly -1 and 0, the rest spread over the whole 32-bit range.
                const auto r = static_cast<std::uint32_t>(rng());
                // The second draw happens only when r % 3 is 2. It can itself come out as -1 or 0,
                // which is why the expected list is decided by the value of w and not by the
                // branch taken.
                const std::int32_t w =
                    r % 3 == 0   ? -1
                    : r % 3 == 1 ? 0
                                 : static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
                matrix[i * count + j] = w;
                if (w != -1 && w != 0)
                    expected.emplace_back(i, j, w);
            }
        graph_node *graph = make_graph(matrix.data(), count);
        EXPECT_EQ(edges_of(graph, count), expected) << "count " << count;
        free_graph(graph, count);
    }
}

TEST(WorkingArrays, StartFilledAndPathCursorRewinds)
{
    std::uint32_t *distances = allocate_distance(4);
    std::int32_t *visited = allocate_set(4);
    // allocate_path also resets the cursor that set_path writes at, so it has to come before the
    // set_path calls for this array.
    std::int32_t *first = allocate_path(4);
    for (std::uint32_t i = 0; i < 4; i++) {
        EXPECT_EQ(distances[i], INF);
        EXPECT_EQ(visited[i], 0);
        EXPECT_EQ(first[i], -1);
    }
    // set_path takes no slot number: 3 goes to slot 0 and the next call puts 1 in slot 1.
    set_path(first, 3);
    set_path(first, 1);
    EXPECT_EQ(std::vector<std::int32_t>(first, first + 4),
              (std::vector<std::int32_t>{3, 1, -1, -1}));

    // A new path array starts again at slot 0 and leaves the old one alone.
    std::int32_t *second = allocate_path(4);
    set_path(second, 2);
    EXPECT_EQ(std::vector<std::int32_t>(second, second + 4),
              (std::vector<std::int32_t>{2, -1, -1, -1}));
    EXPECT_EQ(std::vector<std::int32_t>(first, first + 4),
              (std::vector<std::int32_t>{3, 1, -1, -1}));

    EXPECT_EQ(captured([&] { print_set(visited, 4); }), "Set :  0 0 0 0\n");
    free_all(visited, first);
    free_all(distances, second);
}

TEST(InitDistanceMap, SetsEachTargetToItsWeight)
{
    const std::int32_t matrix[] = {
        0,  7,  -1, -2, //
        -1, 0,  -1, -1, //
        -1, -1, 0,  -1, //
        -1, -1, -1, 0,
    };
    graph_node *graph = make_graph(matrix, 4);
    std::uint32_t *distances = allocate_distance(4);
    // The source's 0 is set by the caller, since allocate_distance fills every slot with INF.
    distances[0] = 0;
    // A null edge list must be accepted and the same array returned; its content is compared after
    // the second call.
    EXPECT_EQ(init_distance_map(distances, graph[1].edges), distances); // no edges
    EXPECT_EQ(init_distance_map(distances, graph[0].edges), distances);
    // Node 2 keeps INF because its entry is -1. The weight -2 is stored as its unsigned pattern
    // 0xFFFFFFFE, one below INF, and so counts as reached.
    EXPECT_EQ(std::vector<std::uint32_t>(distances, distances + 4),
              (std::vector<std::uint32_t>{0, 7, INF, 0xFFFFFFFEu}));
    std::free(distances);
    free_graph(graph, 4);
}

TEST(InitDistanceMap, SourceSelfLoopKeepsItsZero)
{
    // Node 0 loops to itself with weight 3 and reaches node 1 with weight 2.
    const std::int32_t matrix[] = {
        3,
        2, //
        -1,
        0,
    };
    graph_node *graph = make_graph(matrix, 2);
    std::uint32_t *distances = allocate_distance(2);
    distances[0] = 0;
    // The list contains the edge 0 to 0 of weight 3, yet slot 0 must stay 0 and not become 3.
    init_distance_map(distances, graph[0].edges);
    EXPECT_EQ(std::vector<std::uint32_t>(distances, distances + 2),
              (std::vector<std::uint32_t>{0, 2}));
    std::free(distances);
    free_graph(graph, 2);
}

struct empty_case {
    std::vector<std::int32_t> visited;
    std::int32_t expected;
};

TEST(IsEmpty, TrueOnlyWhenEveryFlagIsOne)
{
    // With no flags at all the answer is 1, as none contradicts it. The pointer passed for that
    // case may be null, so the count must be what stops any read.
    const empty_case cases[] = {
        {{}, 1},        {{1}, 1},       {{0}, 0},       {{1, 1, 1, 1}, 1},
        {{0, 1, 1}, 0}, {{1, 1, 0}, 0}, {{1, 2, 1}, 0}, // a flag other than 1 is not visited
    };
    for (const empty_case &c : cases)
        EXPECT_EQ(isEmpty(c.visited.data(), static_cast<std::uint32_t>(c.visited.size())),
                  c.expected)
            << "case " << &c - cases;
}

struct select_case {
    const char *what;
    std::vector<std::uint32_t> distances;
    std::vector<std::int32_t> visited;
    std::uint32_t expected;
};

TEST(GetShortestPath, PicksTheNearestUnvisitedNode)
{
    // The results fit a search for a distance strictly below a best that starts at INF: the first
    // of two equal nodes wins, 0xFFFFFFFE can still be chosen, and INF cannot. Flag 2 rules a node
    // out here, although isEmpty does not count it as visited.
    const select_case cases[] = {
        {"tie goes to the lower number", {0, 5, 5, 7}, {1, 0, 0, 0}, 1},
        {"node 0 when nearest", {2, 5, INF}, {0, 0, 0}, 0},
        {"visited nearer nodes skipped", {0, 1, 3}, {1, 1, 0}, 2},
        {"any flag but 0 is visited", {0, 1, 3}, {1, 2, 0}, 2},
        {"largest finite distance", {0, INF, 0xFFFFFFFEu}, {1, 0, 0}, 2},
        {"only unreached nodes left", {0, INF, INF}, {1, 0, 0}, NO_CANDIDATE},
        {"all visited", {0, 1}, {1, 1}, NO_CANDIDATE},
        {"no nodes", {}, {}, NO_CANDIDATE},
    };
    for (const select_case &c : cases)
        EXPECT_EQ(get_shortest_path(c.distances.data(), c.visited.data(),
                                    static_cast<std::uint32_t>(c.distances.size())),
                  c.expected)
            << c.what;
}

TEST(IsAllNodeVisited, VisitsANodeAndStopsAtNoCandidate)
{
    std::int32_t *visited = allocate_set(3);
    std::int32_t *path = allocate_path(3);
    // Moves the cursor to slot 1, so the node visited next must be appended after the 2 and not
    // written over it.
    set_path(path, 2);

    EXPECT_EQ(isAllNodeVisited(visited, path, 0), 0);
    EXPECT_EQ(std::vector<std::int32_t>(visited, visited + 3),
              (std::vector<std::int32_t>{1, 0, 0}));
    EXPECT_EQ(std::vector<std::int32_t>(path, path + 3), (std::vector<std::int32_t>{2, 0, -1}));

    // No candidate: nothing changes, and the cursor stays where it was.
    EXPECT_EQ(isAllNodeVisited(visited, path, NO_CANDIDATE), 1);
    EXPECT_EQ(std::vector<std::int32_t>(visited, visited + 3),
              (std::vector<std::int32_t>{1, 0, 0}));
    EXPECT_EQ(std::vector<std::int32_t>(path, path + 3), (std::vector<std::int32_t>{2, 0, -1}));
    // The 1 lands in slot 2 only if the NO_CANDIDATE call did not advance the cursor.
    set_path(path, 1);
    EXPECT_EQ(path[2], 1);
    free_all(visited, path);
}

struct relax_case {
    const char *what;
    std::uint32_t from_distance;
    std::int32_t weight;
    std::uint32_t target_distance;
    std::int32_t target_visited;
    std::uint32_t expected;
};

TEST(UpdateDistance, LowersOnlyThroughAShorterFiniteSum)
{
    // The sums past INF are chosen so that a wrapped 32-bit result would show: 0xFFFFFFFE + 2
    // wraps to 0, which is below 5, and 0xFFFFFFF0 + 0x7FFFFFFF wraps to 0x7FFFFFEF, which is
    // below INF. A negative weight may wrap downwards instead: 2 - 5 gives 0xFFFFFFFD, which
    // lowers INF but not 100.
    const relax_case cases[] = {
        {"shorter sum lowers", 3, 2, 10, 0, 5},
        {"equal sum keeps", 3, 2, 5, 0, 5},
        {"longer sum keeps", 3, 4, 5, 0, 5},
        {"reaches an unreached node", 7, 3, INF, 0, 10},
        {"visited target never lowered", 0, 1, 100, 1, 100},
        {"visited target not lowered to 0", 3, -3, 1, 1, 1},
        {"sum just below INF", 0x80000000u, 0x7FFFFFFE, INF, 0, 0xFFFFFFFEu},
        {"sum equal to INF reaches nothing", 0x80000000u, 0x7FFFFFFF, INF, 0, INF},
        {"sum equal to INF lowers nothing", 0x80000000u, 0x7FFFFFFF, 100, 0, 100},
        {"sum past INF lowers nothing", 0xFFFFFFF0u, 0x7FFFFFFF, 100, 0, 100},
        {"sum past INF reaches nothing", 0xFFFFFFF0u, 0x7FFFFFFF, INF, 0, INF},
        {"sum past INF by one", 0xFFFFFFFEu, 2, 5, 0, 5},
        {"negative weight subtracts", 10, -3, 100, 0, 7},
        {"negative weight wraps below 0", 2, -5, INF, 0, 0xFFFFFFFDu},
        {"wrapped sum compared unsigned", 2, -5, 100, 0, 100},
    };
    for (const relax_case &c : cases) {
        // Node 0 is the one just visited, node 1 the edge's target.
        const std::int32_t matrix[] = {0, c.weight, -1, 0};
        // A case's weight must not be -1 or 0, or the graph would have no edge and nothing would
        // be relaxed.
        graph_node *graph = make_graph(matrix, 2);
        std::uint32_t distances[] = {c.from_distance, c.target_distance};
        const std::int32_t visited[] = {1, c.target_visited};
        update_distance(distances, visited, 0, graph[0].edges);
        EXPECT_EQ(distances[1], c.expected) << c.what;
        EXPECT_EQ(distances[0], c.from_distance) << c.what;
        free_graph(graph, 2);
    }
}

struct print_case {
    std::vector<std::uint32_t> distances;
    std::string line;
};

TEST(PrintDistance, WritesTheBlockAndNothingForNull)
{
    EXPECT_EQ(captured([] { print_distance(nullptr, 5); }), "");

    // A number is padded to three characters and INF is written with one space before it. Nothing
    // else separates the elements, so -2, 1234 and 2147483647 run together.
    const print_case cases[] = {
        {{0, 3, INF, 7}, "Distance :   0  3 INF  7\n"},
        {{INF}, "Distance :  INF\n"},
        {{}, "Distance : \n"},
        // Elements read as signed; wider ones take the room they need.
        {{0xFFFFFFFEu, 1234, 0x7FFFFFFFu}, "Distance :  -212342147483647\n"},
    };
    for (const print_case &c : cases) {
        // An empty vector may hand out a null pointer; an empty array is not null.
        const std::uint32_t unused = 0;
        const std::uint32_t *values = c.distances.empty() ? &unused : c.distances.data();
        const std::string out = captured(
            [&] { print_distance(values, static_cast<std::uint32_t>(c.distances.size())); });
        EXPECT_EQ(out, dashes40 + c.line + dashes40);
    }
}

} // namespace
