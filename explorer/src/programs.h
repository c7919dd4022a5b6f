// The programs' functions that share a name with another program's, under
// names of their own. Each is compiled from its program's own source, with
// the name changed by a definition on the compile line (see
// explorer/CMakeLists.txt), so all of them link into one binary unchanged.
#ifndef EXPLORER_PROGRAMS_H
#define EXPLORER_PROGRAMS_H

#include <cstdint>

// Wendlecrest's decimal_convert: any character but '1' counts as a 0 digit.
std::int32_t lenient_decimal_convert(const char *text);

// Hestergrove's decimal_convert: -1 for a character other than '0' and '1'.
std::int32_t strict_decimal_convert(const char *text);

// Marrowfen's print_path: the filled slots in visiting order.
void plain_print_path(const std::int32_t *path, std::uint32_t count);

// Quillstep's print_path: every slot, joined by arrows. count >= 1.
void arrow_print_path(const std::int32_t *path, std::uint32_t count);

#endif
