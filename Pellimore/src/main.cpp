// The binary digits of every integer from 0 to 1024, one line each.
#include "Pellimore.h"

#include <cstdio>
#include <cstdlib>

int main()
{
    for (std::int32_t value = 0; value <= 1024; value++) {
        char *text = binary_convert(value);
        if (text == nullptr) {
            std::printf("Cannot convert %5d to binary value!!!\n", static_cast<int>(value));
            continue;
        }
        std::printf("The decimal value %5d --> binary value : %12s\n", static_cast<int>(value),
                    text);
        std::free(text);
    }
    return 0;
}
