// Whole programs run by their own main, line by line, with what each line
// printed read from the capture as the lines go by.
#include "whole_programs.h"

#include "avl.h"
#include "capture.h"
#include "graph.h"
#include "json.h"
#include "line_trace.h"
#include "programs.h"
#include "shortest_paths.h"

#include "Brindlecot.h"

#include <cstdlib>
#include <vector>

namespace
{

// Looks a program up by name in a fixed table, runs its main with its output captured, and renders
// the record as text or JSON. read_program turns input into a name from the table, record_program
// runs that name into a ProgramRun, and program_trace and program_json format it. The kept_
// functions pass calls on and note what comes back in the file-wide kept, which record_program
// empties once the main has returned. Since kept is shared, two runs must not overlap.
struct WholeProgram {
    const char *name;
    const char *path;
    int (*main)();
};

constexpr WholeProgram whole_programs[] = {
    {"Orrinvale", "Orrinvale/src/Orrinvale.cpp", orrinvale_main},
    {"Ketterby", "Ketterby/src/main.cpp", ketterby_main},
    {"Fallowick", "Fallowick/src/Fallowick.cpp", fallowick_main},
    {"Wendlecrest", "Wendlecrest/src/main.cpp", wendlecrest_main},
    {"Hestergrove", "Hestergrove/src/main.cpp", hestergrove_main},
    {"Marrowfen", "Marrowfen/src/main.cpp", marrowfen_main},
    {"Quillstep", "Quillstep/src/main.cpp", quillstep_main},
    {"Brindlecot", "Brindlecot/src/main.cpp", brindlecot_main},
    {"Pellimore", "Pellimore/src/main.cpp", pellimore_main},
};

// What the running main made and left for its process's end.
struct Kept {
    graph_node *graph = nullptr;
    // Stored beside the graph because release_graph needs the node count as well as the pointer.
    std::uint32_t count = 0;
    avl_node *root = nullptr;
    std::vector<void *> blocks;
};
Kept kept;

// Releases what the main left, as the end of its process would.
void release_kept()
{
    if (kept.graph != nullptr)
        release_graph(kept.graph, kept.count);
    release_tree(kept.root);
    for (void *block : kept.blocks)
        std::free(block);
    // Clearing the record stops the next run from releasing the same pointers a second time.
    kept = {};
}

// Hands the block to release_kept, which frees it, so a caller must not free it too. A null block
// does no harm, since std::free ignores null.
template <typename T> T *kept_block(T *block)
{
    kept.blocks.push_back(block);
    return block;
}

const WholeProgram *find_program(const std::string &name)
{
    for (const WholeProgram &p : whole_programs)
        if (name == p.name)
            return &p;
    return nullptr;
}

} // namespace

graph_node *kept_make_graph(const std::int32_t *matrix, std::uint32_t count)
{
    kept.graph = make_graph(matrix, count);
    kept.count = count;
    return kept.graph;
}

std::uint32_t *kept_allocate_distance(std::uint32_t count)
{
    return kept_block(allocate_distance(count));
}

std::int32_t *kept_allocate_set(std::uint32_t count)
{
    return kept_block(allocate_set(count));
}

std::int32_t *kept_allocate_path(std::uint32_t count)
{
    return kept_block(allocate_path(count));
}

avl_node *kept_insert_node(avl_node *node, std::int32_t key)
{
    // An insertion can rotate another node to the top, so the returned root replaces the stored
    // one each time. The node passed in must therefore be the root of the whole tree.
    kept.root = insert_node(node, key);
    return kept.root;
}

std::string walkable_programs()
{
    std::string out;
    for (const WholeProgram &p : whole_programs)
        out += std::string(out.empty() ? "" : ", ") + p.name;
    return out;
}

// Sets name only on success, and to the table's own string, so it stays valid after text is gone.
// An argument is compared whole and case counts: "orrinvale" is refused.
ReadResult read_program(const std::string &text, bool argument, const char *&name)
{
    Word word{text, 0, 0};
    if (!argument) {
        ReadResult read = read_word(text, "a program's name", word);
        if (!read.ok())
            return read;
    }
    const WholeProgram *program = find_program(word.text);
    if (program == nullptr) {
        const std::string what = "expected a program's name, found " + quoted(word.text) +
                                 ": one of " + walkable_programs();
        // An argument has no line or column to report, so its message goes out bare.
        if (argument)
            return {what};
        return {"line " + std::to_string(word.line) + ", column " + std::to_string(word.column) +
                    ": " + what,
                word.line, word.column};
    }
    name = program->name;
    return {};
}

ProgramRun record_program(const char *name)
{
    // The lookup is dereferenced unchecked, so name must be one that read_program accepted.
    const WholeProgram &program = *find_program(name);
    ProgramRun run;
    run.name = program.name;
    run.path = program.path;
    run.call = {{"main", program.path}, "main()", "", {}};
    run.output = printed_lines([&] { run.status = program.main(); }, run.call.lines);
    // Comes after printed_lines has returned, so the releasing adds nothing to the recorded output
    // or lines.
    release_kept();
    run.call.result = std::to_string(run.status);
    return run;
}

std::string program_trace(const ProgramRun &run, CallDetail detail)
{
    std::string out = "# main of " + std::string(run.name) + ", " + run.path + "\n";
    // With none, the heading is followed directly by the output; the call's lines are asked for
    // only at the lines level.
    if (detail != CallDetail::none)
        out += call_lines({run.call}, detail == CallDetail::lines);
    return out + run.output;
}

std::string program_json(const ProgramRun &run)
{
    const std::string step = JsonObject()
                                 .add("caption", json_string("main of " + std::string(run.name)))
                                 .add("calls", "[" + json_call(run.call) + "]")
                                 .done();
    return JsonObject()
        .add("ok", "true")
        .add("command", json_string("program"))
        .add("program", json_string(run.name))
        .add("path", json_string(run.path))
        .add("output", json_string(run.output))
        .add("status", json_number(run.status))
        .add("steps", "[" + step + "]")
        .done();
}
