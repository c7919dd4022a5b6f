// An increment inside an assignment is lost; one made as a separate step
// takes effect.
#include <cstdint>
#include <cstdio>

int main()
{
    std::int32_t x = 1;
    std::int32_t y = 2;
    std::int32_t z = 3;

    std::printf("Duskwarren\n");

    // Since C++17 the right operand of = is sequenced before the assignment,
    // so x++ stores 2 first and the assignment then stores 1 + 2 - 3 = 0.
    // Before C++17, and in C, this line is undefined behaviour. g++ still
    // warns about the sequence point, which no longer applies here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsequence-point"
#endif
    x = x++ + y - z;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    std::printf("%d\n", static_cast<int>(x));

    x = 1;
    y = 2;
    z = 3;
    x = x + y - z;
    x = x + 1;
    std::printf("%d\n", static_cast<int>(x));
    return 0;
}
