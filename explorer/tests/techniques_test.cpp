// The table of techniques: each command runs its own built-in data, in the
// trace and as JSON, and names itself in the JSON; a command the table does
// not hold gets the list of those it does. Every program walked whole
// prints its expected file, each byte by the line that printed it.
#include "explore.h"
#include "techniques.h"
#include "test_io.h"
#include "whole_programs.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace
{

TEST(Techniques, EachRunsItsBuiltinData)
{
    for (std::size_t i = 0; i < technique_count; i++) {
        const std::string command = techniques[i].command;
        SCOPED_TRACE(command);
        Request request;
        request.command = command;
        request.text = builtin_input(command);
        ASSERT_FALSE(request.text.empty());
        const Outcome trace = explore(request);
        EXPECT_EQ(trace.status, 0) << trace.error;
        EXPECT_FALSE(trace.output.empty());
        request.json = true;
        const Outcome json = explore(request);
        EXPECT_EQ(json.status, 0) << json.error;
        EXPECT_EQ(json.output.rfind("{\"ok\":true,\"command\":\"" + command + "\"", 0), 0u);
        request.json = false;
        request.mermaid = true;
        EXPECT_EQ(explore(request).status, techniques[i].pictures ? 0 : 2);
    }
}

TEST(Techniques, AnUnknownCommandNamesEveryOne)
{
    Request request;
    request.command = "prim";
    const Outcome outcome = explore(request);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.error,
              "unknown command 'prim': expected dijkstra, avl, convert, binary or program");
    EXPECT_EQ(builtin_input("prim"), "");
}

TEST(WholePrograms, EachPrintsItsExpectedFileLineByLine)
{
    std::istringstream names(walkable_programs());
    std::string name;
    int programs = 0;
    while (std::getline(names >> std::ws, name, ',')) {
        SCOPED_TRACE(name);
        programs++;
        const char *found = nullptr;
        ASSERT_TRUE(read_program(name, true, found).ok());
        const ProgramRun run = record_program(found);
        EXPECT_EQ(run.status, 0);
        // Hestergrove's expected file writes each cycle count as <count>.
        const std::regex count("(The time tick counter : )[0-9]+");
        EXPECT_EQ(std::regex_replace(run.output, count, "$1<count>"),
                  read_file(std::string(SOURCE_ROOT) + "/" + name + "/expected/" + name + ".txt"));
        if (!line_traces_built())
            continue;
        std::string printed;
        for (const LineWrite &write : run.call.lines.writes)
            if (write.slot == "output")
                printed += write.value;
        EXPECT_EQ(printed, run.output);
        EXPECT_FALSE(run.call.lines.order.empty());
    }
    EXPECT_EQ(programs, 9); // all nine programs walk
}

} // namespace
