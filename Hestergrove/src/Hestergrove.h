// Binary digit strings to integers, strict rule, timed by the cycle counter.
#ifndef HESTERGROVE_H
#define HESTERGROVE_H

#include <cstdint>

// Returns the value of the binary digits in text, the last character the
// least significant; a 32nd digit 1 makes it negative. Returns -1 for a
// character other than '0' and '1', for more than 32 digits, and, after a
// message, for null.
std::int32_t decimal_convert(const char *text);

// Writes the counter value on its own line.
void print_timetick_count(std::uint64_t count);

#endif
