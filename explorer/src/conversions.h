// The two decimal_convert rules under names of their own. Each is compiled
// from its program's own source with the name changed by a definition on
// the compile line (see explorer/CMakeLists.txt), so both link into one
// binary unchanged.
#ifndef EXPLORER_CONVERSIONS_H
#define EXPLORER_CONVERSIONS_H

#include <cstdint>

// Wendlecrest's decimal_convert: any character but '1' counts as a 0 digit.
std::int32_t lenient_decimal_convert(const char *text);

// Hestergrove's decimal_convert: -1 for a character other than '0' and '1'.
std::int32_t strict_decimal_convert(const char *text);

#endif
