// Shortest paths from every node of a small weighted graph in turn.
#include "Marrowfen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main()
{
    std::int32_t matrix[builtin_count * builtin_count];
    std::memcpy(matrix, builtin_weights, sizeof matrix);
    const std::uint32_t count = builtin_count;

    std::printf("Tallowmere\n");
    graph_node *graph = make_graph(matrix, count);
    print_graph(graph, count);

    for (std::uint32_t source = 0; source < count; source++) {
        std::uint32_t *distances = dijkstra(graph, count, source);
        print_distance(distances, count);
        std::free(distances);
    }
    return 0; // the graph lives until the process ends
}
