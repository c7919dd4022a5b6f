// Whole programs run by their own main, line by line, with what each line
// printed read from the capture as the lines go by.
#include "whole_programs.h"

#include "capture.h"
#include "json.h"
#include "line_trace.h"
#include "programs.h"

namespace
{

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
};

const WholeProgram *find_program(const std::string &name)
{
    for (const WholeProgram &p : whole_programs)
        if (name == p.name)
            return &p;
    return nullptr;
}

} // namespace

std::string walkable_programs()
{
    std::string out;
    for (const WholeProgram &p : whole_programs)
        out += std::string(out.empty() ? "" : ", ") + p.name;
    return out;
}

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
    const WholeProgram &program = *find_program(name);
    ProgramRun run;
    run.name = program.name;
    run.path = program.path;
    run.call = {{"main", program.path}, "main()", "", {}};
    run.output = printed_lines([&] { run.status = program.main(); }, run.call.lines);
    run.call.result = std::to_string(run.status);
    return run;
}

std::string program_trace(const ProgramRun &run, CallDetail detail)
{
    std::string out = "# main of " + std::string(run.name) + ", " + run.path + "\n";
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
