// A line trace written out: as the JSON the page reads and as the
// terminal's folded lines.
#ifndef EXPLORER_LINE_OUTPUT_H
#define EXPLORER_LINE_OUTPUT_H

#include "line_trace.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// "[[from,to],...]" of spans.
std::string json_spans(const std::vector<std::pair<std::size_t, std::size_t>> &spans);

// {"files":[...],"order":[...],"switches":[[i,f],...],
//  "loops":[{"line","starts","end"} and "first","of" for a cut run],
//  "writes":[{"at","slot","value"}],"functions":["name",...],
//  "frames":[[at,depth,function's index] or [at,depth],...],
//  "names":[["type name",argument],...],"locals":[[at,name's index,"value"],...]},
// or null for an empty trace. A local's store is in the frame running at its
// index.
std::string json_lines(const TracedLines &lines);

// The trace as the terminal shows it, each line prefixed by prefix: runs
// of lines ("lines 12-14, 16") and each loop folded to its line, how many
// iterations ran, and each line of its body with how many times and in
// which iterations it ran; a cut run's one iteration is named ("loop at
// line 18, iteration 2 of 4") and its lines shown as they ran. A file is
// named where the lines go into it, and at the start of a trace of more
// than one file.
std::string folded_lines(const TracedLines &lines, const std::string &prefix);

#endif
