// Marrowfen's runs from every source of many generated graphs: the whole
// printed output against the reference of the step rules, and the distances
// of graphs without negative weights against Boost.Graph's Dijkstra.
#include "Marrowfen.h"
#include "boost_oracle.h"
#include "graph_fixture.h"
#include "shortest_path_reference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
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
    mixed,      // small, near 2^31 - 1 and negative down to -2^31 in one graph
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
    case weights::mixed:
        switch (gen.below(4)) {
        case 0:
            return static_cast<std::int32_t>(1 + gen.below(9));
        case 1:
            return static_cast<std::int32_t>(0x7FFFFFFFu - gen.below(16));
        case 2:
            return -static_cast<std::int32_t>(2 + gen.below(9)); // -1 would be no edge
        default:
            return static_cast<std::int32_t>(gen.below(0x100000000u) - 0x80000000u);
        }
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

// Checks every run of the graph: its path and distance blocks against the
// reference's, and without negative weights its distances against Boost's.
void check_graph(const std::vector<std::int32_t> &matrix, std::uint32_t count, weights kind,
                 const std::string &what)
{
    graph_node *graph = make_graph(matrix.data(), count);
    std::vector<std::vector<std::uint32_t>> results(count);
    const std::string out = captured([&] {
        for (std::uint32_t source = 0; source < count; source++) {
            std::uint32_t *distances = dijkstra(graph, count, source);
            print_distance(distances, count);
            results[source].assign(distances, distances + count);
            std::free(distances);
        }
    });
    free_graph(graph, count);

    std::size_t at = 0;
    for (std::uint32_t source = 0; source < count; source++) {
        const std::string expected = reference_marrowfen_text(matrix, count, source);
        ASSERT_EQ(out.substr(at, expected.size()), expected) << what << ", source " << source;
        at += expected.size();
    }
    EXPECT_EQ(at, out.size()) << what << ": output after the last run";
    if (kind == weights::mixed)
        return;
    const oracle_graph boost_graph = oracle_graph_of(matrix.data(), count);
    for (std::uint32_t source = 0; source < count; source++)
        ASSERT_EQ(results[source], oracle_distances(boost_graph, source))
            << what << ", source " << source;
}

TEST(MarrowfenOracle, EveryRunMatchesTheReferenceAndBoost)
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
    const weights kinds[] = {weights::small, weights::wide, weights::huge, weights::near_limit,
                             weights::mixed};
    const char *kind_names[] = {"small", "wide", "huge", "near_limit", "mixed"};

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
                check_graph(make_matrix(gen, count, per_mille, kinds[k]), count, kinds[k], what);
                if (HasFatalFailure())
                    return;
            }
        }
}

} // namespace
