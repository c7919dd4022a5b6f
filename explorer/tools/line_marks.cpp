// Build-time tool: turns the LLVM IR of one program source, compiled at -O0
// with -g and -fsanitize-coverage=trace-pc-guard,no-prune, into IR whose
// every executed source line reports itself, and a C++ table that names
// what each report means. O(size of the IR).
//
// The coverage pass already calls __sanitizer_cov_trace_pc_guard at the
// start of every basic block with a pointer to that block's guard. Here
//   - each guard array gets, as its initial value, the mark of its block
//     (the array leaves the sanitizer's section, and the callback and its
//     init are renamed to the explorer's own, so no sanitizer runtime, a
//     fuzzer's for one, ever renumbers or counts them);
//   - where the debug line changes inside a block, a call to
//     explorer_trace_mark(mark) goes before the first instruction of the
//     new line;
//   - around every call the code makes, a mark before it and one after it
//     (explorer_trace_mark too; the table says which mark is which), so that
//     the lines of the callee nest inside the caller's line and the caller's
//     frame is known again when the call returns;
//   - after every store to a local variable the debug information declares
//     (a parameter's too), a call to explorer_trace_local(id, bits) with
//     the value stored, widened to 64 bits; the table names each id's
//     variable, its type and its function (local_stores.h); after every
//     store elsewhere than the stack (an array's slot, a record's field), a
//     call to explorer_trace_store(address), so that the recorder sees every
//     write to the structures it follows, the same value again included.
// Every line comes from the !dbg location of an instruction the compiler
// emitted; lines outside the source itself (headers, the library) report
// nothing. Loops are the compiler's own: a branch tagged !llvm.loop is a
// latch, its target the header, and the loop's blocks those that reach the
// latch without passing the header.
//
// Usage: line_marks IN.ll OUT.ll OUT.cpp UNIT SOURCE SYMBOL [NAME=RENAMED...]
//   UNIT    this source's number among the traced ones (1 to max_unit)
//   SOURCE  its path from the project root, as the explorer names it
//   SYMBOL  the name of the table the C++ file defines
//   NAME=RENAMED  a name the compile line changed (-DNAME=RENAMED): the
//           table names the function NAME, as the source does
#include "ir_functions.h"
#include "ir_text.h"
#include "local_stores.h"
#include "source_braces.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct Mark {
    MarkKind kind;
    std::uint32_t line; // 0 when the block has no line of the source
    std::uint32_t function;
    int header_of = -1;     // the loop this block heads, for block_entry
    std::vector<int> loops; // the loops this block is in, for block_entry
    bool entry = false;     // the function's first block
};

// The enumerators' names, as the generated table writes them.
const char *kind_name(MarkKind kind)
{
    switch (kind) {
    case MarkKind::block_entry:
        return "block_entry";
    case MarkKind::line_start:
        return "line_start";
    case MarkKind::call_made:
        return "call_made";
    case MarkKind::call_returned:
        return "call_returned";
    }
    return "";
}

const char *kind_name(LocalKind kind)
{
    switch (kind) {
    case LocalKind::signed_integer:
        return "signed_integer";
    case LocalKind::unsigned_integer:
        return "unsigned_integer";
    case LocalKind::character:
        return "character";
    case LocalKind::boolean:
        return "boolean";
    case LocalKind::pointer:
        return "pointer";
    }
    return "";
}

struct Block {
    std::size_t first_line = 0; // index of the label (or of the define) in the IR
    std::size_t last_line = 0;
    std::vector<std::string> successors;
    std::string latch_target; // header of the loop this block closes, if any
};

// The number after "key" in text, as in "line: 12"; -1 when absent.
long number_after(const std::string &text, const std::string &key)
{
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return -1;
    return std::strtol(text.c_str() + at + key.size(), nullptr, 10);
}

// The metadata number after "key", as in "scope: !12" → 12; -1 when absent.
long reference_after(const std::string &text, const std::string &key)
{
    const std::size_t at = text.find(key + "!");
    if (at == std::string::npos)
        return -1;
    return std::strtol(text.c_str() + at + key.size() + 1, nullptr, 10);
}

// The quoted value after key, as in filename: "a.cpp".
std::string quoted_after(const std::string &text, const std::string &key)
{
    const std::size_t at = text.find(key + "\"");
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + key.size() + 1;
    return text.substr(from, text.find('"', from) - from);
}

// Every "label %name" in a terminator, in order.
std::vector<std::string> labels_in(const std::string &text)
{
    static const std::string label = "label %";
    std::vector<std::string> out;
    for (std::size_t at = text.find(label); at != std::string::npos;
         at = text.find(label, at + 1)) {
        const std::size_t name = at + label.size();
        std::size_t end = name;
        while (end < text.size() && text[end] != ',' && text[end] != ' ' && text[end] != ']')
            end++;
        out.push_back(text.substr(name, end - name));
    }
    return out;
}

// The label a line opens, as "12:" or "for.body:"; empty for none.
std::string label_of(const std::string &text)
{
    if (text.empty() || text[0] == ' ' || text[0] == ';' || text[0] == '}' ||
        starts_with(text, "define"))
        return "";
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        return "";
    std::string name = text.substr(0, colon);
    if (!name.empty() && name[0] == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

// Whether the instruction calls code (not an intrinsic, a sanitizer's
// check or a trace mark).
bool is_code_call(const std::string &text)
{
    std::size_t at = text.find("call ");
    if (at == std::string::npos || text.find(" = landingpad") != std::string::npos)
        at = text.find("invoke ");
    if (at == std::string::npos)
        return false;
    const std::size_t callee = text.find(" @", at);
    const std::size_t indirect = text.find(" %", at);
    if (callee == std::string::npos && indirect == std::string::npos)
        return false;
    if (callee == std::string::npos || (indirect != std::string::npos && indirect < callee))
        return text.find('(', at) != std::string::npos; // a call through a pointer
    const std::string name = text.substr(callee + 2);
    return !starts_with(name, "llvm.") && !starts_with(name, "__sanitizer_") &&
           !starts_with(name, "__asan_") && !starts_with(name, "__ubsan_") &&
           !starts_with(name, "explorer_trace_");
}

struct Metadata {
    std::map<long, std::pair<long, long>> locations; // id → (line, scope)
    std::map<long, long> scope_files;                // scope id → file id
    std::set<long> kept_files;                       // the files that are the source
    std::set<long> braces;                           // the source's lines of a closing brace
};

Metadata read_metadata(const std::vector<std::string> &ir, const std::string &source)
{
    Metadata m;
    for (const std::string &text : ir) {
        if (!starts_with(text, "!"))
            continue;
        const long id = std::strtol(text.c_str() + 1, nullptr, 10);
        if (text.find("!DILocation(") != std::string::npos) {
            m.locations[id] = {number_after(text, "line: "), reference_after(text, "scope: ")};
        } else if (text.find("!DIFile(") != std::string::npos) {
            const std::string name = quoted_after(text, "filename: ");
            const std::string suffix = "/" + source;
            if (name == source ||
                (name.size() > suffix.size() &&
                 name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0))
                m.kept_files.insert(id);
        } else if (text.find("!DISubprogram(") != std::string::npos ||
                   text.find("!DILexicalBlock") != std::string::npos) {
            m.scope_files[id] = reference_after(text, "file: ");
        }
    }
    m.braces = brace_lines(ir);
    return m;
}

// The source line of a !dbg reference, or 0 when it is in another file.
std::uint32_t source_line(const Metadata &m, long dbg)
{
    const auto location = m.locations.find(dbg);
    if (location == m.locations.end() || location->second.first <= 0)
        return 0;
    const auto file = m.scope_files.find(location->second.second);
    if (file == m.scope_files.end() || m.kept_files.count(file->second) == 0)
        return 0;
    return static_cast<std::uint32_t>(location->second.first);
}

// The guard a coverage call points at: its array and index.
bool guard_of(const std::string &text, std::string &array, std::size_t &index)
{
    const std::size_t at = text.find("@__sancov_gen_");
    if (at == std::string::npos)
        return false;
    std::size_t end = at + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) != 0 ||
                                 text[end] == '_' || text[end] == '.'))
        end++;
    array = text.substr(at + 1, end - at - 1);
    index = 0;
    // The guard's element: "@array, i32 0, i32 K" or "@array, i64 0, i64 K"
    // (a getelementptr, as clang 14 and later clangs write it), "@array ...
    // ), i64 BYTES" (an address plus an offset), or "@array)" alone (the
    // first).
    static const std::string element = "i32 0, i32 ";
    static const std::string wide_element = "i64 0, i64 ";
    const std::size_t gep = text.find(element, end);
    const std::size_t wide_gep = text.find(wide_element, end);
    const std::size_t add = text.find("), i", end);
    if (gep != std::string::npos && gep == end + 2) {
        index = number_following(text, gep, element);
    } else if (wide_gep != std::string::npos && wide_gep == end + 2) {
        index = number_following(text, wide_gep, wide_element);
    } else if (add != std::string::npos) {
        const std::size_t space = text.find(' ', add + 3);
        index = std::strtoul(text.c_str() + space + 1, nullptr, 10) / 4;
    }
    return true;
}

struct Unit {
    std::vector<Mark> marks;            // mark k has the number k + 1
    std::vector<std::string> functions; // each function's name, by its number
    std::vector<LocalVariable> locals;  // local k has the id k + 1
    std::size_t temporaries = 0;        // the widened values' names so far
    std::vector<std::uint32_t> loop_lines;
    std::map<std::string, std::map<std::size_t, std::size_t>> guards; // array → index → mark
};

std::string mark_call(const char *function, std::uint32_t value)
{
    return "  call void @" + std::string(function) + "(i32 " + std::to_string(value) + ")";
}

// One function's blocks, the control flow between them and its loops.
struct FunctionShape {
    std::vector<Block> blocks;
    std::set<std::uint32_t> code_lines; // the lines some instruction other than a jump is on
    const std::set<long> *braces;       // the source's lines of a closing brace
    std::map<std::string, std::size_t> by_label;
    std::vector<std::vector<int>> member_of; // each block's loops
    std::vector<int> header_of;              // the loop each block heads, -1 for none
};

// Whether a line begins its block's terminator: a branch, a switch, an
// indirect branch or an invoke.
bool begins_terminator(const std::string &text)
{
    return starts_with(text, "  br ") || starts_with(text, "  switch ") ||
           starts_with(text, "  indirectbr ") || text.find(" invoke ") != std::string::npos;
}

// The terminator that begins at ir[i], with the lines that go on with it:
// a switch's cases, up to its "  ]", and an invoke's "to label ... unwind
// label". i is left at its last line, before last.
std::string terminator_at(const std::vector<std::string> &ir, std::size_t &i, std::size_t last)
{
    std::string text = ir[i];
    if (starts_with(ir[i], "  switch ")) {
        while (i + 1 < last && ir[i] != "  ]")
            text += ir[++i];
    } else if (i + 1 < last && starts_with(ir[i + 1], "          to label")) {
        text += ir[++i];
    }
    return text;
}

// The back edge of a loop goes to its header, laid out before the latch.
std::string header_target(const std::string &text,
                          const std::map<std::string, std::size_t> &by_label)
{
    std::string header;
    std::size_t at = 0;
    for (const std::string &t : labels_in(text)) {
        const auto known = by_label.find(t);
        if (known != by_label.end() && (header.empty() || known->second < at)) {
            header = t;
            at = known->second;
        }
    }
    return header;
}

// The blocks of ir[first..last] (the define to its closing brace) and what
// each branches to; the entry block has no label, and no branch goes to it.
void read_blocks(const std::vector<std::string> &ir, std::size_t first, std::size_t last,
                 FunctionShape &shape)
{
    shape.blocks.push_back({first, first, {}, ""});
    for (std::size_t i = first + 1; i < last; i++) {
        const std::string label = label_of(ir[i]);
        if (!label.empty()) {
            shape.blocks.back().last_line = i - 1;
            shape.by_label[label] = shape.blocks.size();
            shape.blocks.push_back({i, i, {}, ""});
        } else if (begins_terminator(ir[i])) {
            const std::string terminator = terminator_at(ir, i, last);
            for (const std::string &t : labels_in(terminator))
                shape.blocks.back().successors.push_back(t);
            if (terminator.find("!llvm.loop") != std::string::npos)
                shape.blocks.back().latch_target = header_target(terminator, shape.by_label);
        }
    }
    shape.blocks.back().last_line = last - 1;
}

// Natural loops: for each latch, its header and every block that reaches
// the latch without passing the header. Numbers the loops in unit.
void find_loops(FunctionShape &shape, std::vector<std::uint32_t> &loop_lines)
{
    const std::size_t n = shape.blocks.size();
    std::vector<std::vector<std::size_t>> predecessors(n);
    for (std::size_t b = 0; b < n; b++)
        for (const std::string &s : shape.blocks[b].successors) {
            const auto to = shape.by_label.find(s);
            if (to != shape.by_label.end())
                predecessors[to->second].push_back(b);
        }
    shape.member_of.assign(n, {});
    shape.header_of.assign(n, -1);
    for (std::size_t latch = 0; latch < n; latch++) {
        const auto header = shape.by_label.find(shape.blocks[latch].latch_target);
        if (shape.blocks[latch].latch_target.empty() || header == shape.by_label.end())
            continue;
        const int loop = static_cast<int>(loop_lines.size());
        loop_lines.push_back(0);
        shape.header_of[header->second] = loop;
        std::set<std::size_t> body{header->second};
        std::vector<std::size_t> work{latch};
        while (!work.empty()) {
            const std::size_t b = work.back();
            work.pop_back();
            if (body.insert(b).second)
                work.insert(work.end(), predecessors[b].begin(), predecessors[b].end());
        }
        for (std::size_t b : body)
            shape.member_of[b].push_back(loop);
    }
}

// Rewrites one function's blocks into out, adding their marks to unit.
struct Marker {
    const std::vector<std::string> &ir;
    const Metadata &m;
    std::uint32_t unit_number;
    std::uint32_t function;
    const FunctionShape &shape;
    Unit &unit;
    std::vector<std::string> &out;
    const std::map<std::string, std::uint32_t> &locals; // stack slot → its local's id
    const std::set<std::string> &stack;                 // every stack slot of the function

    std::uint32_t new_mark(MarkKind kind, std::uint32_t line, std::size_t block)
    {
        Mark mark{kind, line, function, -1, {}, false};
        if (kind == MarkKind::block_entry) {
            mark.header_of = shape.header_of[block];
            mark.loops = shape.member_of[block];
            mark.entry = block == 0;
        }
        unit.marks.push_back(mark);
        return mark_number(unit_number, static_cast<std::uint32_t>(unit.marks.size()));
    }

    // The coverage call at a block's start: its guard gets the block's mark.
    void guard(std::string text, std::size_t block)
    {
        std::string array;
        std::size_t index = 0;
        if (guard_of(text, array, index))
            unit.guards[array][index] = new_mark(MarkKind::block_entry, 0, block);
        replace_first(text, "@__sanitizer_cov_trace_pc_guard(", "@explorer_trace_block(");
        out.push_back(text);
    }

    // What the block walk knows so far.
    struct Walk {
        std::size_t first_mark; // the block's own mark, once its guard is met
        bool guarded = false;
        bool called = false;
        std::uint32_t current = 0; // the line now running in this block
        bool fresh = true;         // no line reported since the block began or a call returned
    };

    // A new line begins at this instruction: the block's first line goes to
    // its guard's mark, any other gets a mark of its own before it.
    void line_begins(Walk &walk, std::uint32_t line, std::size_t b, const std::string &where)
    {
        if (walk.guarded && !walk.called && walk.current == 0 &&
            unit.marks[walk.first_mark].line == 0)
            unit.marks[walk.first_mark].line = line;
        else
            out.push_back(
                mark_call("explorer_trace_mark", new_mark(MarkKind::line_start, line, b)) + where);
        walk.current = line;
        walk.fresh = false;
    }

    // A call, between a mark before it and one after it returns (an invoke
    // ends its block; its return is where it lands).
    void call(Walk &walk, const std::string &text, std::uint32_t line, std::size_t b,
              const std::string &where)
    {
        const std::uint32_t at = line != 0 ? line : walk.current;
        out.push_back(mark_call("explorer_trace_mark", new_mark(MarkKind::call_made, at, b)) +
                      where);
        out.push_back(text);
        if (text.find("invoke ") == std::string::npos)
            out.push_back(
                mark_call("explorer_trace_mark", new_mark(MarkKind::call_returned, at, b)) + where);
        walk.fresh = true;
        walk.called = true;
    }

    // Whether the instruction begins its line: code, or a jump that is a
    // statement of its own (return; break; continue;), whose line no other
    // code is on. Other jumps carry the location of the statement they
    // leave (an if's end, a loop's latch, a block's closing brace), which is
    // not a line that runs.
    bool runs(const std::string &text, std::uint32_t line) const
    {
        if (!starts_with(text, "  br label "))
            return true;
        return shape.code_lines.count(line) == 0 &&
               shape.braces->count(static_cast<long>(line)) == 0;
    }

    // A store to a declared local reports the value it stored; a store
    // anywhere else but the stack reports its address.
    void store(const std::string &text)
    {
        std::string type;
        std::string value;
        std::string pointer;
        if (!store_parts(text, type, value, pointer))
            return;
        const std::string slot = slot_of(pointer);
        const auto local = locals.find(slot);
        std::vector<std::string> report;
        if (local != locals.end())
            report = report_store(type, value, local->second, unit.temporaries);
        else if (stack.count(slot) == 0)
            report = report_address(pointer, unit.temporaries);
        for (const std::string &line : report)
            out.push_back(line);
    }

    void block(std::size_t b)
    {
        const Block &shown = shape.blocks[b];
        Walk walk{unit.marks.size()};
        for (std::size_t i = shown.first_line + (b == 0 ? 1 : 0); i <= shown.last_line; i++) {
            const std::string &text = ir[i];
            if (text.find("@__sanitizer_cov_trace_pc_guard(") != std::string::npos) {
                guard(text, b);
                walk.guarded = true;
                continue;
            }
            const bool instruction = starts_with(text, "  ") && !starts_with(text, "   ") &&
                                     text.find("@llvm.dbg.") == std::string::npos;
            const long dbg = instruction ? dbg_of(text) : -1;
            const std::uint32_t line =
                dbg < 0 || !runs(text, source_line(m, dbg)) ? 0 : source_line(m, dbg);
            const bool phi = text.find(" = phi ") != std::string::npos ||
                             text.find(" = landingpad ") != std::string::npos;
            const std::string where = dbg < 0 ? "" : ", !dbg !" + std::to_string(dbg);
            if (line != 0 && !phi && (walk.fresh || line != walk.current))
                line_begins(walk, line, b, where);
            if (instruction && is_code_call(text))
                call(walk, text, line, b, where);
            else
                out.push_back(text);
            store(text);
        }
    }
};

// Rewrites one function (ir[first..last], the define to its closing brace)
// into out, adding its marks to unit.
void mark_function(const std::vector<std::string> &ir, std::size_t first, std::size_t last,
                   const Metadata &m, const DebugTypes &debug, std::uint32_t unit_number,
                   std::uint32_t function, Unit &unit, std::vector<std::string> &out)
{
    const auto name = debug.subprograms.find(reference_after(ir[first], "!dbg "));
    unit.functions.push_back(name == debug.subprograms.end() ? "" : name->second);
    std::map<std::string, std::uint32_t> locals;
    for (const auto &[slot, variable] : declared_slots(ir, first, last)) {
        const auto declared = debug.variables.find(variable);
        if (declared == debug.variables.end())
            continue;
        LocalVariable local{declared->second.name,     "", function,
                            LocalKind::signed_integer, 0,  declared->second.argument};
        if (!describe_type(debug, declared->second.type, local.type, local.kind, local.bits))
            continue;
        unit.locals.push_back(local);
        locals[slot] = mark_number(unit_number, static_cast<std::uint32_t>(unit.locals.size()));
    }
    FunctionShape shape;
    shape.braces = &m.braces;
    read_blocks(ir, first, last, shape);
    for (std::size_t i = first + 1; i < last; i++) {
        const std::string &text = ir[i];
        const long dbg = dbg_of(text);
        if (dbg >= 0 && starts_with(text, "  ") && !starts_with(text, "   ") &&
            !starts_with(text, "  br label ") && text.find("@llvm.dbg.") == std::string::npos &&
            text.find("@__sanitizer_cov_trace_pc_guard(") == std::string::npos &&
            text.find(" = phi ") == std::string::npos)
            shape.code_lines.insert(source_line(m, dbg));
    }
    find_loops(shape, unit.loop_lines);
    // The function's stack slots: a store to one that is no declared local
    // is the compiler's own temporary.
    std::set<std::string> stack;
    for (std::size_t i = first + 1; i < last; i++) {
        const std::size_t alloca = ir[i].find(" = alloca ");
        if (alloca != std::string::npos && starts_with(ir[i], "  %"))
            stack.insert(ir[i].substr(2, alloca - 2));
    }
    Marker marker{ir, m, unit_number, function, shape, unit, out, locals, stack};
    const std::size_t first_mark = unit.marks.size();
    out.push_back(ir[first]);
    for (std::size_t b = 0; b < shape.blocks.size(); b++)
        marker.block(b);
    out.push_back(ir[last]);
    // A loop's line is its header's first line: among this function's marks.
    for (std::size_t k = first_mark; k < unit.marks.size(); k++) {
        const Mark &mark = unit.marks[k];
        if (mark.kind == MarkKind::block_entry && mark.header_of >= 0)
            unit.loop_lines[static_cast<std::size_t>(mark.header_of)] = mark.line;
    }
}

// The guard array's declaration with its marks as the initial value and no
// sanitizer section.
std::string guard_array(const std::string &text, const std::map<std::size_t, std::size_t> &marks)
{
    static const std::string size = "global [";
    std::string out = text;
    const std::size_t count = number_following(out, out.find(size), size);
    std::string values = "[";
    for (std::size_t k = 0; k < count; k++) {
        const auto mark = marks.find(k);
        values +=
            (k == 0 ? "i32 " : ", i32 ") + std::to_string(mark == marks.end() ? 0 : mark->second);
    }
    values += "]";
    replace_first(out, "zeroinitializer", values);
    replace_first(out, ", section \"__sancov_guards\"", "");
    // Constant now: the explorer only reads the marks.
    replace_first(out, " global [", " constant [");
    return out;
}

bool write_table(const std::string &path, const Unit &unit, const std::string &source,
                 const std::string &symbol)
{
    std::ostringstream c;
    c << "// Generated by line_marks from " << source << ": what each of its line marks\n"
      << "// reports, for the explorer's line traces.\n"
      << "#include \"line_table.h\"\n\nnamespace\n{\n\n";
    std::vector<int> members;
    std::vector<std::size_t> first_member;
    for (const Mark &mark : unit.marks) {
        first_member.push_back(members.size());
        members.insert(members.end(), mark.loops.begin(), mark.loops.end());
    }
    c << "constexpr std::int32_t members[] = {";
    for (std::size_t k = 0; k < members.size(); k++)
        c << (k % 16 == 0 ? "\n    " : " ") << members[k] << ",";
    c << "\n    -1};\n\nconstexpr LineMark marks[] = {\n";
    for (std::size_t k = 0; k < unit.marks.size(); k++) {
        const Mark &mark = unit.marks[k];
        c << "    {" << mark.line << ", " << mark.function << ", " << mark.header_of << ", "
          << first_member[k] << ", " << mark.loops.size() << ", MarkKind::" << kind_name(mark.kind)
          << ", " << (mark.entry ? "true" : "false") << "},\n";
    }
    c << "};\n\nconstexpr std::uint32_t loop_lines[] = {";
    for (std::uint32_t line : unit.loop_lines)
        c << line << ", ";
    c << "0};\n\nconstexpr const char *functions[] = {";
    for (const std::string &name : unit.functions)
        c << "\"" << name << "\", ";
    c << "nullptr};\n\nconstexpr LineLocal locals[] = {\n";
    for (const LocalVariable &local : unit.locals)
        c << "    {\"" << local.name << "\", \"" << local.type << "\", " << local.function << ", "
          << "LocalKind::" << kind_name(local.kind) << ", " << local.bits << ", " << local.argument
          << "},\n";
    c << "    {nullptr, nullptr, 0, LocalKind::signed_integer, 0, 0}};\n\n} // namespace\n\nextern "
         "const LineTable "
      << symbol << ";\nconst LineTable " << symbol << " = {\"" << source << "\", marks, "
      << unit.marks.size() << ", members, loop_lines, functions, " << unit.functions.size()
      << ", locals, " << unit.locals.size() << "};\n";
    std::ofstream file(path);
    file << c.str();
    return static_cast<bool>(file);
}

// Every line of the IR, each function marked.
std::vector<std::string> mark_functions(const std::vector<std::string> &ir, const Metadata &m,
                                        const DebugTypes &debug, std::uint32_t unit_number,
                                        Unit &unit)
{
    std::vector<std::string> out;
    std::uint32_t function = 0;
    walk_functions(
        ir,
        [&](std::size_t first, std::size_t last) {
            mark_function(ir, first, last, m, debug, unit_number, function++, unit, out);
        },
        [&](std::size_t i) { out.push_back(ir[i]); });
    return out;
}

// The guard arrays with their marks and the callbacks under the explorer's
// names, now that every mark is known; false when the IR has no guards.
bool rewrite_declarations(std::vector<std::string> &out, const Unit &unit)
{
    bool declared = false;
    for (std::string &text : out) {
        if (starts_with(text, "@__sancov_gen_")) {
            const std::string name = text.substr(1, text.find(' ') - 1);
            const auto marks = unit.guards.find(name);
            text =
                guard_array(text, marks == unit.guards.end() ? std::map<std::size_t, std::size_t>{}
                                                             : marks->second);
        } else if (starts_with(text, "declare void @__sanitizer_cov_trace_pc_guard(")) {
            text = "declare void @explorer_trace_block(i32*)";
            declared = true;
        } else if (starts_with(text, "declare void @__sanitizer_cov_trace_pc_guard_init(")) {
            text = "declare void @explorer_trace_init(i32*, i32*)";
        } else {
            replace_first(text, "@__sanitizer_cov_trace_pc_guard_init(", "@explorer_trace_init(");
        }
    }
    return declared;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 7) {
        std::fprintf(
            stderr,
            "usage: line_marks IN.ll OUT.ll OUT.cpp UNIT SOURCE SYMBOL [NAME=RENAMED...]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "line_marks: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<std::string> ir;
    for (std::string text; std::getline(in, text);)
        ir.push_back(text);
    const std::uint32_t unit_number =
        static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    const std::string source = argv[5];
    if (unit_number == 0 || unit_number > max_unit) {
        std::fprintf(stderr, "line_marks: UNIT must be 1 to %u\n", static_cast<unsigned>(max_unit));
        return 2;
    }
    const Metadata m = read_metadata(ir, source);
    Unit unit;
    DebugTypes debug = read_debug_types(ir);
    for (int k = 7; k < argc; k++) {
        const std::string rename = argv[k];
        const std::size_t equals = rename.find('=');
        for (auto &[id, name] : debug.subprograms)
            if (equals != std::string::npos && name == rename.substr(equals + 1))
                name = rename.substr(0, equals);
    }
    std::vector<std::string> out = mark_functions(ir, m, debug, unit_number, unit);
    if (!rewrite_declarations(out, unit)) {
        std::fprintf(stderr, "line_marks: %s has no coverage guards\n", argv[1]);
        return 1;
    }
    out.push_back("declare void @explorer_trace_mark(i32)");
    out.push_back("declare void @explorer_trace_local(i32, i64)");
    out.push_back("declare void @explorer_trace_store(i64)");

    std::ofstream ll(argv[2]);
    for (const std::string &text : out)
        ll << text << '\n';
    if (!ll || !write_table(argv[3], unit, source, argv[6])) {
        std::fprintf(stderr, "line_marks: cannot write %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    return 0;
}
