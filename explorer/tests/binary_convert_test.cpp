// The binary_convert recorder against Pellimore: on the built-in values its
// captured lines make Pellimore's expected file; on generated values the
// divisions are the test's own and their digits, reversed, are the string.
#include "Pellimore.h"
#include "binary_convert.h"
#include "conversion_oracle.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

TEST(RecordBinary, ZeroToTenTwentyFourMakePellimoresOutput)
{
    const std::string expected =
        read_file(std::string(SOURCE_ROOT) + "/Pellimore/expected/Pellimore.txt");
    std::string out;
    for (std::int32_t v = builtin_first_value; v <= builtin_last_value; v++)
        out += record_binary(v).line;
    EXPECT_EQ(out, expected);
}

TEST(RecordBinary, DivisionsGiveTheDigitsInReverse)
{
    std::mt19937 rng(29);
    for (int n = 0; n < 2000; n++) {
        const auto v = static_cast<std::int32_t>(n < 40 ? n - 8 : static_cast<std::int32_t>(rng()));
        const BinaryRun run = record_binary(v);
        SCOPED_TRACE(v);
        EXPECT_EQ(run.digits, oracle_binary(v));
        EXPECT_EQ(binary_footer(run),
                  std::vector<std::string>{"binary_convert(" + std::to_string(v) + ") = \"" +
                                           oracle_binary(v) + "\""});
        std::int64_t dividend = v;
        std::string reversed;
        for (std::size_t i = 0; i < run.divisions.size(); i++) {
            const Division &d = run.divisions[i];
            EXPECT_EQ(d.dividend, dividend);
            EXPECT_EQ(d.quotient, dividend / 2);
            EXPECT_EQ(d.digit, dividend % 2);
            // The page's footer is the trace's words for the division.
            const std::string words = std::to_string(dividend) +
                                      " / 2 = " + std::to_string(dividend / 2) + " remainder " +
                                      std::to_string(dividend % 2);
            EXPECT_EQ(division_words(d), words);
            EXPECT_EQ(division_note(d, i), words + ": binary[" + std::to_string(i) +
                                               "] = " + std::to_string(dividend % 2));
            reversed.insert(reversed.begin(), static_cast<char>('0' + d.digit));
            dividend /= 2;
        }
        if (v > 0) {
            EXPECT_EQ(reversed, run.digits);
            EXPECT_EQ(dividend, 0);
        } else {
            EXPECT_TRUE(run.divisions.empty());
        }
    }
}

// Each division's step walks its own iteration of binary_convert's loop
// and the string's step the lines after it: the spans, one after the
// other, cover the call's lines once, each division's holds one start of
// the loop, and every write of binary[k] falls in division k's span.
TEST(RecordBinary, EachDivisionWalksItsOwnIteration)
{
    if (!line_traces_built())
        GTEST_SKIP() << "a build without line traces";
    std::mt19937 rng(31);
    for (int n = 0; n < 300; n++) {
        const auto v = static_cast<std::int32_t>(n < 20 ? n - 4 : static_cast<std::int32_t>(rng()));
        SCOPED_TRACE(v);
        const BinaryRun run = record_binary(v);
        const TracedLines &whole = run.calls.front().lines;
        const auto spans = iteration_spans(whole, run.divisions.size());
        if (run.divisions.empty()) {
            EXPECT_TRUE(spans.empty());
            continue;
        }
        ASSERT_EQ(spans.size(), run.divisions.size() + 1);
        std::size_t at = 0;
        for (std::size_t k = 0; k < spans.size(); k++) {
            EXPECT_EQ(spans[k].first, at) << "span " << k;
            at = spans[k].second;
            if (k == run.divisions.size())
                continue;
            std::size_t starts = 0;
            for (const std::size_t s : whole.loops.front().starts)
                starts += s >= spans[k].first && s < spans[k].second ? 1u : 0u;
            EXPECT_EQ(starts, 1u) << "division " << k;
        }
        EXPECT_EQ(at, whole.order.size());
        for (const LineWrite &w : whole.writes) {
            std::size_t k = 0;
            while (k + 1 < spans.size() && w.at >= spans[k].second)
                k++;
            EXPECT_EQ(w.slot, "binary[" + std::to_string(k) + "]") << "the write at " << w.at;
        }
    }
}

} // namespace
