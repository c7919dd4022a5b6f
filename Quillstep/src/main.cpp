// One traced run of Dijkstra's algorithm from node 0 of a small graph.
#include "Quillstep.h"

#include <cstdio>
#include <cstring>

int main()
{
    std::int32_t matrix[builtin_count * builtin_count];
    std::memcpy(matrix, builtin_weights, sizeof matrix);
    const std::uint32_t count = builtin_count;

    std::printf("Tallowmere\n");
    graph_node *graph = make_graph(matrix, count);
    print_graph(graph, count);

    std::uint32_t *distances = dijkstra(graph, count);
    print_distance(distances, count);
    return 0; // nothing is released: the process ends here
}
