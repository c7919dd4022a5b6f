// The decimal_convert recorder against the programs: on the built-in data
// its captured lines make Wendlecrest's and Hestergrove's expected files; on
// generated strings every digit's bit and contribution and the strict
// rule's stop are the ones the test works out itself.
#include "programs.h" // first: Wendlecrest.h and Hestergrove.h under their names here

#include "conversion_cases.h"
#include "conversion_oracle.h"
#include "decimal_convert.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{

std::string expected_file(const std::string &name)
{
    return read_file(std::string(SOURCE_ROOT) + "/" + name + "/expected/" + name + ".txt");
}

TEST(RecordConversion, BuiltinStringsGiveWendlecrestsAndHestergrovesLines)
{
    std::string lenient = "Wendlecrest\n";
    for (const char *s : builtin_lenient_texts)
        lenient += record_conversion(s).lenient_line;
    EXPECT_EQ(lenient + "Done!!!\n", expected_file("Wendlecrest"));

    std::string strict;
    for (const char *s : builtin_strict_texts)
        strict += record_conversion(s).strict_line;
    const std::string hestergrove = expected_file("Hestergrove");
    const std::size_t from = hestergrove.find("The decimal value of");
    const std::size_t to = hestergrove.find("The time tick", from);
    EXPECT_EQ(strict, hestergrove.substr(from, to - from));
}

// Strings of 0 to 64 characters, binary digits with foreign characters
// mixed in at some rate; each reading held to the test's own working.
TEST(RecordConversion, ExplainsEveryDigitAndTheStrictStopOfGeneratedStrings)
{
    std::mt19937 rng(23);
    for (int n = 0; n < 3000; n++) {
        const std::uint32_t length = random_below(rng, 65);
        std::string text = random_digits(rng, length);
        const std::uint32_t foreign = random_below(rng, 4) == 0 ? random_below(rng, 3) : 0;
        for (std::uint32_t f = 0; f < foreign && length > 0; f++)
            text[random_below(rng, length)] = random_foreign(rng);
        SCOPED_TRACE("'" + text + "'");
        const ConversionRun run = record_conversion(text);
        EXPECT_EQ(run.lenient, oracle_lenient(text));
        EXPECT_EQ(run.strict, oracle_strict(text));
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(conversion_footer(run),
                  (std::vector<std::string>{
                      "lenient (Wendlecrest): " + std::to_string(oracle_lenient(text)),
                      "strict (Hestergrove): " + std::to_string(oracle_strict(text))}));
        // The caption quotes the string as the calls' lines show it.
        const std::string &call = run.calls.front().text;
        const std::string argument =
            call.substr(call.find('(') + 1, call.size() - call.find('(') - 2);
        EXPECT_EQ(conversion_caption(run).rfind("decimal_convert of " + argument, 0), 0u);

        ASSERT_EQ(run.digits.size(), text.size());
        std::uint64_t sum = 0;
        for (std::size_t bit = 0; bit < text.size(); bit++) {
            const DigitStep &d = run.digits[bit];
            const std::size_t position = text.size() - 1 - bit;
            const std::uint64_t adds = text[position] == '1' && bit < 32 ? 1ULL << bit : 0;
            sum += adds;
            EXPECT_EQ(d.position, position);
            EXPECT_EQ(d.character, text[position]);
            EXPECT_EQ(d.bit, bit);
            EXPECT_EQ(d.contribution, adds);
            EXPECT_EQ(static_cast<std::uint32_t>(d.value), sum);
            // The footer's lines are the note's words for the bit and the value.
            const std::vector<std::string> footer = digit_footer(d);
            ASSERT_EQ(footer.size(), 2u);
            EXPECT_EQ(footer[0].rfind("bit " + std::to_string(bit) + ": ", 0), 0u);
            EXPECT_NE(digit_note(d).find(", " + footer[0] + ", value "), std::string::npos);
            EXPECT_EQ(footer[1], "value so far: " + std::to_string(static_cast<std::int32_t>(sum)));
        }

        const std::size_t last_foreign = text.find_last_not_of("01");
        if (text.size() > 32) {
            EXPECT_EQ(run.stop, StrictStop::too_long);
        } else if (last_foreign != std::string::npos) {
            EXPECT_EQ(run.stop, StrictStop::foreign);
            EXPECT_EQ(run.stop_position, last_foreign);
        } else {
            EXPECT_EQ(run.stop, StrictStop::none);
        }
    }
}

// 32 ones give -1 as a value; 33 digits are refused on their length, and
// the trace says so before any digit.
TEST(RecordConversion, TellsAValueOfMinusOneFromARefusal)
{
    const ConversionRun ones = record_conversion(std::string(32, '1'));
    EXPECT_EQ(ones.strict, -1);
    EXPECT_EQ(ones.stop, StrictStop::none);
    EXPECT_EQ(strict_stop_note(ones), "");

    const std::vector<ConversionRun> long_one{record_conversion("1" + std::string(32, '0'))};
    EXPECT_EQ(long_one[0].stop, StrictStop::too_long);
    const std::string trace = conversion_trace(long_one, CallDetail::none);
    EXPECT_LT(trace.find("on its length"), trace.find("position 32"));
}

} // namespace
