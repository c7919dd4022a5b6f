// Quillstep's traced driver: the distance blocks after seeding and after
// each visit, then the arrow path line with its empty slots.
#include "Quillstep.h"
#include "graph_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

struct trace_case {
    const char *what;
    std::uint32_t count;
    std::vector<std::int32_t> matrix;
    std::vector<const char *> blocks; // distance lines, in the order written
    const char *path;
};

std::vector<std::int32_t> builtin_without_2_to_3()
{
    std::vector<std::int32_t> matrix(std::begin(builtin_weights), std::end(builtin_weights));
    matrix[2 * builtin_count + 3] = -1;
    return matrix;
}

TEST(QuillstepDijkstra, TraceAndPathLine)
{
    const trace_case cases[] = {
        // Node 3 is cut off: the run ends with no candidate and the last
        // path slot stays empty.
        {"built-in graph without 2 -> 3",
         builtin_count,
         builtin_without_2_to_3(),
         {"  0  4  1 INF INF", "  0  3  1 INF INF", "  0  3  1 INF  7", "  0  3  1 INF  7"},
         "  0 -->  2 -->  1 -->  4 --> -1"},
        {"one node", 1, {0}, {"  0"}, "  0"},
        // Node 2's edge back to the visited node 1 offers 3 - 3 = 0, which must
        // not replace its distance 1.
        {"negative edge to a visited node",
         3,
         {0, 1, 3, -1, 0, -1, -1, -3, 0},
         {"  0  1  3", "  0  1  3", "  0  1  3"},
         "  0 -->  1 -->  2"},
    };
    for (const trace_case &c : cases) {
        const std::uint32_t count = c.count;
        graph_node *graph = make_graph(c.matrix.data(), count);
        const std::string out = captured([&] {
            std::uint32_t *distances = dijkstra(graph, count);
            print_distance(distances, count);
            std::free(distances); // the visited set and the path stay allocated by design
        });
        free_graph(graph, count);

        const std::string dashes40 = "----------------------------------------\n";
        const std::string dashes41 = "-----------------------------------------\n";
        auto block = [&](const char *line) {
            return dashes40 + "Distance : " + line + "\n" + dashes40;
        };
        std::string expected;
        for (const char *line : c.blocks)
            expected += block(line);
        expected += dashes41 + "Path : " + c.path + "\n" + dashes41;
        expected += block(c.blocks.back()); // main's block repeats the last one
        EXPECT_EQ(out, expected) << c.what;
    }
}

} // namespace
