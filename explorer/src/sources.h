// The programs' own source files, embedded at build time byte for byte, and
// the functions in them: what the explorer shows as the code behind a step.
#ifndef EXPLORER_SOURCES_H
#define EXPLORER_SOURCES_H

#include "source_files.h"

#include <cstddef>
#include <string>
#include <vector>

// One function's place in its file: lines first to last, counted from 1.
struct SourceFunction {
    std::string name;
    std::string path;
    std::size_t first = 0;
    std::size_t last = 0;
};

// Every function defined in the embedded files: a definition starts at a
// line that begins with a type in column 0 and holds "name(", and ends at
// the first line after it that is "}" alone. O(total bytes).
std::vector<SourceFunction> source_functions();

// The line, from 1, of a call of function in the body of the function
// driver_name of driver_path: of its site-th call there (from 1), or with
// site 0 of its only one. 0 when there is no such call, or for site 0 when
// the body calls function from more than one place. A call is the name, not
// part of a longer name, followed by "(", outside comments and string
// literals. O(size of the sources) the first time, then O(size of the
// body).
std::size_t call_site_line(const std::string &driver_name, const std::string &driver_path,
                           const std::string &function, std::size_t site);

// The files and their functions as the page reads them:
// {"files":[{"path","text"}],"functions":[{"name","path","first","last"}]}.
std::string sources_json();

#endif
