// Shortest distances in a weight matrix by Boost.Graph's Dijkstra, as an
// independent reference: O((V + E) log V) per source after an O(V^2) build.
// Precondition: the matrix holds no negative weight other than -1.
#ifndef SHORTEST_PATH_BOOST_ORACLE_H
#define SHORTEST_PATH_BOOST_ORACLE_H

#include "graph.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

// Distances are summed in 64 bits, so no path of up to 2^32 edges wraps.
using oracle_graph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                          boost::property<boost::edge_weight_t, std::uint64_t>>;

// Returns the graph of a count x count row-major matrix; -1 and 0 are no edge.
inline oracle_graph oracle_graph_of(const std::int32_t *matrix, std::uint32_t count)
{
    oracle_graph g(count);
    for (std::uint32_t i = 0; i < count; i++)
        for (std::uint32_t j = 0; j < count; j++) {
            const std::int32_t w = matrix[static_cast<std::size_t>(i) * count + j];
            if (w != -1 && w != 0)
                boost::add_edge(i, j, static_cast<std::uint64_t>(w), g);
        }
    return g;
}

// Returns the distance of every node of g from source, with INF both for a
// node Boost does not reach and for one whose distance does not fit below
// INF, where the module saturates. A self-loop shortens nothing, here as in
// the module.
inline std::vector<std::uint32_t> oracle_distances(const oracle_graph &g, std::uint32_t source)
{
    std::vector<std::uint64_t> dist(boost::num_vertices(g));
    boost::dijkstra_shortest_paths(g, source,
                                   boost::distance_map(boost::make_iterator_property_map(
                                       dist.begin(), boost::get(boost::vertex_index, g))));

    std::vector<std::uint32_t> out(dist.size(), INF);
    for (std::size_t i = 0; i < dist.size(); i++)
        if (dist[i] < INF)
            out[i] = static_cast<std::uint32_t>(dist[i]);
    return out;
}

// The same for one source of a matrix, building the graph each call.
inline std::vector<std::uint32_t> boost_distances(const std::int32_t *matrix, std::uint32_t count,
                                                  std::uint32_t source)
{
    return oracle_distances(oracle_graph_of(matrix, count), source);
}

#endif
