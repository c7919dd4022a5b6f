// Dijkstra's algorithm from node 0, tracing the distances after every step.
#ifndef QUILLSTEP_H
#define QUILLSTEP_H

#include "graph.h"

#include <cstdint>

// Returns the distances from node 0, writing them after the seeding and
// after every visit, then the path. Nothing it allocates is released.
// count must be at least 1. O(count^2 + edges).
std::uint32_t *dijkstra(const graph_node *graph, std::uint32_t count);

// Writes every path slot, empty ones as -1, joined by arrows. count >= 1.
void print_path(const std::int32_t *path, std::uint32_t count);

#endif
