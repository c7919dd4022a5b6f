// Marrowfen's driver on the built-in graph: the path block and the distance
// block of the run from each source.
#include "Marrowfen.h"
#include "graph_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

struct run_case {
    std::uint32_t source;
    const char *path;
    const char *distances;
};

const run_case builtin_runs[] = {
    {0, "  0   2   1   3   4 ", "  0  3  1  5  7"},
    {1, "  1   4 ", " INF  0 INF INF  4"},
    {2, "  2   1   3   4 ", " INF  2  0  4  6"},
    {3, "  3   4 ", " INF INF INF  0  4"},
    {4, "  4 ", " INF INF INF INF  0"},
};

TEST(MarrowfenDijkstra, EachSourceOfTheBuiltInGraph)
{
    std::int32_t matrix[builtin_count * builtin_count];
    std::memcpy(matrix, builtin_weights, sizeof matrix);
    graph_node *graph = make_graph(matrix, builtin_count);

    // Last source first, so every run follows one that filled more of its
    // path: an earlier run must leave no trace in a later path line.
    for (std::size_t k = std::size(builtin_runs); k-- > 0;) {
        const run_case &c = builtin_runs[k];
        const std::string out = captured([&] {
            std::uint32_t *distances = dijkstra(graph, builtin_count, c.source);
            print_distance(distances, builtin_count);
            std::free(distances);
        });
        EXPECT_EQ(out, std::string("-----------------------------------------\n"
                                   "Path : ") +
                           c.path +
                           "\n-----------------------------------------\n"
                           "----------------------------------------\n"
                           "Distance : " +
                           c.distances + "\n----------------------------------------\n")
            << "source " << c.source;
    }
    free_graph(graph, builtin_count);
}

} // namespace
