// One call of a program's function as a step shows it: the function, where
// its source is, the call with this step's arguments, what it gave, and the
// function whose body makes the call (the driver), so the page can show the
// code that ran and mark the call's place in it.
#ifndef EXPLORER_CALLS_H
#define EXPLORER_CALLS_H

#include "line_trace.h"

#include <cstddef>
#include <string>
#include <vector>

// Where a function's source is: its name and its file from the project root.
struct FunctionPlace {
    const char *name = "";
    const char *path = "";
};

// How much of the calls behind each block the terminal's trace shows.
enum class CallDetail { none, calls, lines };

struct Call {
    FunctionPlace function;
    std::string text;     // as "update_distance(distances, visited, 2, edge 2 → 1, weight 2)"
    std::string result;   // what it returned or did, in words; empty for nothing to say
    FunctionPlace driver; // name "" when the explorer itself makes the call
    // Which of the driver's calls of the function this is, from 1 in the
    // order of its lines; 0 for the only one it makes.
    std::size_t site = 0;
    TracedLines lines{}; // the programs' lines that ran during the call
};

// The line of call's place in its driver's file, from 1; 0 without a driver
// or when the driver's source has no such call.
std::size_t driver_line(const Call &call);

// {"name","path","text","result","driver":{"name","path","line"}|null,"lines"},
// result null when empty, line null when driver_line gives 0, lines as
// json_lines writes them.
std::string json_call(const Call &call);

std::string json_calls(const std::vector<Call> &calls);

// The calls as trace lines, "#   call -> result" each, for explore --calls;
// with lines, each call's lines folded under it.
std::string call_lines(const std::vector<Call> &calls, bool lines = false);

#endif
