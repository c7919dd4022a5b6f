// Marrowfen's driver: the path block and the distance block of the run from
// each source of the built-in graph, and of small graphs that show one rule.
#include "Marrowfen.h"
#include "graph_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace
{

struct run_case {
    const char *what;
    std::vector<std::int32_t> matrix;
    std::uint32_t count;
    std::uint32_t source;
    const char *path;
    const char *distances;
};

const std::vector<std::int32_t> builtin(std::begin(builtin_weights), std::end(builtin_weights));

// The built-in runs last source first, so every run follows one that filled
// more of its path: an earlier run must leave no trace in a later path line.
const run_case runs[] = {
    {"built-in", builtin, builtin_count, 4, "  4 ", " INF INF INF INF  0"},
    {"built-in", builtin, builtin_count, 3, "  3   4 ", " INF INF INF  0  4"},
    {"built-in", builtin, builtin_count, 2, "  2   1   3   4 ", " INF  2  0  4  6"},
    {"built-in", builtin, builtin_count, 1, "  1   4 ", " INF  0 INF INF  4"},
    {"built-in", builtin, builtin_count, 0, "  0   2   1   3   4 ", "  0  3  1  5  7"},
    // Node 2's edge back to the visited node 1 offers 3 - 3 = 0, which must
    // not replace its distance 1.
    {"negative edge to a visited node",
     {0, 1, 3, -1, 0, -1, -1, -3, 0},
     3,
     0,
     "  0   1   2 ",
     "  0  1  3"},
};

TEST(MarrowfenDijkstra, PathAndDistancesOfEachRun)
{
    for (const run_case &c : runs) {
        graph_node *graph = make_graph(c.matrix.data(), c.count);
        const std::string out = captured([&] {
            std::uint32_t *distances = dijkstra(graph, c.count, c.source);
            print_distance(distances, c.count);
            std::free(distances);
        });
        free_graph(graph, c.count);
        EXPECT_EQ(out, std::string("-----------------------------------------\n"
                                   "Path : ") +
                           c.path +
                           "\n-----------------------------------------\n"
                           "----------------------------------------\n"
                           "Distance : " +
                           c.distances + "\n----------------------------------------\n")
            << c.what << ", source " << c.source;
    }
}

} // namespace
