// Fuzzes one variant of decimal_convert (FUZZ_LENIENT picks which): the
// input up to its first NUL is the text, and the result must equal the
// reference rule's.
#if FUZZ_LENIENT
#include "Wendlecrest.h"
#else
#include "Hestergrove.h"
#endif
#include "conversion_oracle.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A copy gives the terminating NUL the function needs; an embedded NUL
    // ends the text there, as it would for any C string.
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::string_view text(bytes.c_str());
#if FUZZ_LENIENT
    const std::int32_t expected = oracle_lenient(text);
#else
    const std::int32_t expected = oracle_strict(text);
#endif
    const std::int32_t actual = decimal_convert(bytes.c_str());
    FUZZ_CHECK(actual == expected, "decimal_convert(\"%s\") = %d, expected %d", bytes.c_str(),
               static_cast<int>(actual), static_cast<int>(expected));
    return 0;
}
