// Integer to binary text against the standard library's base-2 formatting.
#include "Pellimore.h"
#include "conversion_oracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{

// Converts value, checks it against the oracle, and releases the string.
void expect_converts(std::int32_t value)
{
    char *text = binary_convert(value);
    // Fatal, so a null never reaches std::string; it returns from this helper only, and the
    // caller's loop goes on with the next value.
    ASSERT_NE(text, nullptr) << value;
    EXPECT_EQ(std::string(text), oracle_binary(value)) << value;
    std::free(text);
}

} // namespace

TEST(BinaryConvert, FixedValues)
{
    const struct {
        std::int32_t value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {1024, "10000000000"},
        {INT32_MAX, "1111111111111111111111111111111"},
        {-1, ""},
        {-1024, ""},
        {INT32_MIN, ""},
    };
    // binary_convert prints only when its allocation fails, so the captured output must stay
    // empty.
    testing::internal::CaptureStdout();
    for (const auto &c : cases) {
        char *text = binary_convert(c.value);
        ASSERT_NE(text, nullptr) << c.value;
        EXPECT_EQ(std::string(text), c.text) << c.value;
        std::free(text);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(BinaryConvert, MatchesToChars)
{
    std::vector<std::int32_t> values;
    for (std::int32_t v = 0; v <= 1024; v++)
        values.push_back(v);
    // Each pair straddles a change of length: 2047 gives 11 ones, 2048 a 1 and 11 zeros. The shift
    // stops at 30 because 2^31 does not fit in int32_t.
    for (std::int32_t shift = 11; shift < 31; shift++) {
        values.push_back((INT32_C(1) << shift) - 1);
        values.push_back(INT32_C(1) << shift);
    }
    values.push_back(INT32_MAX);
    // The fixed seed repeats the same values in every run.
    std::mt19937 rng(1025);
    // The shift leaves 31 of the 32 random bits, so the cast never gives a negative value, which
    // would convert to an empty string.
    for (int n = 0; n < 20000; n++)
        values.push_back(static_cast<std::int32_t>(rng() >> 1));

    testing::internal::CaptureStdout();
    for (const std::int32_t v : values)
        expect_converts(v);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
