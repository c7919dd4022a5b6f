// AVL insertion of n random keys (10^3 to 10^5) against std::set<int>::insert
// on the same keys. Each iteration builds a whole tree from empty. With the
// timer paused, both sides release their tree and hand the freed memory
// back (malloc_trim, where glibc has it), so every round starts from the
// same heap state. A node is 24 bytes here (key, height, two pointers)
// against std::set's 40 (colour, three pointers, key): the counter
// node_bytes reports each side's own.
#include "suites.h"

#include "Brindlecot.h"
#include "avl_verify.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <random>
#include <set>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// Returns freed heap memory to the system, so the next round's allocations
// meet the same heap on both sides. Only glibc has malloc_trim.
void settle_heap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The size of the last block std::set asked for: its node, since the set
// allocates nothing else.
std::size_t last_request = 0;

template <class T> struct recording_allocator {
    using value_type = T;
    recording_allocator() = default;
    template <class U> explicit recording_allocator(const recording_allocator<U> & /*other*/)
    {
    }
    T *allocate(std::size_t n)
    {
        last_request = n * sizeof(T);
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, std::size_t n)
    {
        std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const recording_allocator<U> & /*other*/) const
    {
        return true;
    }
    template <class U> bool operator!=(const recording_allocator<U> & /*other*/) const
    {
        return false;
    }
};

std::size_t set_node_bytes()
{
    std::set<int, std::less<int>, recording_allocator<int>> one;
    one.insert(1);
    return last_request;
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
        avl_inorder(root, in_order);
        avl_free(root);
        const std::set<int> expected(keys.begin(), keys.end());
        if (!std::equal(in_order.begin(), in_order.end(), expected.begin(), expected.end())) {
            state.SkipWithError("the tree and the set hold different keys");
            return;
        }
    }
    settle_heap();
    for (auto _ : state) {
        avl_node *root = avl_of(keys);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        avl_free(root);
        settle_heap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["node_bytes"] = sizeof(avl_node);
}

void set_insert(benchmark::State &state)
{
    const std::vector<std::int32_t> keys = random_keys(state.range(0));
    settle_heap();
    for (auto _ : state) {
        auto *tree = new std::set<int>;
        for (const auto k : keys)
            tree->insert(k);
        benchmark::DoNotOptimize(tree);
        state.PauseTiming();
        delete tree;
        settle_heap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["node_bytes"] = static_cast<double>(set_node_bytes());
}

} // namespace

void register_avl()
{
    for (const std::int64_t n : {1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("avl_insert/ours", avl_insert)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("avl_insert/std_set", set_insert)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    }
}
