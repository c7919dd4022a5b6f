// The lines of the programs' own sources as they run, reported by marks
// that the build puts into the compiled code (see explorer/tools/
// line_marks.cpp): which lines ran during one call, in order, with the
// loops' iterations and what the lines wrote into the structures the
// recorder reads. O(lines run) time and memory for a recorded call.
#ifndef EXPLORER_LINE_TRACE_H
#define EXPLORER_LINE_TRACE_H

#include "line_table.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One run of a loop: the index in order where each iteration starts, and
// where the run ends (exclusive). In a part of a longer trace a run may be
// cut: first iterations of it ran before the part, of in all.
struct TracedLoop {
    std::uint32_t line;
    std::vector<std::size_t> starts;
    std::size_t end;
    std::size_t first = 0;
    std::size_t of = 0; // 0 for a whole run: starts.size()

    std::size_t iterations() const
    {
        return of != 0 ? of : starts.size();
    }
    bool cut() const
    {
        return first != 0 || iterations() != starts.size();
    }
};

// What the line at index at of order wrote: the slot and its new value.
struct LineWrite {
    std::size_t at;
    std::string slot;
    std::string value;
};

// A store to a local at index at of order, in the frame depth deep (0 the
// traced call's own): the local, as its table names it, and the value as
// text.
struct LocalWrite {
    std::size_t at;
    std::size_t depth;
    const LineLocal *local;
    std::string value;

    // Its type and name, as "uint32_t size".
    std::string declared() const
    {
        return std::string(local->type) + " " + local->name;
    }
};

// From index at of order on, the running frame is depth deep: a call into
// function entered there, or (function null) a return to that depth.
struct FrameChange {
    std::size_t at;
    std::size_t depth;
    const char *function;
};

struct TracedLines {
    std::vector<const char *> files;                           // files[0] is where the call began
    std::vector<std::uint32_t> order;                          // every line that began, in order
    std::vector<std::pair<std::size_t, std::size_t>> switches; // (index in order, file)
    std::vector<TracedLoop> loops;
    std::vector<LineWrite> writes;
    std::vector<FrameChange> frames;
    std::vector<LocalWrite> locals;
    // In a part of a longer trace, how many of the first locals are the
    // values it opens with, stored before it.
    std::size_t carried = 0;
};

// Whether this build has line marks at all (clang compiled the programs'
// copies); without them every trace is empty.
bool line_traces_built();

// Looks at the structures after each line, appending what changed to
// writes with the given index of order. Empty for no watching.
using LineWatch = std::function<void(std::size_t at, std::vector<LineWrite> &writes)>;

// The name of what a pointer local holds, as "distances" or "node 60", or
// empty when the recorder does not know it. Given the local (its name, and
// its type as the source writes it) as the store to it arrives, so a
// recorder can also learn from it where a block the code allocated is.
using PointerName = std::function<std::string(const LineLocal &local, std::uintptr_t address)>;

// Names the pointers the traced locals hold from now on, until the next
// call; empty names none (each shows as "(address)").
void line_trace_name_pointers(const PointerName &names);

// Names a store the programs' code made outside the stack: the slot as
// the memory pane names it ("distances[3]", "node 60 left") and the value
// it now holds, read where it was stored; false for a store the recorder
// does not follow (a block it does not know).
using StoreName =
    std::function<bool(std::uintptr_t address, std::string &slot, std::string &value)>;

// Follows the traced stores with names from now on, until the next call;
// empty follows none. Each store it names is a write of the line that
// made it.
void line_trace_name_stores(const StoreName &names);

// Starts recording into a fresh trace; traces do not nest.
void line_trace_begin(const LineWatch &watch);

// Stops recording and returns what ran since line_trace_begin.
TracedLines line_trace_end();

// The lines that ran during call().
template <typename Call> TracedLines traced_lines(Call call, const LineWatch &watch = {})
{
    line_trace_begin(watch);
    call();
    return line_trace_end();
}

// Where lines is cut at the iterations of its first loop, for a call
// whose steps are that loop's iterations: span k, [from, to) of order, is
// iteration k, the first also holding the lines before the loop, and span
// count the lines after it. Empty unless the first loop ran exactly count
// iterations.
std::vector<std::pair<std::size_t, std::size_t>> iteration_spans(const TracedLines &lines,
                                                                 std::size_t count);

// The part of lines that ran from index from to index to (exclusive), as
// lines of their own: one call's part of a longer trace. Its indexes start
// again at 0; a loop keeps the iterations that start inside the part; the
// frames open where it starts stand at its index 0, the running one with
// its locals' last values, so the part shows the state it starts in.
// Empty when from is not below to.
TracedLines slice_lines(const TracedLines &lines, std::size_t from, std::size_t to);

// slice_lines for each span in turn, read in one pass: O(size of lines +
// size of the parts). Each span starts no earlier than the one before.
std::vector<TracedLines> cut_lines(const TracedLines &lines,
                                   const std::vector<std::pair<std::size_t, std::size_t>> &spans);

#endif
