// Marrowfen's distances from every source of many generated graphs against
// Boost.Graph's Dijkstra, and the order in which each run visits the nodes.
#include "Marrowfen.h"
#include "boost_oracle.h"
#include "graph_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Weight ranges of the generated graphs.
enum class weights {
    small,      // 1 to 9: many equal distances
    wide,       // up to 2^31 / count: every path stays below INF
    huge,       // 2^30 to 2^31 - 1: two edges fit below INF, three may pass it
    near_limit, // mostly small, some within 16 of 2^31 - 1: sums on both sides of INF
};

// Fixed-seed source; the modulo keeps the cases the same on every library.
struct generator {
    std::mt19937_64 rng{20240611};
    std::uint64_t below(std::uint64_t n)
    {
        return rng() % n;
    }
};

std::int32_t draw_weight(generator &gen, weights kind, std::uint32_t count)
{
    switch (kind) {
    case weights::small:
        return static_cast<std::int32_t>(1 + gen.below(9));
    case weights::wide:
        return static_cast<std::int32_t>(1 + gen.below(0x7FFFFFFFu / count));
    case weights::huge:
        return static_cast<std::int32_t>(0x40000000u + gen.below(0x40000000u));
    case weights::near_limit:
        if (gen.below(3) == 0)
            return static_cast<std::int32_t>(0x7FFFFFFFu - gen.below(16));
        return static_cast<std::int32_t>(1 + gen.below(1000));
    }
    return 1;
}

// A count x count matrix: each entry off the diagonal is an edge with
// probability per_mille / 1000 (else -1 or 0), one node in eight has a
// self-loop, and a few nodes get no incoming edge at all, so some runs leave
// nodes unreached.
std::vector<std::int32_t> make_matrix(generator &gen, std::uint32_t count, std::uint64_t per_mille,
                                      weights kind)
{
    std::vector<std::int32_t> matrix(std::size_t{count} * count);
    std::vector<bool> cut(count);
    for (std::uint32_t j = 0; j < count; j++)
        cut[j] = gen.below(8) == 0;
    for (std::uint32_t i = 0; i < count; i++)
        for (std::uint32_t j = 0; j < count; j++) {
            std::int32_t w = gen.below(2) == 0 ? -1 : 0;
            if (i != j && !cut[j] && gen.below(1000) < per_mille)
                w = draw_weight(gen, kind, count);
            if (i == j && gen.below(8) == 0)
                w = draw_weight(gen, kind, count);
            matrix[std::size_t{i} * count + j] = w;
        }
    return matrix;
}

// Returns the node numbers of every "Path :" line in out, one list a run.
std::vector<std::vector<std::uint32_t>> path_lines(const std::string &out)
{
    std::vector<std::vector<std::uint32_t>> paths;
    std::istringstream lines(out);
    const std::string prefix = "Path : ";
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::istringstream numbers(line.substr(prefix.size()));
        paths.emplace_back();
        for (std::uint32_t node; numbers >> node;)
            paths.back().push_back(node);
    }
    return paths;
}

// Checks every run of the graph against the oracle: the distances, and a
// visiting order that starts at the source, holds exactly the reached nodes
// and never goes back to a nearer one.
void check_graph(const std::vector<std::int32_t> &matrix, std::uint32_t count,
                 const std::string &what)
{
    graph_node *graph = make_graph(matrix.data(), count);
    std::vector<std::vector<std::uint32_t>> results(count);
    const std::string out = captured([&] {
        for (std::uint32_t source = 0; source < count; source++) {
            std::uint32_t *distances = dijkstra(graph, count, source);
            results[source].assign(distances, distances + count);
            std::free(distances);
        }
    });
    free_graph(graph, count);

    const auto paths = path_lines(out);
    ASSERT_EQ(paths.size(), count) << what;
    const oracle_graph reference = oracle_graph_of(matrix.data(), count);
    for (std::uint32_t source = 0; source < count; source++) {
        const std::vector<std::uint32_t> expected = oracle_distances(reference, source);
        const std::vector<std::uint32_t> &got = results[source];
        ASSERT_EQ(got, expected) << what << ", source " << source;

        const std::vector<std::uint32_t> &path = paths[source];
        ASSERT_FALSE(path.empty()) << what << ", source " << source;
        EXPECT_EQ(path.front(), source) << what;
        std::vector<bool> seen(count);
        std::uint32_t reached = 0;
        for (std::size_t k = 0; k < path.size(); k++) {
            ASSERT_LT(path[k], count) << what << ", source " << source;
            ASSERT_FALSE(seen[path[k]]) << what << ", source " << source;
            seen[path[k]] = true;
            ASSERT_NE(got[path[k]], INF) << what << ", source " << source;
            if (k > 0) {
                ASSERT_LE(got[path[k - 1]], got[path[k]]) << what << ", source " << source;
            }
        }
        for (std::uint32_t v : got)
            reached += v != INF ? 1u : 0u;
        EXPECT_EQ(path.size(), reached) << what << ", source " << source;
    }
}

TEST(MarrowfenOracle, DistancesAndVisitingOrderMatchBoost)
{
    struct density {
        const char *name;
        std::uint64_t per_mille;         // 0 means about two edges a node
        std::uint32_t largest;           // of the random sizes
        std::vector<std::uint32_t> ends; // sizes always run
    };
    // Dense graphs cost count^3 a run of every source, so their random sizes
    // stay small and one full-size dense graph runs with the small weights.
    const density densities[] = {
        {"sparse", 0, 63, {1, 64}}, {"half", 500, 40, {1}}, {"dense", 950, 40, {}}};
    const weights kinds[] = {weights::small, weights::wide, weights::huge, weights::near_limit};
    const char *kind_names[] = {"small", "wide", "huge", "near_limit"};

    generator gen;
    for (std::size_t k = 0; k < std::size(kinds); k++)
        for (const density &d : densities) {
            std::vector<std::uint32_t> sizes = d.ends;
            for (int round = 0; round < 8; round++)
                sizes.push_back(static_cast<std::uint32_t>(2 + gen.below(d.largest - 1)));
            if (kinds[k] == weights::small && d.per_mille == 950)
                sizes.push_back(64);
            for (std::uint32_t count : sizes) {
                const std::uint64_t per_mille = d.per_mille != 0 ? d.per_mille : 2000 / count;
                const std::string what =
                    std::string(kind_names[k]) + " " + d.name + " count " + std::to_string(count);
                check_graph(make_matrix(gen, count, per_mille, kinds[k]), count, what);
                if (HasFatalFailure())
                    return;
            }
        }
}

} // namespace
