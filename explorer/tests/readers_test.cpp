// The readers: one table of bad inputs per reader, each with the message it
// must give, and the good inputs that sit right at their limits.
#include "readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// One row of a table. The name becomes the end of the generated test's name, so within a table it
// must be unique and hold only letters, digits and underscores. The text is a std::string because
// some inputs carry a NUL byte, which a C string would end at.
struct BadInput {
    const char *name;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which it cannot follow
    std::string text;
    // cppcheck-suppress unusedStructMember ; read through GetParam(), which it cannot follow
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadInput. It prints the name alone, which keeps an input of more than a megabyte or with
// unprintable bytes out of the failure output.
void PrintTo(const BadInput &c, std::ostream *os)
{
    *os << c.name;
}

// Nothing is put between the copies, so the row must bring its own blank or newline: "7 " repeated
// stays on one line, "1\n" repeated makes a line each time. Zero times gives an empty string.
std::string repeated(const std::string &row, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; i++)
        out += row;
    return out;
}

// A row of n weights "0 0 ... 0".
std::string zeros(std::size_t n)
{
    std::string row;
    // The first weight has no blank before it, so weight k, counted from 1, stands at column 2k -
    // 1. The 27th is at column 53, the place the too_many_nodes case expects.
    for (std::size_t i = 0; i < n; i++)
        row += i == 0 ? "0" : " 0";
    return row + "\n";
}

// Passed as the last argument of each INSTANTIATE_TEST_SUITE_P, so a failing case is reported, and
// can be filtered, by its name instead of its index in the table.
std::string bad_input_name(const testing::TestParamInfo<BadInput> &case_info)
{
    return case_info.param.name;
}

// The place a result names in its fields is the one its message starts with.
void expect_place(const ReadResult &result)
{
    const std::string prefix = result.line == 0
                                   ? std::string()
                                   : "line " + std::to_string(result.line) + ", column " +
                                         std::to_string(result.column) + ": ";
    // Checked in both directions: a message that starts with a place needs a nonzero line, and a
    // nonzero line needs such a message.
    EXPECT_EQ(result.error.rfind("line ", 0) == 0, result.line != 0) << result.error;
    // A message shorter than the prefix makes substr return what there is, so the comparison fails
    // without an exception.
    EXPECT_EQ(result.error.substr(0, prefix.size()), prefix);
}

// Empty, but needed: a table is bound to its fixture class, so a separate class for each reader
// keeps one reader's inputs from being run through another.
class BadMatrix : public testing::TestWithParam<BadInput>
{
};

TEST_P(BadMatrix, GetsItsMessageAndLeavesTheMatrixAlone)
{
    Matrix matrix;
    // A marker to recognise afterwards. Many of the inputs fail only after good weights have been
    // read, so a reader that filled the matrix as it went would change the count or leave weights
    // behind.
    matrix.count = 7;
    const ReadResult result = read_matrix(GetParam().text, matrix);
    EXPECT_EQ(result.error, GetParam().message);
    expect_place(result);
    EXPECT_EQ(matrix.count, 7u);
    EXPECT_TRUE(matrix.weights.empty());
}

// Columns count bytes from 1, and a missing item is placed just past the last byte: "-1 0" has
// four bytes, so ragged_short gives column 5. The NUL case passes its length, 8, or the string
// would stop at the NUL. In typeset_minus the literal is split before the 1, which would otherwise
// be read as a further hex digit of \x92. 21474836470 would wrap to -10 in 32 bits, so
// ten_times_the_range catches a range check made after the overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, BadMatrix,
    testing::Values(
        BadInput{"empty", "",
                 "line 1, column 1: expected a weight matrix (rows of integers), found the end of "
                 "the input"},
        BadInput{"only_comments", "# nothing\n\n",
                 "line 3, column 1: expected a weight matrix (rows of integers), found the end of "
                 "the input"},
        BadInput{"ragged_short", "0 4 1\n-1 0\n-1 2 0\n",
                 "line 2, column 5: row 2 ends after 2 weights: expected 3 weights like row 1 "
                 "(line 1)"},
        BadInput{"ragged_long", "0 4\n-1 0 7\n",
                 "line 2, column 6: row 2 has more weights than 2: expected 2 weights like row 1 "
                 "(line 1)"},
        BadInput{"ragged_after_one", "0 4\n5\n",
                 "line 2, column 2: row 2 ends after 1 weight: expected 2 weights like row 1 "
                 "(line 1)"},
        BadInput{"one_row_too_many", "0\n0\n",
                 "line 2, column 1: the matrix is complete with 1 row of 1 weight, expected the "
                 "end of the input"},
        BadInput{"rows_missing", "0 4 1\n-1 0 2\n",
                 "line 3, column 1: expected 3 rows (one per node), found 2 before the end of the "
                 "input"},
        BadInput{"rows_missing_no_newline", "0 4 1\n-1 0 1",
                 "line 2, column 7: expected 3 rows (one per node), found 2 before the end of the "
                 "input"},
        BadInput{"row_too_many", "0 1\n1 0\n1 1\n",
                 "line 3, column 1: the matrix is complete with 2 rows of 2 weights, expected the "
                 "end of the input"},
        BadInput{"not_an_integer", "0 4\nx 0\n",
                 "line 2, column 1: expected an integer, found 'x'"},
        BadInput{"trailing_junk", "0 4x\n1 0\n",
                 "line 1, column 3: expected an integer, found '4x'"},
        BadInput{"lone_minus", "0 -\n1 0\n", "line 1, column 3: expected an integer, found '-'"},
        BadInput{"plus_sign", "0 +4\n1 0\n", "line 1, column 3: expected an integer, found '+4'"},
        BadInput{"decimal_point", "0 4.5\n1 0\n",
                 "line 1, column 3: expected an integer, found '4.5'"},
        BadInput{"nul_byte", std::string("0 4\n1 \0\n", 8),
                 "line 2, column 3: expected an integer, found '\\x00'"},
        BadInput{"above_int32", "0 2147483648\n1 0\n",
                 "line 1, column 3: '2147483648' is outside the 32-bit range -2147483648 to "
                 "2147483647"},
        BadInput{"below_int32", "0 -2147483649\n1 0\n",
                 "line 1, column 3: '-2147483649' is outside the 32-bit range -2147483648 to "
                 "2147483647"},
        BadInput{"huge_number", "0 99999999999999999999999999\n1 0\n",
                 "line 1, column 3: '999999999999999999999999...' is outside the 32-bit range "
                 "-2147483648 to 2147483647"},
        BadInput{"ten_times_the_range", "0 21474836470\n1 0\n",
                 "line 1, column 3: '21474836470' is outside the 32-bit range -2147483648 to "
                 "2147483647"},
        BadInput{"ten_times_below", "0 -21474836480\n1 0\n",
                 "line 1, column 3: '-21474836480' is outside the 32-bit range -2147483648 to "
                 "2147483647"},
        BadInput{"hash_inside_a_word", "0 4#2\n1 0\n",
                 "line 1, column 3: expected an integer, found '4#2'"},
        BadInput{"typeset_minus",
                 "0 \xE2\x88\x92"
                 "1\n1 0\n",
                 "line 1, column 3: expected an integer, found '\xE2\x88\x92"
                 "1': type '-' for a "
                 "minus sign"},
        BadInput{"letter_as_typed", "0 \xC3\xA9\n1 0\n",
                 "line 1, column 3: expected an integer, found '\xC3\xA9'"},
        BadInput{"stray_byte", "0 \xE2\x88\n1 0\n",
                 "line 1, column 3: expected an integer, found '\\xE2\\x88'"},
        BadInput{"too_many_nodes", zeros(27),
                 "line 1, column 53: a row has at most 26 weights (the explorer takes 1 to 26 "
                 "nodes)"},
        BadInput{"too_long", std::string(max_input_bytes + 1, ' '),
                 "the input has more than 1048576 bytes"}),
    bad_input_name);

// Each reader takes exactly max_input_bytes, and refuses one byte more.
TEST(Readers, TakeTheirInputCapAndNotOneByteMore)
{
    // The size must be at least the text's own length: the subtraction is unsigned and would wrap
    // to a huge count.
    const auto padded = [](const std::string &text, std::size_t size) {
        return text + std::string(size - text.size(), ' ');
    };
    Matrix matrix;
    std::vector<std::int32_t> values;
    std::vector<std::string> strings;
    const std::string cap = "the input has more than 1048576 bytes";
    // The blanks follow the last newline, so they form a blank third line, which the matrix reader
    // must skip. The same content with one more blank fails on its size alone.
    EXPECT_TRUE(read_matrix(padded("0 1\n1 0\n", max_input_bytes), matrix).ok());
    EXPECT_EQ(read_matrix(padded("0 1\n1 0\n", max_input_bytes + 1), matrix).error, cap);
    EXPECT_TRUE(read_integers(padded("5", max_input_bytes), "key", 9, values).ok());
    EXPECT_EQ(read_integers(padded("5", max_input_bytes + 1), "key", 9, values).error, cap);
    // 999 lines of 64 bytes, newline included, make 63936 bytes. Padding to 64000 adds a last line
    // of 64 blanks, which is string 1000 of 1000 at the full 64 bytes. Strings within those limits
    // cannot fill max_input_bytes, so the accepted input is smaller here than for the other
    // readers.
    const std::string lines = repeated(std::string(63, '1') + "\n", 999);
    EXPECT_TRUE(read_strings(padded(lines, 64000), strings).ok());
    // The padded last line is also far longer than a string may be. Getting the size message shows
    // that the size is checked before the lines are.
    EXPECT_EQ(read_strings(padded(lines, max_input_bytes + 1), strings).error, cap);
}

// A CR ends a line only before a LF; a last line without a LF keeps it.
TEST(Readers, ReadACrAtTheEndOfTheLastLine)
{
    Matrix matrix;
    // For the matrix a leftover CR counts as blank space, so the last weight is still 0. For
    // strings it is content, so below "11\r" keeps its CR while "10" loses the one before its LF.
    ASSERT_TRUE(read_matrix("0 1\r\n1 0\r", matrix).ok());
    EXPECT_EQ(matrix.weights, (std::vector<std::int32_t>{0, 1, 1, 0}));
    std::vector<std::string> strings;
    ASSERT_TRUE(read_strings("10\r\n11\r", strings).ok());
    EXPECT_EQ(strings, (std::vector<std::string>{"10", "11\r"}));
}

TEST(ReadMatrix, TakesTheProgramsFormWithCommentsCrLfAndTheWholeRange)
{
    Matrix matrix;
    // Covers at once a leading blank, a tab between weights, an empty line between rows and a last
    // row without a newline. The weights come out row by row.
    const ReadResult result =
        read_matrix("# a comment\r\n  0\t2147483647\r\n\r\n-2147483648 -1", matrix);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(matrix.count, 2u);
    EXPECT_EQ(matrix.weights, (std::vector<std::int32_t>{0, 2147483647, -2147483648, -1}));
}

// A '#' at the start of a line makes it a comment with or without a blank
// after it; inside a line it is part of a word.
TEST(Readers, TakeAHashAtTheStartOfALineAsAComment)
{
    Matrix matrix;
    // The comment between the two rows must neither count as a row nor end the matrix. The
    // hash_inside_a_word cases in the tables hold the other half of the rule.
    const ReadResult read = read_matrix("#note\n0 1\n  #2 weights\n1 0\n#\n", matrix);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(matrix.weights, (std::vector<std::int32_t>{0, 1, 1, 0}));
    std::vector<std::int32_t> keys;
    const ReadResult keys_read = read_integers("#note\n5 6\n#7\n", "key", max_items, keys);
    ASSERT_TRUE(keys_read.ok()) << keys_read.error;
    EXPECT_EQ(keys, (std::vector<std::int32_t>{5, 6}));
}

TEST(ReadMatrix, TakesTwentySixNodes)
{
    Matrix matrix;
    // The largest matrix accepted; too_many_nodes goes one weight further.
    ASSERT_TRUE(read_matrix(repeated(zeros(26), 26), matrix).ok());
    EXPECT_EQ(matrix.count, 26u);
    EXPECT_EQ(matrix.weights.size(), 26u * 26u);
}

TEST(ReadSource, NamesTheNodesOfTheGraph)
{
    // 9 is no node of a five-node graph, so the 4 below can only come from the read.
    std::uint32_t source = 9;
    EXPECT_TRUE(read_source("4", 5, source).ok());
    EXPECT_EQ(source, 4u);
    // 5 is the node count itself, one past the last node. 4294967296 is 2^32 and would become node
    // 0 if it were cut to 32 bits. Every refusal gives the same message with the argument quoted.
    for (const char *bad : {"5", "-1", "x", "", "1.0", "4294967296"})
        EXPECT_EQ(read_source(bad, 5, source).error,
                  "source: expected a node number from 0 to 4, found " + quoted(bad))
            << bad;
    // Still the value of the one good read, after all the refusals.
    EXPECT_EQ(source, 4u);
}

class BadKeys : public testing::TestWithParam<BadInput>
{
};

TEST_P(BadKeys, GetsItsMessage)
{
    // The key already there must survive each failure. In "50 60\n70 sixty\n" three good keys come
    // before the bad word, so this also fails a reader that appends as it reads.
    std::vector<std::int32_t> keys{1};
    const ReadResult result = read_integers(GetParam().text, "key", max_items, keys);
    EXPECT_EQ(result.error, GetParam().message);
    expect_place(result);
    EXPECT_EQ(keys, std::vector<std::int32_t>{1});
}

// A quoted word is cut after 24 bytes. With 23 ones the cut falls inside the two-byte character,
// whose first byte is shown as \xC3 before the dots; with 22 ones the word is exactly 24 bytes and
// shown whole. In too_many each "7 " takes two columns, so key 1001 starts at column 2001.
INSTANTIATE_TEST_SUITE_P(
    Table, BadKeys,
    testing::Values(
        BadInput{"empty", "",
                 "line 1, column 1: expected at least one key, found the end of the input"},
        BadInput{"blank_lines", "\n \n",
                 "line 3, column 1: expected at least one key, found the end of the input"},
        BadInput{"not_an_integer", "50 60\n70 sixty\n",
                 "line 2, column 4: expected an integer, found 'sixty'"},
        BadInput{"above_int32", "4294967296",
                 "line 1, column 1: '4294967296' is outside the 32-bit range -2147483648 to "
                 "2147483647"},
        BadInput{"comment_after_keys", "50 # sixty\n",
                 "line 1, column 4: expected an integer, found '#'"},
        BadInput{"hash_inside_a_word", "# skipped\n5#3\n",
                 "line 2, column 1: expected an integer, found '5#3'"},
        BadInput{"utf8_cut_by_the_limit", std::string(23, '1') + "\xC3\xA9",
                 "line 1, column 1: expected an integer, found '" + std::string(23, '1') +
                     "\\xC3...'"},
        BadInput{"utf8_whole_at_the_limit", std::string(22, '1') + "\xC3\xA9",
                 "line 1, column 1: expected an integer, found '" + std::string(22, '1') +
                     "\xC3\xA9'"},
        BadInput{"too_many", repeated("7 ", 1001), "line 1, column 2001: more than 1000 keys"}),
    bad_input_name);

TEST(ReadIntegers, TakesTheirLimitAndBothEndsOfTheRange)
{
    std::vector<std::int32_t> values;
    ASSERT_TRUE(read_integers(repeated("7 ", 1000), "key", max_items, values).ok());
    EXPECT_EQ(values.size(), 1000u);
    // Reads into the vector that still holds 1000 values. The size of 2048 below shows that a good
    // read replaces the contents and does not add to them.
    ASSERT_TRUE(
        read_integers(repeated("-2147483648 2147483647\n", 1024), "integer", 2048, values).ok());
    ASSERT_EQ(values.size(), 2048u);
    EXPECT_EQ(values.front(), -2147483648);
    EXPECT_EQ(values.back(), 2147483647);
    // The place is that of the first value over the limit, here the third. The noun follows the
    // limit: "2 integers", but "1 key" in the next check.
    EXPECT_EQ(read_integers("1 2\n3", "integer", 2, values).error,
              "line 2, column 1: more than 2 integers");
    EXPECT_EQ(read_integers("1 2", "key", 1, values).error, "line 1, column 3: more than 1 key");
}

TEST(ReadIntegerArguments, NamesTheArgument)
{
    std::vector<std::int32_t> values;
    // Arguments are counted from 1, and "0x3" is refused as a whole, not read as the 0 it starts
    // with. With no arguments there is none to number, so the next message has no place.
    EXPECT_EQ(read_integer_arguments({"1", "2", "0x3"}, "integer", 9, values).error,
              "argument 3: expected an integer, found '0x3'");
    EXPECT_EQ(read_integer_arguments({}, "key", 9, values).error,
              "expected at least one key argument");
    EXPECT_EQ(
        read_integer_arguments(std::vector<std::string>(1001, "1"), "key", 1000, values).error,
        "argument 1001: more than 1000 keys");
    ASSERT_TRUE(read_integer_arguments({"-5", "0"}, "integer", 9, values).ok());
    EXPECT_EQ(values, (std::vector<std::int32_t>{-5, 0}));
}

TEST(ReadWord, TakesOneWordAndNamesWhereAnyOtherIs)
{
    const struct {
        const char *text;
        const char *error; // "" for the word read
        std::size_t line, column;
    } cases[] = {
        {"Ketterby", "", 1, 1},
        {"\n# the walk\n  Ketterby \r\n\n", "", 3, 3},
        {"", "line 1, column 1: expected a name, found the end of the input", 1, 1},
        {" \n\t\n", "line 3, column 1: expected a name, found the end of the input", 3, 1},
        {"Ketterby\n  Fallowick",
         "line 2, column 3: expected nothing after a name, found 'Fallowick'", 2, 3},
        {"a b", "line 1, column 3: expected nothing after a name, found 'b'", 1, 3},
    };
    for (const auto &c : cases) {
        Word word;
        const ReadResult read = read_word(c.text, "a name", word);
        EXPECT_EQ(read.error, c.error) << c.text;
        if (read.ok()) {
            EXPECT_EQ(word.text, "Ketterby");
        }
        // Word and result each carry a place, and only the one that fits the outcome is compared.
        EXPECT_EQ(read.ok() ? word.line : read.line, c.line) << c.text;
        EXPECT_EQ(read.ok() ? word.column : read.column, c.column) << c.text;
    }
}

class BadStrings : public testing::TestWithParam<BadInput>
{
};

TEST_P(BadStrings, GetsItsMessage)
{
    std::vector<std::string> strings{"kept"};
    const ReadResult result = read_strings(GetParam().text, strings);
    EXPECT_EQ(result.error, GetParam().message);
    expect_place(result);
    EXPECT_EQ(strings, std::vector<std::string>{"kept"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadStrings,
    testing::Values(
        BadInput{"empty", "",
                 "line 1, column 1: expected at least one string, found an empty input"},
        BadInput{"nul_byte",
                 std::string("1101\n10\0"
                             "1\n",
                             10),
                 "line 2, column 3: expected a byte other than NUL (the conversions take C "
                 "strings)"},
        BadInput{"too_long", "1\n" + std::string(65, '1') + "\n",
                 "line 2, column 65: a string has at most 64 bytes"},
        BadInput{"too_many", repeated("1\n", 1001), "line 1001, column 1: more than 1000 strings"},
        BadInput{"too_many_without_last_newline", repeated("1\n", 1000) + "1",
                 "line 1001, column 1: more than 1000 strings"}),
    bad_input_name);

TEST(ReadStrings, TakesEveryLineAsItIsAndAnyByteButNul)
{
    std::vector<std::string> strings;
    const std::string long_one(64, '\xFF');
    // Unlike in the number readers, an empty line is a string of its own and leading blanks are
    // kept. The last string is at the 64-byte limit, made of bytes that are not valid UTF-8, and
    // has no newline after it.
    ASSERT_TRUE(read_strings("1101\r\n\n 3 1#\x01\n" + long_one, strings).ok());
    EXPECT_EQ(strings, (std::vector<std::string>{"1101", "", " 3 1#\x01", long_one}));
    // The newline after string 1000 does not begin another, empty one, which would go over the
    // limit.
    ASSERT_TRUE(read_strings(repeated("1\n", 1000), strings).ok());
    EXPECT_EQ(strings.size(), 1000u);
}

TEST(ReadStringArguments, NamesTheArgumentAndTheByte)
{
    std::vector<std::string> strings;
    // The byte named is the first one over the limit, not the argument's length of 70.
    EXPECT_EQ(read_string_arguments({"1", std::string(70, '0')}, strings).error,
              "argument 2, byte 65: a string has at most 64 bytes");
    EXPECT_EQ(read_string_arguments({}, strings).error, "expected at least one string argument");
    // An empty argument is a valid string, while an empty list of arguments is an error.
    ASSERT_TRUE(read_string_arguments({"", "3101"}, strings).ok());
    EXPECT_EQ(strings, (std::vector<std::string>{"", "3101"}));
}

// A call's string argument is a C literal: its own quote and the backslash
// escaped, the single quote and whole UTF-8 characters as they are.
TEST(Literal, EscapesItsQuoteAndBackslash)
{
    // Escapes are written as \x and two uppercase hex digits, for the quote and backslash as well
    // as for the control byte. The two bytes of the last character pass through unchanged.
    EXPECT_EQ(literal("a\"b'c\\\x01\xC3\xA9"), "\"a\\x22b'c\\x5C\\x01\xC3\xA9\"");
    EXPECT_EQ(literal(""), "\"\"");
}

} // namespace
