// The tables of the line marks, as line_marks writes one for each traced
// source and the build lists them: what each mark and each local stands
// for. Apart from the recorder (line_trace.h) so that the generated tables
// compile with nothing more than they need.
#ifndef EXPLORER_LINE_TABLE_H
#define EXPLORER_LINE_TABLE_H

#include "mark_format.h"

#include <cstddef>
#include <cstdint>

// What one mark reports, as line_marks writes it.
struct LineMark {
    std::uint32_t line;                         // the source line, 0 for none
    std::uint32_t function;                     // the function's number within its source
    std::int32_t header_of;                     // the loop the block heads, -1 for none
    std::uint32_t members_first, members_count; // the loops the block is in
    MarkKind kind;
    bool entry; // the function's first block
};

// One local variable (a parameter among them) whose stores report
// themselves.
struct LineLocal {
    const char *name;
    const char *type; // as the source writes it: "uint32_t", "avl_node *"
    std::uint32_t function;
    LocalKind kind;
    std::uint8_t bits;
    std::uint8_t argument; // its place among the parameters from 1, 0 for none
};

// One traced source's marks: mark k's number is mark_number(unit, k + 1),
// as local k's is among the locals.
struct LineTable {
    const char *path;
    const LineMark *marks;
    std::size_t count;
    const std::int32_t *members;
    const std::uint32_t *loop_lines;
    const char *const *functions; // by the marks' function numbers
    std::size_t function_count;
    const LineLocal *locals;
    std::size_t local_count;
};

// The traced sources' tables, in the order of their units (from 1); the
// build generates them (line_tables.cpp), none when it has no traces.
extern const LineTable *const line_tables[];
extern const std::size_t line_table_count;

#endif
