// Binary digit strings to integers, lenient rule.
#ifndef WENDLECREST_H
#define WENDLECREST_H

#include <cstdint>
#include <cstdio>

// The strings the program converts, in order.
constexpr const char *builtin_lenient_texts[] = {"1101", "1", "0", "01", "10", "11", "0101"};

// Returns the value of the binary digits in text, the last character the
// least significant; any character but '1' counts as a 0 digit. Only the
// last 32 characters count: earlier ones have no bit in the result. A 32nd
// digit 1 makes the result negative. Returns -1 after a message for null.
std::int32_t decimal_convert(const char *text);

// Writes the program's line for text and its value.
inline void print_lenient_line(const char *text, std::int32_t value)
{
    std::printf("The decimal value of %8s --> %d\n", text, static_cast<int>(value));
}

#endif
