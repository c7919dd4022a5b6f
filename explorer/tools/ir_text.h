// Small readers and editors of LLVM IR's text, shared by the build's IR
// tools (line_marks and the line oracle's gcov_lines). O(length of the
// text) each.
#ifndef EXPLORER_IR_TEXT_H
#define EXPLORER_IR_TEXT_H

#include <cstdlib>
#include <string>

inline bool starts_with(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

// Where an instruction's own location reference starts, as in ", !dbg !12".
inline const std::string &dbg_key()
{
    static const std::string key = ", !dbg !";
    return key;
}

// The instruction's own location reference (not one inside a metadata
// operand); -1 for none.
inline long dbg_of(const std::string &text)
{
    const std::size_t at = text.rfind(dbg_key());
    return at == std::string::npos ? -1
                                   : std::strtol(text.c_str() + at + dbg_key().size(), nullptr, 10);
}

// The text without its own location reference.
inline void drop_dbg(std::string &text)
{
    const std::size_t at = text.rfind(dbg_key());
    if (at != std::string::npos)
        text.erase(at);
}

// Replaces the first from in text by to; false when text has none.
inline bool replace_first(std::string &text, const std::string &from, const std::string &to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

// The unsigned number that follows key where key starts at index at.
inline unsigned long number_following(const std::string &text, std::size_t at,
                                      const std::string &key)
{
    return std::strtoul(text.c_str() + at + key.size(), nullptr, 10);
}

#endif
