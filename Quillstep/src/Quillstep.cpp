// Dijkstra's algorithm from node 0 with a trace: one distance block after
// the seeding and one after each visited node, so every relaxation shows.
#include "Quillstep.h"

#include <cstdio>

std::uint32_t *dijkstra(const graph_node *graph, std::uint32_t count)
{
    std::uint32_t *distances = allocate_distance(count);
    std::int32_t *visited = allocate_set(count);
    std::int32_t *path = allocate_path(count);

    distances[0] = 0;
    visited[0] = 1;
    set_path(path, 0);
    init_distance_map(distances, graph[0].edges);
    print_distance(distances, count);

    while (isEmpty(visited, count) == 0) {
        const std::uint32_t node = get_shortest_path(distances, visited, count);
        if (isAllNodeVisited(visited, path, node) == 1)
            break; // the rest is unreachable
        for (const graph_edge *e = graph[node].edges; e != nullptr; e = e->next)
            update_distance(distances, visited, node, e);
        print_distance(distances, count);
    }

    print_path(path, count);
    return distances; // the visited set and the path stay with the process
}

void print_path(const std::int32_t *path, std::uint32_t count)
{
    std::printf("-----------------------------------------\n");
    std::printf("Path : ");
    for (std::uint32_t i = 0; i + 1 < count; i++)
        std::printf("%3d -->", static_cast<int>(path[i]));
    std::printf("%3d\n", static_cast<int>(path[count - 1]));
    std::printf("-----------------------------------------\n");
}
