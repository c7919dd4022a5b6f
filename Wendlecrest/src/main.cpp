// Seven binary digit strings converted to integers, lenient rule.
#include "Wendlecrest.h"

#include <cstdio>
#include <cstring>

static const char *const builtin_texts[] = {"1101", "1", "0", "01", "10", "11", "0101"};

int main()
{
    std::printf("Wendlecrest\n");
    const char *texts[sizeof builtin_texts / sizeof builtin_texts[0]];
    std::memcpy(texts, builtin_texts, sizeof texts);
    const std::uint32_t count = sizeof texts / sizeof texts[0];

    for (std::uint32_t i = 0; i < count; i++)
        std::printf("The decimal value of %8s --> %d\n", texts[i],
                    static_cast<int>(decimal_convert(texts[i])));
    std::printf("Done!!!\n");
    return 0;
}
