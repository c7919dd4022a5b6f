// Seven binary digit strings converted to integers, lenient rule.
#include "Wendlecrest.h"

#include <cstdio>
#include <cstring>

int main()
{
    std::printf("Wendlecrest\n");
    const char *texts[sizeof builtin_lenient_texts / sizeof builtin_lenient_texts[0]];
    // Copies the pointers, not the characters; texts takes its length from the source array, so
    // the sizes match.
    std::memcpy(texts, builtin_lenient_texts, sizeof texts);
    const std::uint32_t count = sizeof texts / sizeof texts[0];

    // "1101" gives 1 + 4 + 8 = 13.
    for (std::uint32_t i = 0; i < count; i++)
        print_lenient_line(texts[i], decimal_convert(texts[i]));
    std::printf("Done!!!\n");
    return 0;
}
