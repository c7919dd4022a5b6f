// The functions of an LLVM IR module's text, walked in order: each from its
// "define" line to the closing brace on a line of its own, and every line
// outside one. Shared by the build's IR tools. O(lines).
#ifndef EXPLORER_IR_FUNCTIONS_H
#define EXPLORER_IR_FUNCTIONS_H

#include <cstddef>
#include <string>
#include <vector>

// Calls function(first, last) for each function, ir[first] its define and
// ir[last] its closing brace, and other(i) for each line outside them (a
// define with no closing brace among them).
template <typename Function, typename Other>
void walk_functions(const std::vector<std::string> &ir, Function function, Other other)
{
    for (std::size_t i = 0; i < ir.size(); i++) {
        std::size_t last = i;
        if (ir[i].compare(0, 7, "define ") == 0)
            while (last < ir.size() && ir[last] != "}")
                last++;
        if (last == i || last == ir.size()) {
            other(i);
            continue;
        }
        function(i, last);
        i = last;
    }
}

#endif
