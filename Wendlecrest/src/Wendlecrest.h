// Binary digit strings to integers, lenient rule.
#ifndef WENDLECREST_H
#define WENDLECREST_H

#include <cstdint>

// Returns the value of the binary digits in text, the last character the
// least significant; any character but '1' counts as a 0 digit. Only the
// last 32 characters count: earlier ones have no bit in the result. A 32nd
// digit 1 makes the result negative. Returns -1 after a message for null.
std::int32_t decimal_convert(const char *text);

#endif
