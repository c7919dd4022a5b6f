// Binary digit strings to integers, strict rule, timed by the cycle counter.
#ifndef HESTERGROVE_H
#define HESTERGROVE_H

#include <cstdint>
#include <cstdio>

// The strings the program converts, in order; the last one is not binary.
constexpr const char *builtin_strict_texts[] = {"1101", "1",    "0",        "01",  "10",
                                                "11",   "0101", "11011011", "3101"};

// Returns the value of the binary digits in text, the last character the
// least significant; a 32nd digit 1 makes it negative. Returns -1 for more
// than 32 characters (whatever they are), for a character other than '0'
// and '1', and, after a message, for null.
std::int32_t decimal_convert(const char *text);

// Writes the program's line for text and its value.
inline void print_strict_line(const char *text, std::int32_t value)
{
    std::printf("The decimal value of %12s --> %5d\n", text, static_cast<int>(value));
}

// Writes the counter value on its own line.
void print_timetick_count(std::uint64_t count);

#endif
