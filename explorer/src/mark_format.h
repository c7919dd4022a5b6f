// The line marks' format, shared by the build's marking tool
// (explorer/tools/line_marks.cpp), which writes each traced source's table,
// and the recorder (src/line_trace.cpp), which reads the marks as they
// arrive: what a mark reports, how a local's bits read, and how a mark's
// or a local's number packs its unit (its source among the traced ones)
// above its place in that unit's table.
#ifndef EXPLORER_MARK_FORMAT_H
#define EXPLORER_MARK_FORMAT_H

#include <cstdint>

// What a mark reports.
enum class MarkKind : std::uint8_t { block_entry, line_start, call_made, call_returned };

// How a local variable's stored bits read.
enum class LocalKind : std::uint8_t {
    signed_integer,
    unsigned_integer,
    character,
    boolean,
    pointer
};

// A number is (unit << unit_shift) | place: units from 1 to max_unit,
// places from 1 (0 is no mark).
constexpr unsigned unit_shift = 20;
constexpr std::uint32_t place_mask = (std::uint32_t{1} << unit_shift) - 1;
constexpr std::uint32_t max_unit = (std::uint32_t{1} << (32 - unit_shift)) - 1;

constexpr std::uint32_t mark_number(std::uint32_t unit, std::uint32_t place)
{
    return (unit << unit_shift) | place;
}
constexpr std::uint32_t unit_of(std::uint32_t number)
{
    return number >> unit_shift;
}
constexpr std::uint32_t place_of(std::uint32_t number)
{
    return number & place_mask;
}

#endif
