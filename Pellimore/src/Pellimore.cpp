// Integer to binary text by repeated division by 2, collecting the digits
// least significant first and writing them out in reverse.
#include "Pellimore.h"

#include <cstdio>
#include <cstdlib>

std::int8_t binary[100];

char *binary_convert(std::int32_t value)
{
    std::uint32_t size = 0;
    if (value == 0) {
        binary[0] = 0;
        size = 1;
    } else {
        // A negative value takes no digit and gives the empty string.
        for (std::uint32_t i = 0; i < 100 && value > 0; i++) {
            binary[i] = static_cast<std::int8_t>(value % 2);
            value /= 2;
            size++;
        }
    }
    auto *text = static_cast<char *>(std::malloc(size + 1));
    if (text == nullptr) {
        std::printf("Cannot allocate memory for binary value!!!\n");
        return nullptr;
    }
    for (std::uint32_t j = 0; j < size; j++)
        text[j] = static_cast<char>('0' + binary[size - 1 - j]);
    text[size] = '\0';
    return text;
}
