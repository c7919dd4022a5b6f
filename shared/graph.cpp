// Adjacency lists from a weight matrix, and the steps of Dijkstra's
// algorithm with selection by linear scan: O(V^2 + E) for one source.
// Precondition throughout: arrays hold count elements, nodes are below count.
#include "graph.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Next free slot of the one path array being filled.
static std::uint32_t array_index = 0;

// Returns a block of bytes bytes, filled with fill; ends the process after
// message when the allocator fails. A zero-byte request still asks for one
// byte, so an empty graph is not mistaken for a failure.
static void *allocate_or_exit(std::size_t bytes, int fill, const char *message)
{
    void *block = std::malloc(bytes != 0 ? bytes : 1);
    if (block == nullptr) {
        std::printf("%s", message);
        std::exit(-1);
    }
    if (fill >= 0)
        std::memset(block, fill, bytes);
    return block;
}

graph_node *allocate_graph(std::int32_t count)
{
    // A negative count widens to a size no allocator grants.
    const auto bytes = static_cast<std::size_t>(count) * sizeof(graph_node);
    return static_cast<graph_node *>(
        allocate_or_exit(bytes, -1, "Cannot allocate memory for nodes!!!\n"));
}

graph_edge *allocate_edge()
{
    return static_cast<graph_edge *>(
        allocate_or_exit(sizeof(graph_edge), -1, "Cannot allocate memory for edges!!!\n"));
}

graph_node *make_graph(const std::int32_t *matrix, std::uint32_t count)
{
    graph_node *graph = allocate_graph(static_cast<std::int32_t>(count));
    for (std::uint32_t i = 0; i < count; i++) {
        graph[i].index = static_cast<std::int32_t>(i);
        graph[i].edges = nullptr;
        graph_edge **tail = &graph[i].edges;
        for (std::uint32_t j = 0; j < count; j++) {
            const std::int32_t w = matrix[static_cast<std::size_t>(i) * count + j];
            if (w == -1 || w == 0)
                continue;
            graph_edge *edge = allocate_edge();
            edge->target = j;
            edge->weight = w;
            edge->next = nullptr;
            *tail = edge;
            tail = &edge->next;
        }
    }
    return graph;
}

void print_graph(const graph_node *graph, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; i++) {
        if (graph[i].edges == nullptr) {
            std::printf("The node %d has no edge.\n", static_cast<int>(i));
            continue;
        }
        for (const graph_edge *e = graph[i].edges; e != nullptr; e = e->next)
            std::printf("The node %d --> %d : %d\n", static_cast<int>(i),
                        static_cast<int>(e->target), static_cast<int>(e->weight));
    }
}

std::uint32_t *allocate_distance(std::uint32_t count)
{
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(std::uint32_t);
    return static_cast<std::uint32_t *>(
        allocate_or_exit(bytes, 0xFF, "Cannot allocate memory for distance data!!!\n"));
}

std::int32_t *allocate_set(std::uint32_t count)
{
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(std::int32_t);
    return static_cast<std::int32_t *>(
        allocate_or_exit(bytes, 0, "Cannot allocate memory for visited marking set!!!\n"));
}

std::int32_t *allocate_path(std::uint32_t count)
{
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(std::int32_t);
    auto *path = static_cast<std::int32_t *>(
        allocate_or_exit(bytes, 0xFF, "Cannot allocate memory for distance data!!!\n"));
    array_index = 0;
    return path;
}

void set_path(std::int32_t *path, std::uint32_t node)
{
    path[array_index] = static_cast<std::int32_t>(node);
    array_index++;
}

std::uint32_t *init_distance_map(std::uint32_t *distances, const graph_edge *edges)
{
    // Every target but the source is still INF, so only a self-loop at the
    // source is refused here: it must not replace the source's distance 0.
    for (const graph_edge *e = edges; e != nullptr; e = e->next) {
        const auto weight = static_cast<std::uint32_t>(e->weight);
        if (weight < distances[e->target])
            distances[e->target] = weight;
    }
    return distances;
}

std::int32_t isEmpty(const std::int32_t *visited, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; i++)
        if (visited[i] != 1)
            return 0;
    return 1;
}

std::uint32_t get_shortest_path(const std::uint32_t *distances, const std::int32_t *visited,
                                std::uint32_t count)
{
    std::uint32_t best = INF;
    std::uint32_t result = NO_CANDIDATE;
    for (std::uint32_t i = 0; i < count; i++) {
        // Strict, so the lowest number keeps a tie and INF is never picked.
        if (distances[i] < best && visited[i] == 0) {
            best = distances[i];
            result = i;
        }
    }
    return result;
}

std::int32_t isAllNodeVisited(std::int32_t *visited, std::int32_t *path, std::uint32_t node)
{
    if (node == NO_CANDIDATE)
        return 1;
    visited[node] = 1;
    set_path(path, node);
    return 0;
}

void update_distance(std::uint32_t *distances, const std::int32_t *visited, std::uint32_t from,
                     const graph_edge *edge)
{
    const std::uint32_t t = edge->target;
    if (visited[t] != 0)
        return;
    const std::uint32_t base = distances[from];
    // Negative weights keep 32-bit wrap-around arithmetic; a positive weight
    // that would carry past INF saturates there and so lowers nothing.
    const auto step = static_cast<std::uint32_t>(edge->weight);
    const bool carries = edge->weight > 0 && step > INF - base;
    const std::uint32_t candidate = base + step;
    if (!carries && candidate < distances[t])
        distances[t] = candidate;
}

void print_distance(const std::uint32_t *distances, std::uint32_t count)
{
    if (distances == nullptr)
        return;
    std::printf("----------------------------------------\n");
    std::printf("Distance : ");
    for (std::uint32_t i = 0; i < count; i++) {
        if (distances[i] == INF)
            std::printf(" INF");
        else
            std::printf("%3d", static_cast<int>(static_cast<std::int32_t>(distances[i])));
    }
    std::printf("\n----------------------------------------\n");
}

void print_set(const std::int32_t *values, std::uint32_t count)
{
    std::printf("Set : ");
    for (std::uint32_t i = 0; i < count; i++)
        std::printf(" %d", static_cast<int>(values[i]));
    std::printf("\n");
}

void free_all(void *first, void *second)
{
    std::free(first);
    std::free(second);
}
