// Whole programs walked line by line: a program's own main, compiled for the
// explorer under a name of its own, run once with every line it ran and
// what each line printed. What a main keeps until its process ends (a
// graph, a tree) is released after it returns, since the explorer's
// process goes on. O(lines run + bytes printed).
#ifndef EXPLORER_WHOLE_PROGRAMS_H
#define EXPLORER_WHOLE_PROGRAMS_H

#include "calls.h"
#include "readers.h"

#include <string>

// One run of a program's main: its output and the call with its lines, each
// line's output as a write to the slot "output".
struct ProgramRun {
    const char *name = "";
    const char *path = "";
    std::string output;
    int status = 0;
    Call call;
};

// The programs that can be walked, "Orrinvale, Ketterby, ..., Hestergrove".
std::string walkable_programs();

// Reads one program's name: the whole of an argument, or the one word of
// text (blank and '#' lines around it skipped), a message naming its line
// and column.
ReadResult read_program(const std::string &text, bool argument, const char *&name);

// Runs the named program's main; name is one read_program accepted.
ProgramRun record_program(const char *name);

// "# main of Orrinvale" and the output, with detail the call and its lines.
std::string program_trace(const ProgramRun &run, CallDetail detail);

// {"ok":true,"command":"program","program","path","output","status",
//  "steps":[{"caption","calls":[call]}]}
std::string program_json(const ProgramRun &run);

#endif
