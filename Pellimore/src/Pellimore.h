// Integers to binary digit strings.
#ifndef PELLIMORE_H
#define PELLIMORE_H

#include <cstdint>

// Scratch digits of the last conversion, least significant first.
extern std::int8_t binary[100];

// Returns a new string of value's binary digits, most significant first,
// which the caller releases: "0" for 0, "" for a negative value. Returns
// null after a message when the allocator fails. O(log value).
char *binary_convert(std::int32_t value);

#endif
