// Checks Marrowfen's pictures against the code: the built-in graph and the
// shortest-path tree of the run from node 0 are the ones generated from what
// the module and Marrowfen's dijkstra compute, and say what they claim.
#include "Marrowfen.h"
#include "graph.h"
#include "graph_release.h"
#include "pages.h"
#include "shortest_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using Edge = std::tuple<std::uint32_t, std::uint32_t, std::int32_t>; // from, to, weight

// A weight of 0 or -1 means no edge, so neither value enters the set. The set orders its tuples,
// so it compares equal to the result of edges_in whatever order a page draws the edges in.
std::set<Edge> builtin_edges()
{
    std::set<Edge> edges;
    for (std::uint32_t i = 0; i < builtin_count; i++)
        for (std::uint32_t j = 0; j < builtin_count; j++) {
            const std::int32_t w = builtin_weights[i * builtin_count + j];
            if (w != 0 && w != -1)
                edges.insert({i, j, w});
        }
    return edges;
}

// Every match of an edge pattern with groups from, weight, to.
std::set<Edge> edges_in(const std::string &text, const std::string &arrow)
{
    // The arrow is spliced in as regex text, so a caller escapes its special characters itself, as
    // the dotted arrow does with its dot. The groups come as from, weight, to, while an Edge holds
    // from, to, weight: "n0 -->|4| n2" becomes (0, 2, 4).
    const std::regex pattern("n(\\d+) " + arrow + "\\|(-?\\d+)\\| n(\\d+)");
    std::set<Edge> edges;
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
        edges.insert({static_cast<std::uint32_t>(std::stoul((*m)[1])),
                      static_cast<std::uint32_t>(std::stoul((*m)[3])),
                      static_cast<std::int32_t>(std::stol((*m)[2]))});
    return edges;
}

// One run of Marrowfen's dijkstra from node 0 on the built-in graph.
struct MarrowfenRun {
    std::vector<std::uint32_t> distances;
    std::vector<std::uint32_t> order; // visiting order, read from its path line
};

MarrowfenRun marrowfen_from_zero()
{
    graph_node *graph = make_graph(builtin_weights, builtin_count);
    // dijkstra prints its path line while it runs, so the capture has to enclose the call.
    testing::internal::CaptureStdout();
    std::uint32_t *distances = dijkstra(graph, builtin_count, 0);
    const std::string printed = testing::internal::GetCapturedStdout();

    MarrowfenRun run;
    // The values are copied because the array is freed before the function returns.
    run.distances.assign(distances, distances + builtin_count);
    const std::size_t at = printed.find("Path : ");
    // An ASSERT macro cannot be used in a function that returns a value. EXPECT records the
    // failure and lets the two releases below run; the order then stays empty, which the caller
    // checks.
    EXPECT_NE(at, std::string::npos) << printed;
    if (at != std::string::npos) {
        // The 7 is the length of "Path : ". With the label at 10 and the newline at 25, 8
        // characters are taken. Without a newline the length is huge and substr stops at the end
        // of the text.
        std::istringstream path(printed.substr(at + 7, printed.find('\n', at) - at - 7));
        for (std::uint32_t node; path >> node;)
            run.order.push_back(node);
    }

    std::free(distances);
    free_graph(graph, builtin_count);
    return run;
}

TEST(MarrowfenPictures, AreTheOnesGeneratedFromTheCode)
{
    const std::size_t size = std::size_t{builtin_count} * builtin_count;
    // One recorded run from node 0 feeds both pictures, so they cannot disagree about the graph.
    const DijkstraRun run = record_dijkstra(
        {builtin_count, std::vector<std::int32_t>(builtin_weights, builtin_weights + size)}, 0);
    expect_generated_pictures("Marrowfen",
                              {
                                  {"graph", graph_picture(run)},
                                  {"shortest-path-tree", shortest_path_tree_picture(run)},
                              });
}

TEST(MarrowfenPictures, GraphShowsTheBuiltinMatrix)
{
    const std::string text = picture("graph");
    // Edges are compared apart from the nodes, so a node without edges is noticed only by the loop
    // below.
    EXPECT_EQ(edges_in(text, "-->"), builtin_edges());
    for (std::uint32_t i = 0; i < builtin_count; i++)
        EXPECT_NE(text.find("n" + std::to_string(i) + "((" + std::to_string(i) + "))"),
                  std::string::npos)
            << "node " << i;
}

TEST(MarrowfenPictures, ShortestPathTreeShowsTheEdgesThatSetEachDistance)
{
    const MarrowfenRun run = marrowfen_from_zero();
    // Must stop the test here, since front() on an empty order is undefined.
    ASSERT_FALSE(run.order.empty());
    const std::string text = picture("shortest-path-tree");
    const std::set<Edge> thick = edges_in(text, "==>");
    const std::set<Edge> dotted = edges_in(text, "-\\.->");

    std::set<Edge> all = thick;
    all.insert(dotted.begin(), dotted.end());
    EXPECT_EQ(all, builtin_edges()) << "the picture must show every edge of the graph";
    // The sizes add up only if the sets are disjoint: 4 thick and 7 dotted edges sharing one make
    // a union of 10, not 11.
    EXPECT_EQ(thick.size() + dotted.size(), all.size()) << "an edge is both thick and dotted";

    std::map<std::uint32_t, std::size_t> visited_at;
    for (std::size_t i = 0; i < run.order.size(); i++)
        visited_at[run.order[i]] = i;
    std::map<std::uint32_t, int> parents;
    for (const auto &[u, v, w] : thick) {
        SCOPED_TRACE("tree edge " + std::to_string(u) + " -> " + std::to_string(v));
        parents[v]++;
        // This has to come before the lookups with [], which would insert an unvisited node at
        // position 0 and make it count as reached in the last loop.
        ASSERT_TRUE(visited_at.count(u) && visited_at.count(v));
        EXPECT_LT(visited_at[u], visited_at[v]);
        // The sum is unsigned and wraps, so a negative weight still subtracts: 10 plus -3 gives 7.
        EXPECT_EQ(run.distances[u] + static_cast<std::uint32_t>(w), run.distances[v]);
        // No node visited earlier reaches v as cheaply.
        for (std::size_t i = 0; i < visited_at[u]; i++) {
            // Ties go to the node visited first: if the nodes at positions 1 and 2 both give v the
            // distance 9, a thick edge from position 2 fails here.
            const std::uint32_t earlier = run.order[i];
            const std::int32_t we = builtin_weights[earlier * builtin_count + v];
            if (we != 0 && we != -1) {
                EXPECT_NE(run.distances[earlier] + static_cast<std::uint32_t>(we), run.distances[v])
                    << "node " << earlier << " is visited earlier and also gives the distance";
            }
        }
    }
    for (std::uint32_t v = 0; v < builtin_count; v++) {
        const bool is_source = v == run.order.front();
        const bool reached = visited_at.count(v) == 1;
        // The source and unreached nodes have no tree edge coming in, every other node exactly
        // one. A node absent from parents reads as 0.
        EXPECT_EQ(parents[v], reached && !is_source ? 1 : 0) << "tree edges into node " << v;
        const std::string label =
            run.distances[v] == INF ? "INF" : "dist " + std::to_string(run.distances[v]);
        EXPECT_NE(text.find("n" + std::to_string(v) + "((\"" + std::to_string(v) + "<br/>" + label +
                            "\"))"),
                  std::string::npos)
            << "node " << v << " must be labelled " << label;
    }
}

} // namespace
