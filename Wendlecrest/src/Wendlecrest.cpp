// Binary text to integer under the lenient rule: a character other than '1'
// adds nothing but still takes its bit position. O(length).
#include "Wendlecrest.h"

#include <cstdio>
#include <cstring>

std::int32_t decimal_convert(const char *text)
{
    if (text == nullptr) {
        std::printf("Cannot convert NULL binary pointer!!!\n");
        return -1;
    }
    const std::size_t length = std::strlen(text);
    std::uint32_t sum = 0;
    // Read from the right; positions from bit 32 on are ignored.
    for (std::size_t bit = 0; bit < length && bit < 32; bit++)
        if (text[length - 1 - bit] == '1')
            sum += std::uint32_t{1} << bit;
    return static_cast<std::int32_t>(sum);
}
