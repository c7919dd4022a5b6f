// Integers to binary digit strings.
#ifndef PELLIMORE_H
#define PELLIMORE_H

#include <cstdint>
#include <cstdio>

// The program converts every value from the first to the last, both included.
constexpr std::int32_t builtin_first_value = 0;
constexpr std::int32_t builtin_last_value = 1024;

// Scratch digits of the last conversion, least significant first.
extern std::int8_t binary[100];

// Returns a new string of value's binary digits, most significant first,
// which the caller releases: "0" for 0, "" for a negative value. Returns
// null after a message when the allocator fails. O(log value).
char *binary_convert(std::int32_t value);

// Writes the program's line for value and its digit string.
inline void print_binary_line(std::int32_t value, const char *text)
{
    std::printf("The decimal value %5d --> binary value : %12s\n", static_cast<int>(value), text);
}

// Writes the program's line for a value binary_convert gave no string for.
inline void print_binary_failure(std::int32_t value)
{
    std::printf("Cannot convert %5d to binary value!!!\n", static_cast<int>(value));
}

#endif
