// explore's arguments: every option in every position, with and without
// its value, against what the request must hold or the message it must
// give. Runs under the sanitizers with the other unit tests.
#include "command_line.h"
#include "readers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Checks parse_command_line against a table of argument lists, then read_input and explore on an
// input past the size limit. The helpers help, error and request each build one kind of row, and
// the parameterised test runs once per row, comparing the request only when neither help nor a
// message is expected. The last test stands apart from the table: it writes a temporary file,
// reads it back, expects explore to refuse it, and tries the read again once the file is gone.
struct ArgumentCase {
    const char *name;
    // Starts at the command; the program's own name is not included.
    std::vector<std::string> args;
    // What the parse must give: the help, a message, or this request.
    bool help;
    // Empty means that no message is expected.
    std::string error; // the message's first line
    std::string command;
    // Also decides the expected from_arguments, which must be true exactly when this list is not
    // empty.
    std::vector<std::string> items;
    std::string file;
    // Kept as text, because the parser must hand on what was typed, "-1" included; "0" is expected
    // when no --source is given.
    std::string source;
    bool mermaid;
    bool json;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const ArgumentCase &c, std::ostream *os)
{
    *os << c.name;
}

// The result becomes part of the test's name, so row names must be unique and hold only letters,
// digits and underscores.
std::string case_name(const testing::TestParamInfo<ArgumentCase> &info)
{
    return info.param.name;
}

// The fields after the help flag are fillers, apart from the empty message: the test returns
// before it compares the request.
ArgumentCase help(const char *name, std::vector<std::string> args)
{
    return {name, std::move(args), true, "", "", {}, "", "0", false, false};
}

// The message must not be empty, or the test would take the row for a request and compare the
// fillers.
ArgumentCase error(const char *name, std::vector<std::string> args, std::string message)
{
    return {name, std::move(args), false, std::move(message), "", {}, "", "0", false, false};
}

ArgumentCase request(const char *name, std::vector<std::string> args, std::string command,
                     std::vector<std::string> items, std::string file, std::string source,
                     bool mermaid, bool json)
{
    return {name,
            std::move(args),
            false,
            "",
            std::move(command),
            std::move(items),
            std::move(file),
            std::move(source),
            mermaid,
            json};
}

class Arguments : public testing::TestWithParam<ArgumentCase>
{
};

TEST_P(Arguments, GiveTheirRequestOrMessage)
{
    const ArgumentCase &c = GetParam();
    const CommandLine line = parse_command_line(c.args);
    EXPECT_EQ(line.help, c.help);
    // Only the first line counts, so text after it can change freely. Without a newline, find
    // gives npos and substr keeps the whole message.
    EXPECT_EQ(line.error.substr(0, line.error.find('\n')), c.error);
    if (c.help || !c.error.empty())
        return;
    EXPECT_EQ(line.request.command, c.command);
    EXPECT_EQ(line.request.arguments, c.items);
    // A matrix file's name is not an item: "avl 3 1" expects true, "dijkstra g.txt" false.
    EXPECT_EQ(line.request.from_arguments, !c.items.empty());
    EXPECT_EQ(line.file, c.file);
    EXPECT_EQ(line.request.source, c.source);
    EXPECT_EQ(line.request.mermaid, c.mermaid);
    EXPECT_EQ(line.request.json, c.json);
    // The row has no field for --calls, so the expected value comes from its name. Renaming
    // calls_between, or adding another row with --calls, means changing this line too. The
    // std::string makes this a comparison of text, not of pointers.
    EXPECT_EQ(line.request.calls, c.name == std::string("calls_between"));
}

const char *const usage_line = "unknown option '--bogus'";

// The rows fix the precedence between options. --help wins even after a mistake such as --bogus,
// while -h asks for help only as the first argument and is an item later on. After "--" everything
// is an item, even --help or --json. For dijkstra a bare word is the matrix file, so two of them,
// or one beside --file, are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    testing::Values(
        error("nothing", {}, "expected a command"), help("h_first", {"-h"}),
        help("help_first", {"--help"}), help("help_after_command", {"avl", "--help"}),
        help("help_after_items", {"avl", "1", "2", "--help"}),
        help("help_after_a_mistake", {"avl", "--bogus", "--help"}),
        help("help_after_a_value", {"dijkstra", "--source", "2", "--help"}),
        request("help_after_dashes_is_an_item", {"convert", "--", "--help"}, "convert", {"--help"},
                "", "0", false, false),
        request("h_later_is_an_item", {"convert", "-h"}, "convert", {"-h"}, "", "0", false, false),
        error("unknown_option", {"avl", "--bogus"}, usage_line),
        request("items", {"avl", "3", "1"}, "avl", {"3", "1"}, "", "0", false, false),
        request("json_first", {"avl", "--json", "3"}, "avl", {"3"}, "", "0", false, true),
        request("json_last", {"avl", "3", "--json"}, "avl", {"3"}, "", "0", false, true),
        request("calls_between", {"binary", "3", "--calls", "4"}, "binary", {"3", "4"}, "", "0",
                false, false),
        request("mermaid_between", {"avl", "3", "--mermaid", "4"}, "avl", {"3", "4"}, "", "0", true,
                false),
        request("negative_items", {"binary", "-5", "-"}, "binary", {"-5", "-"}, "", "0", false,
                false),
        request("file_first", {"avl", "--file", "k.txt", "--json"}, "avl", {}, "k.txt", "0", false,
                true),
        request("file_last", {"avl", "--json", "--file", "k.txt"}, "avl", {}, "k.txt", "0", false,
                true),
        error("file_without_value", {"avl", "--file"}, "--file: expected a value after it"),
        error("file_and_items", {"avl", "--file", "k.txt", "5"},
              "give the items as arguments or --file, not both"),
        error("items_and_file", {"avl", "5", "--file", "k.txt"},
              "give the items as arguments or --file, not both"),
        request("source_first", {"dijkstra", "--source", "3", "g.txt"}, "dijkstra", {}, "g.txt",
                "3", false, false),
        request("source_last", {"dijkstra", "g.txt", "--source", "3"}, "dijkstra", {}, "g.txt", "3",
                false, false),
        request("source_value_kept_as_typed", {"dijkstra", "--source", "-1"}, "dijkstra", {}, "",
                "-1", false, false),
        error("source_without_value", {"dijkstra", "g.txt", "--source"},
              "--source: expected a value after it"),
        request("dijkstra_from_standard_input", {"dijkstra", "--mermaid"}, "dijkstra", {}, "", "0",
                true, false),
        request("dijkstra_dash", {"dijkstra", "-"}, "dijkstra", {}, "-", "0", false, false),
        request("dijkstra_file_option", {"dijkstra", "--file", "g.txt"}, "dijkstra", {}, "g.txt",
                "0", false, false),
        error("dijkstra_two_files", {"dijkstra", "a.txt", "b.txt"},
              "dijkstra reads one matrix file, found 2 names"),
        error("dijkstra_file_twice", {"dijkstra", "a.txt", "--file", "b.txt"},
              "give the matrix file as an argument or --file, not both"),
        request("dashes_then_options_are_items", {"convert", "--", "--json", "--file"}, "convert",
                {"--json", "--file"}, "", "0", false, false)),
    case_name);

// A valid matrix padded past the input limit with comment lines is read in
// full and refused for its size, never cut at the limit into a valid matrix
// and traced.
TEST(ReadInput, HandsTheReadersAnInputPastTheLimit)
{
    std::string padded = "0 1\n1 0\n";
    // Each comment line adds 80 bytes to the 8 of the matrix. With the limit at 1048576, 13107
    // lines reach 1048568, so one more is added and the text ends at 1048648 bytes.
    while (padded.size() <= max_input_bytes)
        padded += "# " + std::string(77, '.') + "\n";
    const std::string path = testing::TempDir() + "explorer_padded.matrix";
    // Binary mode keeps each newline a single byte, so the file's size is that of padded on every
    // platform.
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(padded.data(), 1, padded.size(), file), padded.size());
    ASSERT_EQ(std::fclose(file), 0);

    Request padded_request;
    padded_request.command = "dijkstra";
    std::string message;
    ASSERT_TRUE(read_input(path, padded_request.text, message)) << message;
    // Removed before the checks below, so a failed one leaves no file behind; the last read also
    // relies on its absence.
    std::remove(path.c_str());
    EXPECT_GT(padded_request.text.size(), max_input_bytes);
    // Compares with a prefix of the same length, so the read may stop short of the file's end,
    // provided it has passed the limit and altered nothing.
    EXPECT_EQ(padded_request.text, padded.substr(0, padded_request.text.size()));
    const Outcome outcome = explore(padded_request);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.error, "the input has more than 1048576 bytes");
    EXPECT_EQ(outcome.output, "");

    padded_request.text.clear();
    EXPECT_FALSE(read_input(path, padded_request.text, message));
    // Only the start of the message is checked, since the reason after the colon may differ
    // between systems.
    EXPECT_EQ(message.rfind("cannot open " + path + ": ", 0), 0u) << message;
}

} // namespace
