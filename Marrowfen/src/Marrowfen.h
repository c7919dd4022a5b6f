// Dijkstra's algorithm from any source, releasing its working arrays.
#ifndef MARROWFEN_H
#define MARROWFEN_H

#include "graph.h"

#include <cstdint>

// Returns the distances from source, which the caller releases; writes the
// visiting order on the way. source must be below count. O(count^2 + edges).
std::uint32_t *dijkstra(const graph_node *graph, std::uint32_t count, std::uint32_t source);

// Writes the filled slots of path in visiting order.
void print_path(const std::int32_t *path, std::uint32_t count);

#endif
