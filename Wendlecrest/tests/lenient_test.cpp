// The lenient binary-text-to-integer rule against the case table and the
// standard library's base-2 parsing.
#include "Wendlecrest.h"
#include "conversion_cases.h"
#include "conversion_oracle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

class LenientTable : public testing::TestWithParam<conversion_case>
{
};

TEST_P(LenientTable, ResultAndOutput)
{
    check_case(decimal_convert, GetParam(), GetParam().lenient);
}

INSTANTIATE_TEST_SUITE_P(Cases, LenientTable, testing::ValuesIn(conversion_cases()), case_name);

// Each character is a '0', a '1' or a foreign one in equal shares; lengths
// run past 32 so the dropped leading characters are covered too.
TEST(Lenient, MatchesFromCharsWithForeignCharactersAsZeros)
{
    std::mt19937 rng(20240605);
    testing::internal::CaptureStdout();
    for (int n = 0; n < 20000; n++) {
        std::string text(1 + random_below(rng, 40), '0');
        for (char &c : text) {
            const std::uint32_t kind = random_below(rng, 3);
            c = kind == 0 ? '0' : kind == 1 ? '1' : random_foreign(rng);
        }
        ASSERT_EQ(decimal_convert(text.c_str()), oracle_lenient(text)) << '"' << text << '"';
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
