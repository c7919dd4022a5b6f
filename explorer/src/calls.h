// One call of a program's function as a step shows it: the function, where
// its source is, the call with this step's arguments, what it gave, and the
// function whose body makes the call (the driver), so the page can show the
// code that ran and mark the call's place in it.
#ifndef EXPLORER_CALLS_H
#define EXPLORER_CALLS_H

#include <string>
#include <vector>

// Where a function's source is: its name and its file from the project root.
struct FunctionPlace {
    const char *name = "";
    const char *path = "";
};

struct Call {
    FunctionPlace function;
    std::string text;     // as "update_distance(distances, visited, 2, edge 2 → 1, weight 2)"
    std::string result;   // what it returned or did, in words; empty for nothing to say
    FunctionPlace driver; // name "" when the explorer itself makes the call
};

// {"name","path","text","result","driver":{"name","path"}|null}, result null when empty.
std::string json_call(const Call &call);

std::string json_calls(const std::vector<Call> &calls);

// The calls as trace lines, "#   call -> result" each, for explore --calls.
std::string call_lines(const std::vector<Call> &calls);

#endif
