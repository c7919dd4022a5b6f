// The table of techniques and each one's run: the reader for its input,
// its recorder, and the trace, JSON or pictures the request asks for. Also
// each program's built-in data as the page's editors show it.
#include "techniques.h"

#include "Brindlecot.h"
#include "Pellimore.h"
#include "avl.h"
#include "binary_convert.h"
#include "decimal_convert.h"
#include "graph.h"
#include "programs.h"
#include "readers.h"
#include "shortest_paths.h"
#include "whole_programs.h"

#include <cstdint>
#include <cstdio>

namespace
{

// lines takes precedence over calls when a request sets both.
CallDetail detail_of(const Request &request)
{
    return request.lines ? CallDetail::lines : request.calls ? CallDetail::calls : CallDetail::none;
}

// The leading 2 marks a refused input, where a finished run has 0; the output stays empty and the
// reader's message and position are passed on.
Outcome refused(const ReadResult &read)
{
    return {2, "", read.error, read.line, read.column};
}

// The matrix is read first because the source is checked against its count, which record_dijkstra
// needs the source to be below. An error in the matrix is therefore reported before one in the
// source.
Outcome run_dijkstra(const Request &request)
{
    Matrix matrix;
    ReadResult read = read_matrix(request.text, matrix);
    std::uint32_t source = 0;
    if (read.ok())
        read = read_source(request.source, matrix.count, source);
    if (!read.ok())
        return refused(read);
    const DijkstraRun run = record_dijkstra(matrix, source);
    // Pictures win over JSON, and JSON over the trace, when a request sets more than one.
    if (request.mermaid)
        return {0, dijkstra_pictures(run), ""};
    return {0, request.json ? dijkstra_json(run) : dijkstra_trace(run, detail_of(request)), ""};
}

Outcome run_avl(const Request &request)
{
    std::vector<std::int32_t> keys;
    // Both forms of input share the word "key" and the limit max_items, and end in the same
    // vector, so the run doesn't depend on where the keys came from.
    const ReadResult read = request.from_arguments
                                ? read_integer_arguments(request.arguments, "key", max_items, keys)
                                : read_integers(request.text, "key", max_items, keys);
    if (!read.ok())
        return refused(read);
    const AvlRun run = record_avl(keys);
    if (request.mermaid)
        return {0, avl_pictures(run), ""};
    return {0, request.json ? avl_json(run) : avl_trace(run, detail_of(request)), ""};
}

// Each string gets a run of its own, in input order, and all runs go into one output.
// request.mermaid isn't looked at, in keeping with this technique's false in the table below.
Outcome run_convert(const Request &request)
{
    std::vector<std::string> strings;
    const ReadResult read = request.from_arguments
                                ? read_string_arguments(request.arguments, strings)
                                : read_strings(request.text, strings);
    if (!read.ok())
        return refused(read);
    std::vector<ConversionRun> runs;
    for (const std::string &s : strings)
        runs.push_back(record_conversion(s));
    return {0, request.json ? conversion_json(runs) : conversion_trace(runs, detail_of(request)),
            ""};
}

Outcome run_program(const Request &request)
{
    // Checked before reading, since only arguments[0] is passed on. Three arguments give "expected
    // one program's name, found 3 arguments", with no position set.
    if (request.from_arguments && request.arguments.size() > 1)
        return {2, "",
                "expected one program's name, found " + std::to_string(request.arguments.size()) +
                    " arguments"};
    // Filled in by read_program and used only once the read has succeeded.
    const char *name = nullptr;
    const ReadResult read = read_program(
        request.from_arguments ? request.arguments[0] : request.text, request.from_arguments, name);
    if (!read.ok())
        return refused(read);
    const ProgramRun run = record_program(name);
    return {0, request.json ? program_json(run) : program_trace(run, detail_of(request)), ""};
}

Outcome run_binary(const Request &request)
{
    std::vector<std::int32_t> values;
    const ReadResult read =
        request.from_arguments
            ? read_integer_arguments(request.arguments, "integer", max_integers, values)
            : read_integers(request.text, "integer", max_integers, values);
    if (!read.ok())
        return refused(read);
    // All values are read before the first is recorded, so one bad integer refuses the whole
    // request and no partial output is made.
    std::vector<BinaryRun> runs;
    for (const std::int32_t v : values)
        runs.push_back(record_binary(v));
    return {0, request.json ? binary_json(runs) : binary_trace(runs, detail_of(request)), ""};
}

// Marrowfen's and Quillstep's matrix as rows of weights, each in two columns.
std::string builtin_matrix()
{
    std::string text;
    for (std::uint32_t i = 0; i < builtin_count; i++)
        for (std::uint32_t j = 0; j < builtin_count; j++) {
            char field[16];
            // Pads to at least two characters: 7 becomes " 7" and 12 stays "12". The weights lie
            // row after row, so row i starts at i * builtin_count. Sixteen bytes hold any 32-bit
            // integer with its sign and the closing zero.
            std::snprintf(field, sizeof field, "%2d",
                          static_cast<int>(builtin_weights[i * builtin_count + j]));
            text += field;
            text += j + 1 < builtin_count ? " " : "\n";
        }
    return text;
}

// Brindlecot's keys on one line.
std::string builtin_key_line()
{
    std::string text;
    // text is empty only before the first key, so the spaces fall between keys and none leads the
    // line.
    for (const std::int32_t key : builtin_keys)
        text += (text.empty() ? "" : " ") + std::to_string(key);
    return text + "\n";
}

// Hestergrove's strings (Wendlecrest's and two more), one a line.
std::string builtin_strings()
{
    std::string text;
    for (const char *s : builtin_strict_texts)
        text += std::string(s) + "\n";
    return text;
}

// Pellimore's values, sixteen a line.
std::string builtin_values()
{
    std::string text;
    // The sixteenth value of a row has offset 15 and ends it; the last value ends its row wherever
    // it falls, with one newline even when both hold. builtin_last_value must stay below the
    // largest 32-bit integer, or v++ would overflow before the loop could end.
    for (std::int32_t v = builtin_first_value; v <= builtin_last_value; v++)
        text += std::to_string(v) +
                ((v - builtin_first_value) % 16 == 15 || v == builtin_last_value ? "\n" : " ");
    return text;
}

// The first program walked whole.
std::string builtin_program()
{
    return "Orrinvale\n";
}

} // namespace

// Each row holds the command, its runner, its built-in input and whether it can draw pictures. The
// last must be true only for runners that handle request.mermaid, here run_dijkstra and run_avl.
// The order of the rows is the order in which technique_commands lists them.
const Technique techniques[] = {
    {"dijkstra", run_dijkstra, builtin_matrix, true}, {"avl", run_avl, builtin_key_line, true},
    {"convert", run_convert, builtin_strings, false}, {"binary", run_binary, builtin_values, false},
    {"program", run_program, builtin_program, false},
};
const std::size_t technique_count = sizeof techniques / sizeof techniques[0];

// The match is exact, case included. The result points into the static table, so the caller
// doesn't free it; an unknown command gives nullptr.
const Technique *find_technique(const std::string &command)
{
    for (std::size_t i = 0; i < technique_count; i++)
        if (command == techniques[i].command)
            return &techniques[i];
    return nullptr;
}

// Gives "dijkstra, avl, convert, binary or program" for all techniques and "dijkstra and avl" for
// those with pictures. The names are collected first because the word before the last one depends
// on how many are left after filtering.
std::string technique_commands(bool pictures_only)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < technique_count; i++)
        if (!pictures_only || techniques[i].pictures)
            names.emplace_back(techniques[i].command);
    std::string out;
    for (std::size_t i = 0; i < names.size(); i++)
        out += (i == 0                 ? ""
                : i + 1 < names.size() ? ", "
                : pictures_only        ? " and "
                                       : " or ") +
               names[i];
    return out;
}
