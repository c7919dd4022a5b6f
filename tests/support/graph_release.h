// Releases a graph built by make_graph, for tests and fuzz targets that build
// many; the programs never do, since their graph lives until the process ends.
#ifndef SHORTEST_PATH_GRAPH_RELEASE_H
#define SHORTEST_PATH_GRAPH_RELEASE_H

#include "graph.h"

#include <cstdint>
#include <cstdlib>

// Releases every edge of the count nodes and then the node array.
inline void free_graph(graph_node *graph, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; i++) {
        graph_edge *e = graph[i].edges;
        while (e != nullptr) {
            graph_edge *next = e->next;
            std::free(e);
            e = next;
        }
    }
    std::free(graph);
}

#endif
