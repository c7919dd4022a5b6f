// Binary text to integer under the strict rule: any character other than
// '0' and '1' makes the whole string invalid. O(length).
#include "Hestergrove.h"

#include <cstdio>
#include <cstring>

std::int32_t decimal_convert(const char *text)
{
    if (text == nullptr) {
        std::printf("Cannot convert NULL binary pointer!!!\n");
        return -1;
    }
    const std::size_t length = std::strlen(text);
    // A digit past bit 31 would have no place in the result, so a longer
    // string is refused on its length, before any digit is read.
    if (length > 32)
        return -1;
    std::uint32_t sum = 0;
    // Read from the right.
    for (std::size_t bit = 0; bit < length; bit++) {
        const char c = text[length - 1 - bit];
        if (c != '0' && c != '1')
            return -1;
        if (c == '1')
            sum += std::uint32_t{1} << bit;
    }
    return static_cast<std::int32_t>(sum);
}

void print_timetick_count(std::uint64_t count)
{
    std::printf("The time tick counter : %llu\n", static_cast<unsigned long long>(count));
}
