// Weight matrices for the explorer's tests against the programs' drivers:
// 1 to 26 nodes, about half the entries edges, with small weights, any
// 32-bit weight and the weights next to the ends of the range.
#ifndef EXPLORER_GENERATED_MATRIX_H
#define EXPLORER_GENERATED_MATRIX_H

#include "readers.h"

#include <cstdint>
#include <random>
#include <vector>

inline Matrix generated_matrix(std::mt19937 &rng)
{
    static const std::int32_t extremes[] = {2147483647, -2147483647 - 1, 2147483646, -2, 1, 2};
    const std::uint32_t count = 1 + static_cast<std::uint32_t>(rng() % 26);
    Matrix matrix{count, std::vector<std::int32_t>(std::size_t{count} * count, -1)};
    for (std::int32_t &w : matrix.weights) {
        const auto pick = rng() % 8;
        if (pick < 3)
            w = static_cast<std::int32_t>(1 + rng() % 20);
        else if (pick == 3)
            w = extremes[rng() % 6];
        else if (pick == 4)
            w = static_cast<std::int32_t>(rng());
    }
    return matrix;
}

#endif
