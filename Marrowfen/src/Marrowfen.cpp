// Dijkstra's algorithm run to completion from a given source: each run owns
// its visited set and path array, and hands its distances to the caller.
#include "Marrowfen.h"

#include <cstdio>

std::uint32_t *dijkstra(const graph_node *graph, std::uint32_t count, std::uint32_t source)
{
    std::uint32_t *distances = allocate_distance(count);
    std::int32_t *visited = allocate_set(count);
    std::int32_t *path = allocate_path(count);

    distances[source] = 0;
    visited[source] = 1;
    set_path(path, source);
    init_distance_map(distances, graph[source].edges);

    while (isEmpty(visited, count) == 0) {
        const std::uint32_t node = get_shortest_path(distances, visited, count);
        if (isAllNodeVisited(visited, path, node) == 1)
            break; // the rest is unreachable
        for (const graph_edge *e = graph[node].edges; e != nullptr; e = e->next)
            update_distance(distances, visited, node, e);
    }

    print_path(path, count);
    free_all(visited, path);
    return distances;
}

void print_path(const std::int32_t *path, std::uint32_t count)
{
    std::printf("-----------------------------------------\n");
    std::printf("Path : ");
    for (std::uint32_t i = 0; i < count; i++)
        if (path[i] != -1)
            std::printf("%3d ", static_cast<int>(path[i]));
    std::printf("\n-----------------------------------------\n");
}
