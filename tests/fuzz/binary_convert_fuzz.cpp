// Fuzzes binary_convert: the input is a sequence of 32-bit values (little
// endian, the last one possibly short). Each string must equal the reference
// digits, and a non-negative value must come back through the strict
// decimal_convert unchanged.
#include "Hestergrove.h"
#include "Pellimore.h"
#include "conversion_oracle.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (std::size_t at = 0; at < size; at += 4) {
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 4 && at + k < size; k++)
            bits |= std::uint32_t{data[at + k]} << (8 * k);
        const auto value = static_cast<std::int32_t>(bits);

        char *text = binary_convert(value);
        FUZZ_CHECK(text != nullptr, "binary_convert(%d) returned null", static_cast<int>(value));
        FUZZ_CHECK(oracle_binary(value) == text, "binary_convert(%d) = \"%s\", expected \"%s\"",
                   static_cast<int>(value), text, oracle_binary(value).c_str());
        if (value >= 0) {
            const std::int32_t back = decimal_convert(text);
            FUZZ_CHECK(back == value, "decimal_convert(binary_convert(%d)) = %d",
                       static_cast<int>(value), static_cast<int>(back));
        }
        std::free(text);
    }
    return 0;
}
