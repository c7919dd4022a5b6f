// The benchmark families, each registered by its own source so that every
// case of ours runs right beside its peer at the same size.
#ifndef SUITES_H
#define SUITES_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Adds the fastest repetition to the aggregates a repeated run reports: on
// a shared machine the least disturbed run is the closest to the true cost.
inline benchmark::internal::Benchmark *with_fastest(benchmark::internal::Benchmark *b)
{
    return b->ComputeStatistics("min", [](const std::vector<double> &runs) {
        return *std::min_element(runs.begin(), runs.end());
    });
}

// decimal_convert against std::from_chars, binary_convert against std::to_chars.
void register_conversions();

// AVL insertion against std::set<int>::insert.
void register_avl();

// The all-sources program's dijkstra against Boost.Graph's, on dense and sparse graphs.
void register_shortest_paths();

#endif
