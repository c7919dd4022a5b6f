// The recorder's trace from node 0 against Quillstep's own driver on
// generated graphs: the same distance block after the seeding and after
// every visit, and the same arrow path. A binary of its own, since
// Quillstep's driver has the names of Marrowfen's.
#include "Quillstep.h"
#include "generated_matrix.h"
#include "graph.h"
#include "graph_fixture.h"
#include "graph_release.h"
#include "shortest_paths.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

TEST(RecordDijkstra, SourceZeroPrintsWhatQuillstepPrints)
{
    std::mt19937 rng(17);
    for (int g = 0; g < 150; g++) {
        const Matrix matrix = generated_matrix(rng);
        const std::uint32_t count = matrix.count;
        graph_node *graph = make_graph(matrix.weights.data(), count);
        std::uint32_t *distances = nullptr;
        const std::string printed = captured([&] { distances = dijkstra(graph, count); });
        const DijkstraRun run = record_dijkstra(matrix, 0);
        std::string trace;
        for (const DijkstraStep &step : run.steps)
            trace += step.block;
        EXPECT_EQ(trace + run.path_arrows, printed) << "graph " << g;
        EXPECT_EQ(run.distances, std::vector<std::uint32_t>(distances, distances + count));
        // Quillstep keeps its working arrays; only the distances come back.
        std::free(distances);
        free_graph(graph, count);
    }
}

} // namespace
