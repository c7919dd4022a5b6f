// The all-sources program's dijkstra (selection by linear scan, O(V^2 + E))
// against Boost.Graph's dijkstra_shortest_paths (a 4-ary heap,
// O((V + E) log V)) from node 0 of the same random graphs, over Boost's two
// graph types: adjacency_list, its default, where each edge's weight sits
// in a heap block of its own, and compressed_sparse_row_graph, its fastest,
// two flat arrays. Dense graphs have each ordered pair an edge with
// probability 1/2, sparse ones four edges a node; 100 to 2000 nodes,
// weights 1 to 100. A fourth case only walks every edge list of a dense
// graph once: the memory traffic below which no run over these records goes.
#include "suites.h"

#include "Marrowfen.h"
#include "graph_release.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

using weight_property = boost::property<boost::edge_weight_t, std::int32_t>;
using list_graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS,
                                         boost::no_property, weight_property>;
using csr_graph =
    boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, weight_property>;

enum class shape { dense, sparse };

// A count x count weight matrix in the module's form: -1 for no edge, 0 on
// the diagonal, weights 1 to 100 elsewhere.
std::vector<std::int32_t> random_matrix(shape kind, std::uint32_t count)
{
    const std::size_t n = count;
    std::vector<std::int32_t> matrix(n * n, -1);
    std::mt19937 rng(kind == shape::dense ? 4000 + count : 5000 + count);
    for (std::size_t i = 0; i < n; i++) {
        matrix[i * n + i] = 0;
        if (kind == shape::dense) {
            for (std::size_t j = 0; j < n; j++)
                if (j != i && (rng() & 1u) != 0)
                    matrix[i * n + j] = static_cast<std::int32_t>(1 + rng() % 100);
            continue;
        }
        for (int placed = 0; placed < 4;) {
            const std::size_t j = rng() % n;
            if (matrix[i * n + j] != -1)
                continue; // the diagonal, or a target already taken
            matrix[i * n + j] = static_cast<std::int32_t>(1 + rng() % 100);
            placed++;
        }
    }
    return matrix;
}

// One graph in the module's form and in both of Boost's, the edges of each
// node in the same ascending order in all three.
struct test_graph {
    shape kind = shape::dense;
    std::uint32_t count = 0;
    std::size_t edges = 0;
    graph_node *ours = nullptr;
    list_graph list;
    csr_graph csr;
};

// The graph of that shape and size, built on first use. Only the latest one
// is kept: scripts/bench.sh runs one shape and size a process.
const test_graph &graph_of(shape kind, std::uint32_t count)
{
    static std::unique_ptr<test_graph> current;
    if (current != nullptr && current->kind == kind && current->count == count)
        return *current;
    if (current != nullptr)
        free_graph(current->ours, current->count);
    current.reset();

    const std::vector<std::int32_t> matrix = random_matrix(kind, count);
    auto g = std::make_unique<test_graph>();
    g->kind = kind;
    g->count = count;
    g->ours = make_graph(matrix.data(), count);
    std::vector<std::pair<std::size_t, std::size_t>> ends;
    std::vector<std::int32_t> weights;
    for (std::uint32_t i = 0; i < count; i++)
        boost::add_vertex(g->list);
    for (std::size_t i = 0; i < count; i++)
        for (std::size_t j = 0; j < count; j++) {
            const std::int32_t w = matrix[i * count + j];
            if (w != -1 && w != 0) {
                boost::add_edge(i, j, w, g->list);
                ends.emplace_back(i, j);
                weights.push_back(w);
            }
        }
    g->edges = ends.size();
    g->csr = csr_graph(boost::edges_are_sorted, ends.begin(), ends.end(), weights.begin(), count);
    current = std::move(g);
    return *current;
}

// Boost's distances from node 0 over either graph type.
template <class Graph> std::vector<std::int32_t> boost_distances(const Graph &g)
{
    std::vector<std::int32_t> distances(boost::num_vertices(g));
    boost::dijkstra_shortest_paths(g, 0,
                                   boost::distance_map(boost::make_iterator_property_map(
                                       distances.begin(), boost::get(boost::vertex_index, g))));
    return distances;
}

// Whether ours and Boost's distances from node 0 agree on every node.
template <class Graph> bool same_distances(const test_graph &g, const Graph &peer_graph)
{
    std::uint32_t *ours = dijkstra(g.ours, g.count, 0);
    const std::vector<std::int32_t> peer = boost_distances(peer_graph);
    bool same = true;
    for (std::uint32_t i = 0; i < g.count; i++) {
        const bool unreached = peer[i] == std::numeric_limits<std::int32_t>::max();
        same =
            same && (unreached ? ours[i] == INF : ours[i] == static_cast<std::uint32_t>(peer[i]));
    }
    std::free(ours);
    return same;
}

// The bytes of edge records one full run of ours streams: one 16-byte
// record in the 32 bytes the allocator gives it, for each edge.
void count_traffic(benchmark::State &state, const test_graph &g)
{
    state.counters["edges"] = static_cast<double>(g.edges);
    state.SetItemsProcessed(static_cast<std::int64_t>(g.edges) * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(32 * g.edges) * state.iterations());
}

void dijkstra_ours(benchmark::State &state, shape kind)
{
    const test_graph &g = graph_of(kind, static_cast<std::uint32_t>(state.range(0)));
    if (!same_distances(g, g.list) || !same_distances(g, g.csr)) {
        state.SkipWithError("the runs disagree");
        return;
    }
    for (auto _ : state) {
        std::uint32_t *distances = dijkstra(g.ours, g.count, 0);
        benchmark::DoNotOptimize(distances);
        std::free(distances);
    }
    count_traffic(state, g);
}

// Boost's run over the graph type that member holds.
template <class Graph, Graph test_graph::*member>
void dijkstra_boost(benchmark::State &state, shape kind)
{
    const test_graph &g = graph_of(kind, static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::int32_t> distances = boost_distances(g.*member);
        benchmark::DoNotOptimize(distances.data());
    }
    count_traffic(state, g);
}

void edge_walk(benchmark::State &state, shape kind)
{
    const test_graph &g = graph_of(kind, static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (std::uint32_t i = 0; i < g.count; i++)
            for (const graph_edge *e = g.ours[i].edges; e != nullptr; e = e->next)
                sum += e->target + static_cast<std::uint32_t>(e->weight);
        benchmark::DoNotOptimize(sum);
    }
    count_traffic(state, g);
}

} // namespace

void register_shortest_paths()
{
    const struct {
        const char *name;
        shape kind;
    } families[] = {{"dijkstra_dense", shape::dense}, {"dijkstra_sparse", shape::sparse}};
    const struct {
        const char *name;
        void (*run)(benchmark::State &, shape);
    } sides[] = {{"ours", dijkstra_ours},
                 {"adjacency_list", dijkstra_boost<list_graph, &test_graph::list>},
                 {"csr", dijkstra_boost<csr_graph, &test_graph::csr>},
                 {"walk", edge_walk}};
    for (const auto &f : families)
        for (const std::int64_t count : {100, 200, 500, 1000, 2000})
            for (const auto &side : sides) {
                if (side.run == edge_walk && f.kind == shape::sparse)
                    continue; // the selection, not the edges, bounds a sparse run
                const std::string name = std::string(f.name) + "/" + side.name;
                benchmark::RegisterBenchmark(name.c_str(), side.run, f.kind)
                    ->Arg(count)
                    ->Unit(benchmark::kMicrosecond);
            }
}
