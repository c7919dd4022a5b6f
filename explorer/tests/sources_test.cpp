// The code the explorer shows: every embedded file is its source file as it
// stands now, byte for byte, and every function the explorer finds in it is
// the text of that function, found here by matching braces.
#include "avl.h"
#include "binary_convert.h"
#include "decimal_convert.h"
#include "graph.h"
#include "shortest_paths.h"
#include "sources.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> file_lines(const std::string &path)
{
    std::istringstream in(read_file(std::string(SOURCE_ROOT) + "/" + path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(Sources, AreTheFilesAsTheyStand)
{
    ASSERT_GE(program_source_count, 7u);
    for (std::size_t i = 0; i < program_source_count; i++) {
        const SourceFile &file = program_sources[i];
        EXPECT_EQ(std::string(file.text, file.size),
                  read_file(std::string(SOURCE_ROOT) + "/" + file.path))
            << file.path;
    }
}

// From a function's first line, the lines up to the brace that closes the
// first one opened.
std::size_t closing_line(const std::vector<std::string> &lines, std::size_t first)
{
    int depth = 0;
    bool opened = false;
    for (std::size_t i = first; i < lines.size(); i++)
        for (const char c : lines[i]) {
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
            opened = opened || c == '{';
            if (opened && depth == 0)
                return i;
        }
    return lines.size();
}

TEST(Sources, FunctionsAreTheirWholeDefinitions)
{
    const std::vector<SourceFunction> functions = source_functions();
    std::set<std::string> names;
    for (const SourceFunction &fn : functions) {
        SCOPED_TRACE(fn.path + ": " + fn.name);
        const std::vector<std::string> lines = file_lines(fn.path);
        ASSERT_GE(fn.first, 1u);
        ASSERT_LE(fn.last, lines.size());
        EXPECT_NE(lines[fn.first - 1].find(fn.name + "("), std::string::npos);
        EXPECT_EQ(closing_line(lines, fn.first - 1) + 1, fn.last);
        names.insert(fn.path + " " + fn.name);
    }
    for (const char *expected :
         {"shared/graph.cpp update_distance", "shared/graph.cpp get_shortest_path",
          "shared/graph.cpp print_distance", "Marrowfen/src/Marrowfen.cpp dijkstra",
          "Quillstep/src/Quillstep.cpp print_path", "Brindlecot/src/Brindlecot.cpp insert_node",
          "Brindlecot/src/Brindlecot.cpp double_rotate_left",
          "Wendlecrest/src/Wendlecrest.cpp decimal_convert",
          "Hestergrove/src/Hestergrove.cpp decimal_convert",
          "Pellimore/src/Pellimore.cpp binary_convert"})
        EXPECT_EQ(names.count(expected), 1u) << expected;
}

// Every call a step names is of a function the page can show, and its
// driver, where it has one, holds a call of it.
TEST(Sources, HoldEveryFunctionAStepCalls)
{
    std::vector<Call> calls;
    const std::size_t size = std::size_t{builtin_count} * builtin_count;
    for (const std::int32_t weight : {4, -2147483647}) {
        std::vector<std::int32_t> weights(builtin_weights, builtin_weights + size);
        weights[1] = weight;
        const DijkstraRun run = record_dijkstra({builtin_count, weights}, 0);
        for (const DijkstraStep &step : run.steps)
            calls.insert(calls.end(), step.calls.begin(), step.calls.end());
        calls.insert(calls.end(), run.end_calls.begin(), run.end_calls.end());
    }
    for (const AvlStep &step : record_avl({50, 60, 70, 90, 80, 80, 75, 73, 72, 78, 10, 5}).steps)
        calls.insert(calls.end(), step.calls.begin(), step.calls.end());
    const ConversionRun conversion = record_conversion("3101");
    calls.insert(calls.end(), conversion.calls.begin(), conversion.calls.end());
    for (const DigitStep &digit : conversion.digits)
        calls.push_back(digit.call);
    const BinaryRun binary = record_binary(6);
    calls.insert(calls.end(), binary.calls.begin(), binary.calls.end());

    const std::vector<SourceFunction> functions = source_functions();
    const auto find = [&](const FunctionPlace &place) -> const SourceFunction * {
        for (const SourceFunction &fn : functions)
            if (fn.name == place.name && fn.path == place.path)
                return &fn;
        return nullptr;
    };
    std::set<std::string> names;
    for (const Call &call : calls) {
        SCOPED_TRACE(call.text);
        names.insert(call.function.name);
        EXPECT_NE(find(call.function), nullptr) << call.function.path;
        EXPECT_EQ(call.text.rfind(std::string(call.function.name) + "(", 0), 0u);
        if (call.driver.name[0] == '\0')
            continue;
        const SourceFunction *driver = find(call.driver);
        ASSERT_NE(driver, nullptr) << call.driver.path << " " << call.driver.name;
        const std::vector<std::string> lines = file_lines(driver->path);
        bool called = false;
        for (std::size_t i = driver->first; i < driver->last; i++)
            called =
                called || lines[i].find(std::string(call.function.name) + "(") != std::string::npos;
        EXPECT_TRUE(called) << call.driver.name << " does not call " << call.function.name;
        // The line the call names is one of those, in the driver's body.
        const std::size_t line = driver_line(call);
        ASSERT_GT(line, driver->first);
        ASSERT_LE(line, driver->last);
        EXPECT_NE(lines[line - 1].find(std::string(call.function.name) + "("), std::string::npos)
            << line;
        EXPECT_NE(json_call(call).find("\"line\":" + std::to_string(line) + "}"),
                  std::string::npos);
    }
    for (const char *expected : {"update_distance", "get_shortest_path", "init_distance_map",
                                 "single_rotate_left", "double_rotate_right", "binary_convert"})
        EXPECT_EQ(names.count(expected), 1u) << expected;
}

// The lines of path's function that starts with head, as the test reads
// the file: its first line and the lines of its body that hold text, from 1.
std::vector<std::size_t> lines_holding(const std::string &path, const std::string &head,
                                       const std::string &text, std::size_t &first)
{
    const std::vector<std::string> lines = file_lines(path);
    std::vector<std::size_t> found;
    first = 0;
    for (std::size_t i = 0; i < lines.size() && first == 0; i++)
        if (lines[i].rfind(head, 0) == 0)
            first = i + 1;
    if (first == 0)
        return found;
    const std::size_t last = closing_line(lines, first - 1);
    for (std::size_t i = first; i <= last && i < lines.size(); i++)
        if (lines[i].find(text) != std::string::npos)
            found.push_back(i + 1);
    return found;
}

// Quillstep's driver prints the distances in two places, before its loop
// for the seed and inside it for each visit: each step's call names its
// own. A function the driver calls in one place is on that line, and a
// call the driver makes in more places has no line of its own.
TEST(Sources, NameTheLineOfTheDriverThatMadeEachCall)
{
    const std::string quillstep = "Quillstep/src/Quillstep.cpp";
    std::size_t first = 0;
    const std::vector<std::size_t> prints =
        lines_holding(quillstep, "std::uint32_t *dijkstra(", "print_distance(", first);
    const std::vector<std::size_t> loop =
        lines_holding(quillstep, "std::uint32_t *dijkstra(", "while (", first);
    ASSERT_EQ(prints.size(), 2u);
    ASSERT_EQ(loop.size(), 1u);
    ASSERT_LT(prints[0], loop[0]);
    ASSERT_GT(prints[1], loop[0]);

    const std::size_t size = std::size_t{builtin_count} * builtin_count;
    const DijkstraRun run = record_dijkstra(
        {builtin_count, std::vector<std::int32_t>(builtin_weights, builtin_weights + size)}, 0);
    for (const DijkstraStep &step : run.steps) {
        const Call &print = step.calls.back();
        ASSERT_EQ(print.function.name, std::string("print_distance"));
        EXPECT_EQ(driver_line(print), step.kind == DijkstraStepKind::seed ? prints[0] : prints[1])
            << dijkstra_step_note(step);
    }
    EXPECT_EQ(call_site_line("dijkstra", quillstep, "print_distance", 0), 0u);
    EXPECT_EQ(call_site_line("dijkstra", quillstep, "print_distance", 3), 0u);

    const std::vector<std::size_t> made = lines_holding(
        "Brindlecot/src/Brindlecot.cpp", "avl_node *insert_node(", "make_node(", first);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(call_site_line("insert_node", "Brindlecot/src/Brindlecot.cpp", "make_node", 0),
              made[0]);
    // Not a call: a longer name that ends in the name.
    EXPECT_EQ(call_site_line("insert_node", "Brindlecot/src/Brindlecot.cpp", "node", 0), 0u);
}

} // namespace
