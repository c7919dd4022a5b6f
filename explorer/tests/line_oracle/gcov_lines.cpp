// Build-time tool for the line oracle: rewrites clang's -O0 IR of one
// program source so that gcov counts its lines by the line traces' rules,
// without counting anything itself: it only moves which line a jump belongs
// to and adds empty blocks. O(size of the IR).
//
// gcov's count of a line is how often control entered a block holding the
// line from a block that does not hold it. The traces' entry is a line
// beginning, in the order the code runs. Two things tell them apart:
//   - clang gives an unconditional jump the location of the statement it
//     leaves (a loop body's closing brace, the end of an if's block, a
//     return with no value), and gcov counts that line when the jump runs;
//     in the traces a jump begins no line, the line before it goes on. So a
//     jump after other code in its block loses its location, and a block
//     that is nothing but a jump takes the location its predecessors all end
//     on (none when they end on different lines). A statement that is only
//     a jump (return; in a void function, break;), on a line no other code
//     is on, keeps its line on both sides.
//   - after a call into the programs' own code returns, the traces show the
//     caller's line again when the rest of it runs; gcov sees one function
//     at a time, for it the line never left. So where the code after such a
//     call goes on in the call's line, control passes through an empty
//     block of no line first, and gcov counts the line entered again.
// Any other instruction keeps the location clang gave it.
//
// Usage: gcov_lines IN.ll OUT.ll [ALSO.ll...]
//   the programs' functions are those IN and the ALSO files define
#include "ir_functions.h"
#include "ir_text.h"
#include "source_braces.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> read_lines(const char *path, bool &ok)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    for (std::string text; std::getline(in, text);)
        lines.push_back(text);
    return lines;
}

bool is_jump(const std::string &text)
{
    return starts_with(text, "  br label %");
}

// The target of a jump: "  br label %12" → "12".
std::string jump_target(const std::string &text)
{
    const std::size_t from = text.find('%') + 1;
    std::size_t end = from;
    while (end < text.size() && text[end] != ',' && text[end] != ' ')
        end++;
    return text.substr(from, end - from);
}

// Code that runs: an instruction, not a debug intrinsic, a phi or a jump.
bool is_code(const std::string &text)
{
    return starts_with(text, "  ") && !starts_with(text, "   ") && !is_jump(text) &&
           text.find("@llvm.dbg.") == std::string::npos &&
           text.find(" = phi ") == std::string::npos;
}

// The function a direct call calls, "" for none.
std::string callee_of(const std::string &text)
{
    const std::size_t call = text.find("call ");
    if (!starts_with(text, "  ") || call == std::string::npos)
        return "";
    const std::size_t at = text.find(" @", call);
    const std::size_t open = at == std::string::npos ? at : text.find('(', at);
    return open == std::string::npos ? "" : text.substr(at + 2, open - at - 2);
}

// The name a define gives its function: "define ... @name(".
std::string defined_name(const std::string &text)
{
    const std::size_t at = text.find(" @");
    const std::size_t open = at == std::string::npos ? at : text.find('(', at);
    return open == std::string::npos ? "" : text.substr(at + 2, open - at - 2);
}

struct Block {
    std::string name;
    std::vector<std::string> predecessors; // from clang's "; preds =" note
    std::vector<std::string> code;         // its instructions, the terminator last
};

struct Function {
    std::string define;
    std::vector<Block> blocks;
};

// The entry block's implicit number: one past the last unnamed argument.
std::string entry_name(const std::string &define)
{
    long last = -1;
    const std::size_t open = define.find('(');
    const std::size_t close = define.find(") ", open);
    for (std::size_t at = define.find('%', open); at != std::string::npos && at < close;
         at = define.find('%', at + 1))
        if (at + 1 < define.size() && define[at + 1] >= '0' && define[at + 1] <= '9')
            last = std::strtol(define.c_str() + at + 1, nullptr, 10);
    return std::to_string(last + 1);
}

Function read_function(const std::vector<std::string> &ir, std::size_t first, std::size_t last)
{
    Function f{ir[first], {Block{entry_name(ir[first]), {}, {}}}};
    for (std::size_t i = first + 1; i < last; i++) {
        const std::string &text = ir[i];
        if (text.empty())
            continue;
        const std::size_t colon = text.find(':');
        if (text[0] != ' ' && text[0] != ';' && colon != std::string::npos) {
            Block block{text.substr(0, colon), {}, {}};
            const std::size_t preds = text.find("; preds = ");
            for (std::size_t at = preds == std::string::npos ? preds : text.find('%', preds);
                 at != std::string::npos; at = text.find('%', at + 1)) {
                std::size_t end = at + 1;
                while (end < text.size() && text[end] != ',' && text[end] != ' ')
                    end++;
                block.predecessors.push_back(text.substr(at + 1, end - at - 1));
            }
            f.blocks.push_back(block);
            continue;
        }
        f.blocks.back().code.push_back(text);
    }
    return f;
}

std::size_t block_named(const Function &f, const std::string &name)
{
    for (std::size_t b = 0; b < f.blocks.size(); b++)
        if (f.blocks[b].name == name)
            return b;
    return f.blocks.size();
}

// The location a block's code ends on, -1 for none.
long ends_on(const Block &block)
{
    long location = -1;
    for (const std::string &text : block.code)
        if (is_code(text) && dbg_of(text) >= 0)
            location = dbg_of(text);
    return location;
}

bool only_jump(const Block &block)
{
    for (const std::string &text : block.code)
        if (starts_with(text, "  ") && !is_jump(text) &&
            text.find("@llvm.dbg.") == std::string::npos)
            return false;
    return !block.code.empty() && is_jump(block.code.back());
}

// The line of a location reference, -1 for none.
long line_of(const std::map<long, long> &lines, long location)
{
    const auto found = lines.find(location);
    return found == lines.end() ? -1 : found->second;
}

// What a block of one jump ends on: the location its predecessors all end
// on, when they end on one line, else -1. False while a predecessor is not
// settled yet.
bool settle(const Function &f, std::size_t b, const std::vector<long> &ends,
            const std::vector<bool> &settled, const std::map<long, long> &lines, long &end)
{
    const std::vector<std::string> &predecessors = f.blocks[b].predecessors;
    end = -1;
    bool one_line = !predecessors.empty();
    for (const std::string &p : predecessors) {
        const std::size_t from = block_named(f, p);
        if (from == f.blocks.size())
            return true; // from outside the function: no line to go on with
        if (!settled[from])
            return false;
        if (&p == &predecessors.front())
            end = ends[from];
        one_line = one_line && ends[from] >= 0 && line_of(lines, ends[from]) == line_of(lines, end);
    }
    if (!one_line)
        end = -1;
    return true;
}

// What each block ends on, a block of one jump once its predecessors are
// settled (for jumps to jumps).
std::vector<long> block_ends(const Function &f, const std::map<long, long> &lines)
{
    std::vector<long> ends(f.blocks.size(), -1);
    std::vector<bool> settled(f.blocks.size());
    for (std::size_t b = 0; b < f.blocks.size(); b++) {
        settled[b] = !only_jump(f.blocks[b]);
        if (settled[b])
            ends[b] = ends_on(f.blocks[b]);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t b = 0; b < f.blocks.size(); b++)
            if (!settled[b] && settle(f, b, ends, settled, lines, ends[b]))
                settled[b] = changed = true;
    }
    return ends;
}

// The lines some code other than a jump is on.
std::set<long> code_lines_of(const Function &f, const std::map<long, long> &lines)
{
    std::set<long> code_lines;
    for (const Block &block : f.blocks)
        for (const std::string &text : block.code)
            if (is_code(text) && dbg_of(text) >= 0)
                code_lines.insert(line_of(lines, dbg_of(text)));
    return code_lines;
}

// A jump continues the line before it, but for a jump that is a statement
// of its own (return; break;), on a line no other code is on and not a
// closing brace, which keeps its line, as the traces show it.
void place_jumps(Function &f, const std::map<long, long> &lines, const std::set<long> &braces)
{
    const std::vector<long> ends = block_ends(f, lines);
    const std::set<long> code_lines = code_lines_of(f, lines);
    for (std::size_t b = 0; b < f.blocks.size(); b++) {
        if (f.blocks[b].code.empty() || !is_jump(f.blocks[b].code.back()))
            continue;
        std::string &jump = f.blocks[b].code.back();
        const long own = dbg_of(jump) >= 0 ? line_of(lines, dbg_of(jump)) : -1;
        if (own >= 0 && code_lines.count(own) == 0 && braces.count(own) == 0)
            continue;
        drop_dbg(jump);
        if (only_jump(f.blocks[b]) && ends[b] >= 0)
            jump += ", !dbg !" + std::to_string(ends[b]);
    }
}

// The location of the first code control reaches from block b's code at
// index from on, following jumps; -1 for none.
long next_code(const Function &f, std::size_t b, std::size_t from)
{
    for (std::size_t steps = 0; steps <= f.blocks.size() && b < f.blocks.size(); steps++) {
        const std::vector<std::string> &code = f.blocks[b].code;
        for (std::size_t i = from; i < code.size(); i++)
            if (is_code(code[i]))
                return dbg_of(code[i]);
        if (code.empty() || !is_jump(code.back()))
            return -1;
        b = block_named(f, jump_target(code.back()));
        from = 0;
    }
    return -1;
}

// In block to, the phis that name from as a predecessor name by instead.
void rename_predecessor(Block &to, const std::string &from, const std::string &by)
{
    const std::string old_name = ", %" + from + " ]";
    for (std::string &text : to.code) {
        if (text.find(" = phi ") == std::string::npos)
            continue;
        for (std::size_t at = text.find(old_name); at != std::string::npos;
             at = text.find(old_name, at))
            text.replace(at, old_name.size(), ", %" + by + " ]");
    }
}

// The blocks a terminator goes to.
std::vector<std::string> successors(const std::string &terminator)
{
    std::vector<std::string> out;
    for (std::size_t at = terminator.find("label %"); at != std::string::npos;
         at = terminator.find("label %", at + 1)) {
        std::size_t end = at + 7;
        while (end < terminator.size() && terminator[end] != ',' && terminator[end] != ' ' &&
               terminator[end] != ']')
            end++;
        out.push_back(terminator.substr(at + 7, end - at - 7));
    }
    return out;
}

// Splits block b before its code at index j: b jumps to an empty block pad,
// which jumps to rest, the code from j on.
void split_at(Function &f, std::size_t b, std::size_t j, const std::string &pad,
              const std::string &rest)
{
    Block &here = f.blocks[b];
    Block tail{rest, {}, {here.code.begin() + static_cast<long>(j), here.code.end()}};
    here.code.erase(here.code.begin() + static_cast<long>(j), here.code.end());
    here.code.push_back("  br label %" + pad);
    const std::string name = here.name;
    for (const std::string &s : successors(tail.code.back())) {
        const std::size_t to = block_named(f, s);
        if (to < f.blocks.size())
            rename_predecessor(f.blocks[to], name, rest);
    }
    f.blocks.insert(f.blocks.begin() + static_cast<long>(b) + 1,
                    {Block{pad, {name}, {"  br label %" + rest}}, tail});
}

// Block b's closing jump goes through an empty block pad first.
void pad_jump(Function &f, std::size_t b, const std::string &pad)
{
    Block &here = f.blocks[b];
    const std::string target = jump_target(here.code.back());
    const std::string name = here.name;
    here.code.back() = "  br label %" + pad;
    const std::size_t to = block_named(f, target);
    if (to < f.blocks.size())
        rename_predecessor(f.blocks[to], name, pad);
    f.blocks.insert(f.blocks.begin() + static_cast<long>(b) + 1,
                    Block{pad, {name}, {"  br label %" + target}});
}

// The caller's line resumed after a call into the programs' code begins
// again: an empty block between the call and the code that resumes it.
void resume_after_calls(Function &f, const std::set<std::string> &programs,
                        const std::map<long, long> &lines, std::size_t &made)
{
    for (std::size_t b = 0; b < f.blocks.size(); b++) {
        for (std::size_t i = 0; i < f.blocks[b].code.size(); i++) {
            const std::string &call = f.blocks[b].code[i];
            if (programs.count(callee_of(call)) == 0 || dbg_of(call) < 0)
                continue;
            const long next = next_code(f, b, i + 1);
            if (next < 0 || line_of(lines, next) != line_of(lines, dbg_of(call)))
                continue;
            const std::string pad = "line_oracle.pad." + std::to_string(made);
            const std::string rest = "line_oracle.resume." + std::to_string(made++);
            std::size_t j = i + 1;
            while (j < f.blocks[b].code.size() && !is_code(f.blocks[b].code[j]))
                j++;
            if (j == f.blocks[b].code.size()) {
                // The block ends in a jump to the code that resumes the line.
                pad_jump(f, b, pad);
                break;
            }
            // The rest of this block resumes the line; on to it, for the
            // calls it makes.
            split_at(f, b, j, pad, rest);
            b += 2;
            i = static_cast<std::size_t>(-1);
        }
    }
}

void write_function(const Function &f, std::vector<std::string> &out)
{
    out.push_back(f.define);
    for (std::size_t b = 0; b < f.blocks.size(); b++) {
        if (b != 0) {
            out.emplace_back("");
            out.push_back(f.blocks[b].name + ":");
        }
        for (const std::string &text : f.blocks[b].code)
            out.push_back(text);
    }
    out.emplace_back("}");
}

// The line of each location: "!12 = !DILocation(line: 7, ...".
std::map<long, long> location_lines(const std::vector<std::string> &ir)
{
    std::map<long, long> lines;
    for (const std::string &text : ir) {
        const std::size_t at = text.find(" = !DILocation(line: ");
        if (starts_with(text, "!") && at != std::string::npos)
            lines[std::strtol(text.c_str() + 1, nullptr, 10)] =
                std::strtol(text.c_str() + at + 21, nullptr, 10);
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gcov_lines IN.ll OUT.ll [ALSO.ll...]\n");
        return 2;
    }
    bool ok = true;
    const std::vector<std::string> ir = read_lines(argv[1], ok);
    std::set<std::string> programs;
    if (!ok)
        std::fprintf(stderr, "gcov_lines: cannot read %s\n", argv[1]);
    for (int a = 1; a < argc && ok; a++) {
        if (a == 2)
            continue;
        const std::vector<std::string> module = a == 1 ? ir : read_lines(argv[a], ok);
        for (const std::string &text : module)
            if (starts_with(text, "define "))
                programs.insert(defined_name(text));
        if (!ok)
            std::fprintf(stderr, "gcov_lines: cannot read %s\n", argv[a]);
    }
    if (!ok)
        return 1;
    const std::map<long, long> lines = location_lines(ir);
    const std::set<long> braces = brace_lines(ir);
    std::vector<std::string> out;
    std::size_t made = 0;
    walk_functions(
        ir,
        [&](std::size_t first, std::size_t last) {
            Function f = read_function(ir, first, last);
            place_jumps(f, lines, braces);
            resume_after_calls(f, programs, lines, made);
            write_function(f, out);
        },
        [&](std::size_t i) { out.push_back(ir[i]); });
    std::ofstream file(argv[2]);
    for (const std::string &text : out)
        file << text << '\n';
    if (!file) {
        std::fprintf(stderr, "gcov_lines: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
