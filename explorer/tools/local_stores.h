// The local variables of an LLVM IR module's text, for line_marks: each
// variable the debug information declares (its name, its type as the
// source writes it, whether it is a parameter), the stack slot it lives in
// at -O0, and the call that reports a store to it. O(size of the IR).
#ifndef EXPLORER_LOCAL_STORES_H
#define EXPLORER_LOCAL_STORES_H

#include "mark_format.h"
#include <cstdint>
#include <cstdlib>

#include <map>
#include <string>
#include <vector>

struct LocalVariable {
    std::string name;
    std::string type; // as "uint32_t", "const char *", "avl_node *"
    std::uint32_t function;
    LocalKind kind;
    std::uint32_t bits;
    std::uint32_t argument; // its place among the parameters from 1, 0 for none
};

// The debug information's types and variables, by metadata number.
struct DebugTypes {
    struct Type {
        std::string tag; // "basic", "typedef", "const", "pointer", "struct", ...
        std::string name;
        long base = -1;
        std::uint32_t bits = 0;
        std::string encoding;
    };
    struct Variable {
        std::string name;
        long type;
        std::uint32_t argument;
    };
    std::map<long, Type> types;
    std::map<long, Variable> variables;
    std::map<long, std::string> subprograms; // id → the function's name
};

namespace local_stores_detail
{

inline std::string quoted(const std::string &text, const std::string &key)
{
    const std::size_t at = text.find(key + "\"");
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + key.size() + 1;
    return text.substr(from, text.find('"', from) - from);
}

inline long reference(const std::string &text, const std::string &key)
{
    const std::size_t at = text.find(key + "!");
    return at == std::string::npos ? -1
                                   : std::strtol(text.c_str() + at + key.size() + 1, nullptr, 10);
}

inline long number(const std::string &text, const std::string &key)
{
    const std::size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

// The word after key, as in "encoding: DW_ATE_signed".
inline std::string word(const std::string &text, const std::string &key)
{
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return "";
    std::size_t end = at + key.size();
    while (end < text.size() && text[end] != ',' && text[end] != ')')
        end++;
    return text.substr(at + key.size(), end - at - key.size());
}

} // namespace local_stores_detail

// Reads the types, variables and subprograms of the metadata lines.
inline DebugTypes read_debug_types(const std::vector<std::string> &ir)
{
    namespace d = local_stores_detail;
    DebugTypes out;
    for (const std::string &text : ir) {
        if (text.empty() || text[0] != '!')
            continue;
        const long id = std::strtol(text.c_str() + 1, nullptr, 10);
        if (text.find("!DILocalVariable(") != std::string::npos) {
            const long arg = d::number(text, "arg: ");
            out.variables[id] = {d::quoted(text, "name: "), d::reference(text, "type: "),
                                 arg > 0 ? static_cast<std::uint32_t>(arg) : 0};
        } else if (text.find("!DISubprogram(") != std::string::npos) {
            out.subprograms[id] = d::quoted(text, "name: ");
        } else if (text.find("!DIBasicType(") != std::string::npos) {
            out.types[id] = {"basic", d::quoted(text, "name: "), -1,
                             static_cast<std::uint32_t>(d::number(text, "size: ")),
                             d::word(text, "encoding: ")};
        } else if (text.find("!DIDerivedType(") != std::string::npos ||
                   text.find("!DICompositeType(") != std::string::npos) {
            const std::string tag = d::word(text, "tag: DW_TAG_");
            const long size = d::number(text, "size: ");
            out.types[id] = {tag == "structure_type" ? "struct" : tag, d::quoted(text, "name: "),
                             d::reference(text, "baseType: "),
                             size > 0 ? static_cast<std::uint32_t>(size) : 0, ""};
        }
    }
    return out;
}

// Any type's name as the source writes it: "const avl_node *".
inline std::string type_name(const DebugTypes &debug, long id)
{
    const auto found = debug.types.find(id);
    if (found == debug.types.end())
        return "void";
    const DebugTypes::Type &t = found->second;
    if (t.tag == "const_type" || t.tag == "volatile_type")
        return (t.tag == "const_type" ? "const " : "volatile ") + type_name(debug, t.base);
    if (t.tag == "pointer_type")
        return type_name(debug, t.base) + " *";
    return t.name;
}

// The type as the source writes it, and how its bits are read; false for
// a type a store of one scalar does not hold (a struct, a float).
inline bool describe_type(const DebugTypes &debug, long id, std::string &name, LocalKind &kind,
                          std::uint32_t &bits)
{
    const auto found = debug.types.find(id);
    if (found == debug.types.end())
        return false;
    const DebugTypes::Type &t = found->second;
    if (t.tag == "typedef" || t.tag == "const_type" || t.tag == "volatile_type") {
        std::string base;
        if (!describe_type(debug, t.base, base, kind, bits))
            return false;
        name =
            t.tag == "typedef" ? t.name : (t.tag == "const_type" ? "const " : "volatile ") + base;
        return true;
    }
    if (t.tag == "pointer_type") {
        name = type_name(debug, id);
        kind = LocalKind::pointer;
        bits = t.bits;
        return true;
    }
    if (t.tag != "basic")
        return false;
    name = t.name;
    bits = t.bits;
    if (t.encoding == "DW_ATE_signed")
        kind = LocalKind::signed_integer;
    else if (t.encoding == "DW_ATE_unsigned")
        kind = LocalKind::unsigned_integer;
    else if (t.encoding == "DW_ATE_signed_char" || t.encoding == "DW_ATE_unsigned_char")
        kind = LocalKind::character;
    else if (t.encoding == "DW_ATE_boolean")
        kind = LocalKind::boolean;
    else
        return false;
    return bits > 0 && bits <= 64;
}

// The stack slots of ir[first..last] that a declaration of the debug
// information names, each with its variable's metadata number: "%5" → 507.
// Clang 14 declares with a call, "call void @llvm.dbg.declare(metadata
// i32* %5, metadata !507, ...)", later clangs with a record of their own,
// "#dbg_declare(ptr %5, !507, ...)".
inline std::map<std::string, long> declared_slots(const std::vector<std::string> &ir,
                                                  std::size_t first, std::size_t last)
{
    static const std::string call = "@llvm.dbg.declare(metadata ";
    static const std::string record = "#dbg_declare(";
    std::map<std::string, long> out;
    for (std::size_t i = first; i <= last; i++) {
        const std::string &text = ir[i];
        std::size_t at = text.find(call);
        std::string separator = ", metadata !";
        if (at == std::string::npos) {
            at = text.find(record);
            separator = ", !";
        }
        if (at == std::string::npos)
            continue;
        // The slot is the operand's last word: its type may start with % too.
        const std::size_t comma = text.find(separator, at);
        const std::size_t slot = comma == std::string::npos ? comma : text.rfind(' ', comma);
        if (comma == std::string::npos || slot < at || text.compare(slot + 1, 1, "%") != 0)
            continue;
        out[text.substr(slot + 1, comma - slot - 1)] =
            std::strtol(text.c_str() + comma + separator.size(), nullptr, 10);
    }
    return out;
}

// A plain store's parts: "  store TYPE VALUE, TYPE* POINTER, align N...",
// POINTER a stack slot ("%5") or any other address (a global's element, a
// field through a pointer); false for any other instruction, and for a
// volatile or atomic store.
inline bool store_parts(const std::string &text, std::string &type, std::string &value,
                        std::string &pointer)
{
    const std::string head = "  store ";
    if (text.compare(0, head.size(), head) != 0 || text.find(" atomic ") != std::string::npos ||
        text.compare(0, head.size() + 9, head + "volatile ") == 0)
        return false;
    const std::size_t space = text.find(' ', head.size());
    if (space == std::string::npos)
        return false;
    type = text.substr(head.size(), space - head.size());
    const std::size_t align = text.find(", align ");
    const std::size_t end = align == std::string::npos ? text.find(", !dbg") : align;
    if (end == std::string::npos)
        return false;
    // The pointer operand is the last ", TYPE* " (or ", ptr ") before the end.
    std::string operand = ", " + type + "* ";
    std::size_t at = text.rfind(operand, end);
    if (at == std::string::npos || at <= space) {
        operand = ", ptr ";
        at = text.rfind(operand, end);
    }
    if (at == std::string::npos || at <= space)
        return false;
    value = text.substr(space + 1, at - space - 1);
    pointer = text.substr(at + 2, end - at - 2); // "i32* %5", with its type
    return true;
}

// The stack slot a pointer operand names, "%5" of "i32* %5"; empty for
// any other address.
inline std::string slot_of(const std::string &pointer)
{
    const std::size_t space = pointer.rfind(' ');
    const std::string last = space == std::string::npos ? pointer : pointer.substr(space + 1);
    return !last.empty() && last[0] == '%' && pointer.find('(') == std::string::npos ? last : "";
}

// The lines that report a store to any other address: the address, as 64
// bits, to explorer_trace_store, which reads what it now holds.
inline std::vector<std::string> report_address(const std::string &pointer, std::size_t &temporaries)
{
    const std::string address = "%explorer.address." + std::to_string(temporaries++);
    return {"  " + address + " = ptrtoint " + pointer + " to i64",
            "  call void @explorer_trace_store(i64 " + address + ")"};
}

// The lines that report a store of value (of IR type type) to local
// number id: its bits widened to 64, then the call. Empty when the IR type
// is no integer of at most 64 bits and no pointer.
inline std::vector<std::string> report_store(const std::string &type, const std::string &value,
                                             std::uint32_t id, std::size_t &temporaries)
{
    const std::string call =
        "  call void @explorer_trace_local(i32 " + std::to_string(id) + ", i64 ";
    if (type == "i64")
        return {call + value + ")"};
    const std::string widened = "%explorer.local." + std::to_string(temporaries++);
    if (type.size() > 1 && type[0] == 'i' &&
        type.find_first_not_of("0123456789", 1) == std::string::npos)
        return {"  " + widened + " = zext " + type + " " + value + " to i64", call + widened + ")"};
    if (type == "ptr" || (!type.empty() && type.back() == '*'))
        return {"  " + widened + " = ptrtoint " + type + " " + value + " to i64",
                call + widened + ")"};
    temporaries--;
    return {};
}

#endif
