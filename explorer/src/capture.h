// What a program's print function writes, kept as text: for the length of
// one call, standard output (descriptor 1) points at a temporary file, and
// what the call added to the file is read back afterwards. The programs'
// functions keep writing with printf as they always do, so every line the
// explorer shows is theirs, byte for byte. O(bytes written).
#ifndef EXPLORER_CAPTURE_H
#define EXPLORER_CAPTURE_H

#include "line_trace.h"

#include <string>

// One redirection: where the call's output starts in the file, and the
// descriptor 1 it replaced.
struct Capture {
    long start;
    int saved;
};

// Points descriptor 1 at the temporary file. Redirections do not nest.
// When the file or the redirection cannot be made the explorer cannot show
// the programs' lines at all, so it ends the process with status 1 after a
// message on standard error.
Capture capture_begin();

// Puts descriptor 1 back as it was and returns what was written since
// capture_begin.
std::string capture_end(const Capture &capture);

// Returns what was written since capture_begin, leaving the redirection in
// place and the next write at the file's end.
std::string capture_so_far(const Capture &capture);

// How many bytes were written since capture_begin, read as capture_so_far
// leaves the file, without reading them.
std::size_t capture_size(const Capture &capture);

// Returns what call writes to standard output.
template <typename Call> std::string printed(Call call)
{
    const Capture capture = capture_begin();
    call();
    return capture_end(capture);
}

// Returns what call writes to standard output, and sets lines to the lines
// call ran, each line that wrote with an "output" write of what it wrote.
template <typename Call> std::string printed_lines(const Call &call, TracedLines &lines)
{
    const Capture capture = capture_begin();
    std::size_t shown = 0; // bytes of output already given to a line
    // Most lines print nothing: only a grown file is read.
    const LineWatch printing = [&](std::size_t at, std::vector<LineWrite> &writes) {
        if (capture_size(capture) <= shown)
            return;
        const std::string so_far = capture_so_far(capture);
        writes.push_back({at, "output", so_far.substr(shown)});
        shown = so_far.size();
    };
    lines = traced_lines(call, printing);
    return capture_end(capture);
}

#endif
