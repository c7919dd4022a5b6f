// The strict binary-text-to-integer rule and the counter line, against the
// case table and the standard library's base-2 parsing.
#include "Hestergrove.h"
#include "conversion_cases.h"
#include "conversion_oracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

class StrictTable : public testing::TestWithParam<conversion_case>
{
};

TEST_P(StrictTable, ResultAndOutput)
{
    check_case(decimal_convert, GetParam(), GetParam().strict);
}

INSTANTIATE_TEST_SUITE_P(Cases, StrictTable, testing::ValuesIn(conversion_cases()), case_name);

TEST(Strict, MatchesFromCharsOnGeneratedDigits)
{
    std::mt19937 rng(20240604);
    testing::internal::CaptureStdout();
    for (int n = 0; n < 20000; n++) {
        // Up to 32 digits, the longest text accepted. With the 32nd digit a 1 the sum passes
        // INT32_MAX and the cast turns it negative: 32 ones give -1, the same value as a
        // rejection, so a -1 alone does not mean bad input.
        const std::string text = random_digits(rng, 1 + random_below(rng, 32));
        ASSERT_EQ(decimal_convert(text.c_str()), oracle_strict(text)) << '"' << text << '"';
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// One foreign character anywhere, or any digit past the 32nd, makes the
// whole string invalid, silently.
TEST(Strict, RejectsForeignCharacterAndOverlongText)
{
    std::mt19937 rng(77);
    testing::internal::CaptureStdout();
    for (int n = 0; n < 5000; n++) {
        std::string foreign = random_digits(rng, 1 + random_below(rng, 32));
        // The text is still at most 32 characters long, so the length test lets it through and the
        // character test has to reject it.
        foreign[random_below(rng, static_cast<std::uint32_t>(foreign.size()))] =
            random_foreign(rng);
        ASSERT_EQ(decimal_convert(foreign.c_str()), -1) << '"' << foreign << '"';

        // Digits only, so nothing but the length, 33 or more, can cause the refusal.
        const std::string overlong = random_digits(rng, 33 + random_below(rng, 32));
        ASSERT_EQ(decimal_convert(overlong.c_str()), -1) << '"' << overlong << '"';
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(TimetickCount, WritesTheWholeUnsignedCount)
{
    // 4294967296 is 2^32 and would print as 0 if cut to 32 bits; UINT64_MAX would print as -1 if
    // taken as signed.
    const struct {
        std::uint64_t count;
        const char *line;
    } cases[] = {
        {0, "The time tick counter : 0\n"},
        {UINT64_C(4294967296), "The time tick counter : 4294967296\n"},
        {UINT64_MAX, "The time tick counter : 18446744073709551615\n"},
    };
    for (const auto &c : cases) {
        testing::internal::CaptureStdout();
        print_timetick_count(c.count);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
}
