// The case table both binary-text-to-integer variants run, one expected
// column per variant, and the random inputs their reference checks share.
#ifndef CONVERSION_CASES_H
#define CONVERSION_CASES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

struct conversion_case {
    const char *name; // test name suffix
    bool null;        // pass a null pointer instead of text
    std::string text;
    std::int32_t lenient;
    std::int32_t strict;
};

// Writes the text quoted, bytes outside printable ASCII as \xHH, so test
// names stay plain.
inline void PrintTo(const conversion_case &c, std::ostream *os)
{
    if (c.null) {
        *os << "null";
        return;
    }
    *os << '"';
    for (const char ch : c.text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f) {
            *os << ch;
        } else {
            const char hex[] = "0123456789abcdef";
            *os << "\\x" << hex[byte >> 4] << hex[byte & 0xf];
        }
    }
    *os << '"';
}

// The case's own name, for the test name.
inline std::string case_name(const testing::TestParamInfo<conversion_case> &info)
{
    return info.param.name;
}

// Every case, with the result each variant must give.
inline const std::vector<conversion_case> &conversion_cases()
{
    const std::string ones31(31, '1');
    const std::string zeros31(31, '0');
    static const std::vector<conversion_case> cases = {
        {"Thirteen", false, "1101", 13, 13},
        {"Empty", false, "", 0, 0},
        {"Zero", false, "0", 0, 0},
        {"LeadingZeros", false, "0000000101", 5, 5},
        {"ForeignDigit", false, "3101", 5, -1},
        {"ForeignLast", false, "110x", 12, -1},
        {"HighByte", false, std::string(1, '\xff') + "1", 1, -1},
        {"ThirtyOneOnes", false, ones31, INT32_MAX, INT32_MAX},
        {"SignBitOnly", false, "1" + zeros31, INT32_MIN, INT32_MIN},
        {"ThirtyTwoOnes", false, "1" + ones31, -1, -1},
        // Past 32 characters the lenient rule keeps the last 32; the strict
        // rule rejects the string.
        {"OneAtBit32", false, "10" + zeros31, 0, -1},
        {"ForeignAtBit32", false, "x" + zeros31 + "1", 1, -1},
        {"FortyDigits", false, "11111111" + std::string(16, '0') + std::string(16, '1'), 0xFFFF,
         -1},
        {"Null", true, "", -1, -1},
    };
    return cases;
}

inline const char *const null_message = "Cannot convert NULL binary pointer!!!\n";

// Converts one case and checks the result and everything written to stdout.
inline void check_case(std::int32_t (*convert)(const char *), const conversion_case &c,
                       std::int32_t expected)
{
    testing::internal::CaptureStdout();
    const std::int32_t result = convert(c.null ? nullptr : c.text.c_str());
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, expected);
    EXPECT_EQ(output, c.null ? null_message : "");
}

// A number below bound from the raw generator, so a seed gives the same
// inputs under every standard library.
inline std::uint32_t random_below(std::mt19937 &rng, std::uint32_t bound)
{
    return static_cast<std::uint32_t>(rng() % bound);
}

// A character other than NUL, '0' and '1'.
inline char random_foreign(std::mt19937 &rng)
{
    for (;;) {
        const auto c = static_cast<char>(static_cast<unsigned char>(1 + random_below(rng, 255)));
        if (c != '0' && c != '1')
            return c;
    }
}

// A string of length binary digits.
inline std::string random_digits(std::mt19937 &rng, std::uint32_t length)
{
    std::string text(length, '0');
    for (char &c : text)
        if (random_below(rng, 2) == 1)
            c = '1';
    return text;
}

#endif
