// Helpers shared by the shortest-path tests: release a graph built by
// make_graph, list its edges, and run a call with standard output captured.
#ifndef SHORTEST_PATH_GRAPH_FIXTURE_H
#define SHORTEST_PATH_GRAPH_FIXTURE_H

#include "graph.h"
#include "graph_release.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

// One edge as (from, target, weight).
using edge_triple = std::tuple<std::uint32_t, std::uint32_t, std::int32_t>;

// Returns every edge of the graph, node by node in list order.
inline std::vector<edge_triple> edges_of(const graph_node *graph, std::uint32_t count)
{
    std::vector<edge_triple> edges;
    for (std::uint32_t i = 0; i < count; i++)
        for (const graph_edge *e = graph[i].edges; e != nullptr; e = e->next)
            edges.emplace_back(i, e->target, e->weight);
    return edges;
}

#endif
