// The functions of the embedded sources, found by the layout the programs
// are written in (clang-format's): a definition's first line starts in
// column 0 and its body closes with a "}" alone on a line.
#include "sources.h"

#include "json.h"

namespace
{

std::vector<std::string> lines_of(const SourceFile &file)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < file.size; i++) {
        if (file.text[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += file.text[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool is_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The name of the function a line starts to define, or "" for any other line.
std::string defined_name(const std::string &line)
{
    if (line.empty() || !is_name_char(line[0]) || line.back() == ';')
        return "";
    if (line.rfind("namespace", 0) == 0 || line.rfind("struct", 0) == 0 ||
        line.rfind("extern", 0) == 0)
        return "";
    const std::size_t open = line.find('(');
    if (open == std::string::npos)
        return "";
    std::size_t start = open;
    while (start > 0 && is_name_char(line[start - 1]))
        start--;
    return line.substr(start, open - start);
}

} // namespace

std::vector<SourceFunction> source_functions()
{
    std::vector<SourceFunction> functions;
    for (std::size_t f = 0; f < program_source_count; f++) {
        const std::vector<std::string> lines = lines_of(program_sources[f]);
        for (std::size_t i = 0; i < lines.size(); i++) {
            const std::string name = defined_name(lines[i]);
            if (name.empty())
                continue;
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end] != "}")
                end++;
            if (end == lines.size())
                continue;
            functions.push_back({name, program_sources[f].path, i + 1, end + 1});
            i = end;
        }
    }
    return functions;
}

std::string sources_json()
{
    std::vector<SourceFile> files(program_sources, program_sources + program_source_count);
    return JsonObject()
        .add("files", json_array(files,
                                 [](const SourceFile &file) {
                                     return JsonObject()
                                         .add("path", json_string(file.path))
                                         .add("text",
                                              json_string(std::string(file.text, file.size)))
                                         .done();
                                 }))
        .add("functions",
             json_array(source_functions(),
                        [](const SourceFunction &fn) {
                            return JsonObject()
                                .add("name", json_string(fn.name))
                                .add("path", json_string(fn.path))
                                .add("first", json_number(static_cast<std::int64_t>(fn.first)))
                                .add("last", json_number(static_cast<std::int64_t>(fn.last)))
                                .done();
                        }))
        .done();
}
