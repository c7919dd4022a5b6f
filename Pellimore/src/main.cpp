// The binary digits of every integer from 0 to 1024, one line each.
#include "Pellimore.h"

#include <cstdlib>

int main()
{
    for (std::int32_t value = builtin_first_value; value <= builtin_last_value; value++) {
        char *text = binary_convert(value);
        if (text == nullptr) {
            print_binary_failure(value);
            continue;
        }
        print_binary_line(value, text);
        std::free(text);
    }
    return 0;
}
