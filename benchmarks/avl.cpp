// AVL insertion of n random keys (10^3 to 10^6) against std::set<int>::insert
// on the same keys. Each iteration builds a whole tree from empty; the tree
// is released with the timer paused, on both sides.
#include "suites.h"

#include "Brindlecot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace
{

std::vector<std::int32_t> random_keys(std::int64_t n)
{
    std::mt19937 rng(static_cast<std::uint32_t>(3000 + n));
    std::vector<std::int32_t> keys(static_cast<std::size_t>(n));
    for (auto &k : keys)
        k = static_cast<std::int32_t>(rng());
    return keys;
}

// Releases every node of the subtree; depth is O(log n) in an AVL tree.
void free_tree(avl_node *node)
{
    if (node == nullptr)
        return;
    free_tree(node->left);
    free_tree(node->right);
    std::free(node);
}

// Appends the subtree's keys in ascending order.
void collect_keys(const avl_node *node, std::vector<std::int32_t> &out)
{
    if (node == nullptr)
        return;
    collect_keys(node->left, out);
    out.push_back(node->key);
    collect_keys(node->right, out);
}

avl_node *avl_of(const std::vector<std::int32_t> &keys)
{
    avl_node *root = nullptr;
    for (const auto k : keys)
        root = insert_node(root, k);
    return root;
}

void avl_insert(benchmark::State &state)
{
    const std::vector<std::int32_t> keys = random_keys(state.range(0));
    {
        avl_node *root = avl_of(keys);
        std::vector<std::int32_t> in_order;
        collect_keys(root, in_order);
        free_tree(root);
        const std::set<int> expected(keys.begin(), keys.end());
        if (!std::equal(in_order.begin(), in_order.end(), expected.begin(), expected.end())) {
            state.SkipWithError("the tree and the set hold different keys");
            return;
        }
    }
    for (auto _ : state) {
        avl_node *root = avl_of(keys);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        free_tree(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void set_insert(benchmark::State &state)
{
    const std::vector<std::int32_t> keys = random_keys(state.range(0));
    for (auto _ : state) {
        auto *tree = new std::set<int>;
        for (const auto k : keys)
            tree->insert(k);
        benchmark::DoNotOptimize(tree);
        state.PauseTiming();
        delete tree;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

void register_avl()
{
    for (const std::int64_t n : {1000, 10000, 100000, 1000000}) {
        with_fastest(benchmark::RegisterBenchmark("avl_insert/ours", avl_insert))
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
        with_fastest(benchmark::RegisterBenchmark("avl_insert/peer", set_insert))
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    }
}
