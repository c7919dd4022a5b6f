// Whole programs run by their own main, line by line, with what each line
// printed read from the capture as the lines go by.
#include "whole_programs.h"

#include "capture.h"
#include "json.h"
#include "line_trace.h"
#include "programs.h"

#include <cctype>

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

ReadResult read_program(const std::string &text, const char *&name)
{
    std::size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first])) != 0)
        first++;
    std::size_t end = text.size();
    while (end > first && std::isspace(static_cast<unsigned char>(text[end - 1])) != 0)
        end--;
    const std::string word = text.substr(first, end - first);
    const WholeProgram *program = find_program(word);
    if (program == nullptr) {
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < first; i++) {
            column++;
            if (text[i] == '\n') {
                line++;
                column = 1;
            }
        }
        return {(word.empty() ? std::string("expected a program's name, found nothing")
                              : "expected a program's name, found " + quoted(word)) +
                    ": one of " + walkable_programs(),
                line, column};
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
