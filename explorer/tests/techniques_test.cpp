// The table of techniques: each command runs its own built-in data, in the
// trace and as JSON, and names itself in the JSON; a command the table does
// not hold gets the list of those it does.
#include "explore.h"
#include "techniques.h"

#include <gtest/gtest.h>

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

} // namespace
