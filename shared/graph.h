// Weighted directed graph as adjacency lists, and the working state and
// step functions of Dijkstra's algorithm over it.
//
// Both shortest-path programs build their own driver from these steps.
// Every constructor ends the process with status -1 after its message when
// the allocator fails, so no caller ever sees a null pointer from one.
#ifndef GRAPH_H
#define GRAPH_H

#include <cstdint>

struct graph_edge {
    std::uint32_t target; // destination node, used as an array position
    std::int32_t weight;
    graph_edge *next; // next edge of the same node, or null
};

struct graph_node {
    std::int32_t index; // equal to the node's position in the array
    graph_edge *edges;  // first outgoing edge, or null
};

// The distance of an unreached node: all 32 bits set, larger than every
// finite distance, so a minimum never picks it.
constexpr std::uint32_t INF = 0xFFFFFFFFu;

// What get_shortest_path returns when no unvisited node is reachable. Node
// numbers run below count, which is itself at most 2^32 - 1.
constexpr std::uint32_t NO_CANDIDATE = 0xFFFFFFFFu;

// The weight matrix both programs run on: row-major, -1 and 0 mean no edge.
constexpr std::uint32_t builtin_count = 5;
constexpr std::int32_t builtin_weights[builtin_count * builtin_count] = {
    0,  4,  1,  -1, -1, //
    -1, 0,  -1, -1, 4,  //
    -1, 2,  0,  4,  -1, //
    -1, -1, -1, 0,  4,  //
    -1, -1, -1, -1, 0,
};

// Builds adjacency lists from a count x count row-major matrix; each node's
// edges are in ascending target order. O(count^2).
graph_node *make_graph(const std::int32_t *matrix, std::uint32_t count);

// Returns a block for count nodes; ends the process when the allocator fails.
graph_node *allocate_graph(std::int32_t count);

// Returns a block for one edge; ends the process when the allocator fails.
graph_edge *allocate_edge();

// Writes one line per edge, or a no-edge line for a node without edges.
void print_graph(const graph_node *graph, std::uint32_t count);

// Returns count distances, every one INF.
std::uint32_t *allocate_distance(std::uint32_t count);

// Returns count visited flags, every one 0.
std::int32_t *allocate_set(std::uint32_t count);

// Returns count path slots, every one -1, and rewinds the path cursor.
std::int32_t *allocate_path(std::uint32_t count);

// Appends node at the path cursor. The caller appends each node at most once.
void set_path(std::int32_t *path, std::uint32_t node);

// Seeds each edge's target with the edge's weight where that lowers its
// distance (compared unsigned), so a source's self-loop keeps its 0;
// returns distances.
std::uint32_t *init_distance_map(std::uint32_t *distances, const graph_edge *edges);

// Returns 1 when every flag is 1 (and for count 0), else 0.
std::int32_t isEmpty(const std::int32_t *visited, std::uint32_t count);

// Returns the unvisited node of least finite distance, the lowest number on
// a tie, or NO_CANDIDATE. O(count).
std::uint32_t get_shortest_path(const std::uint32_t *distances, const std::int32_t *visited,
                                std::uint32_t count);

// Returns 1 for NO_CANDIDATE; otherwise marks node visited, appends it to
// the path and returns 0.
std::int32_t isAllNodeVisited(std::int32_t *visited, std::int32_t *path, std::uint32_t node);

// Lowers the distance of edge's target through from, unless the target is
// visited. from must be finite. A candidate that would pass INF never
// lowers a distance.
void update_distance(std::uint32_t *distances, const std::int32_t *visited, std::uint32_t from,
                     const graph_edge *edge);

// Writes the distance block; writes nothing for a null array.
void print_distance(const std::uint32_t *distances, std::uint32_t count);

// Writes the flags on one line.
void print_set(const std::int32_t *values, std::uint32_t count);

// Releases first, then second.
void free_all(void *first, void *second);

#endif
