// The functions of the embedded sources, found by the layout the programs
// are written in (clang-format's): a definition's first line starts in
// column 0 and its body closes with a "}" alone on a line.
#include "sources.h"

#include "json.h"

namespace
{

// Entry i holds line i + 1 of the file, without its newline; the callers' line numbers rest on
// this. The text is walked by size, not up to a terminating zero, and empty lines are kept, so
// "a\n\nb" gives "a", "" and "b".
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
    // A last line without a newline still counts, while a file that ends in a newline gets no
    // extra empty line.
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
    // Indented lines, braces, comments and preprocessor lines all fail the first-character test; a
    // closing ";" marks a declaration or a statement, not a definition.
    if (line.empty() || !is_name_char(line[0]) || line.back() == ';')
        return "";
    // rfind from position 0 can only match at the start of the line, so these are prefix tests.
    if (line.rfind("namespace", 0) == 0 || line.rfind("struct", 0) == 0 ||
        line.rfind("extern", 0) == 0)
        return "";
    const std::size_t open = line.find('(');
    if (open == std::string::npos)
        return "";
    // Walks back from the first "(" over the name: in "int add(int a)" open is 7 and start stops
    // at 4, which gives "add". With no name character right before the "(" the result is "", which
    // the caller reads as no definition.
    std::size_t start = open;
    while (start > 0 && is_name_char(line[start - 1]))
        start--;
    return line.substr(start, open - start);
}

} // namespace

// One pass over each file, so the result is in table order and, within a file, in line order.
std::vector<SourceFunction> source_functions()
{
    std::vector<SourceFunction> functions;
    for (std::size_t f = 0; f < program_source_count; f++) {
        const std::vector<std::string> lines = lines_of(program_sources[f]);
        for (std::size_t i = 0; i < lines.size(); i++) {
            const std::string name = defined_name(lines[i]);
            if (name.empty())
                continue;
            // The whole line is compared with "}", so the indented braces of inner blocks don't
            // end the function.
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end] != "}")
                end++;
            // Without a closing line nothing is recorded, and the scan goes on from the next line.
            if (end == lines.size())
                continue;
            functions.push_back({name, program_sources[f].path, i + 1, end + 1});
            // Continues after the closing brace, so body lines are never tested as definitions and
            // the recorded ranges in a file can't overlap.
            i = end;
        }
    }
    return functions;
}

namespace
{

// The line without its comment and with its string and character literals
// blanked, so that only code is searched for calls.
std::string code_of(const std::string &line)
{
    std::string code = line;
    // The quote character that opened the current literal, or 0 outside one. It starts at 0 for
    // each line.
    char quote = 0;
    for (std::size_t i = 0; i < code.size(); i++) {
        const char c = code[i];
        if (quote != 0) {
            // Blanks the backslash here and the character after it below, so that an escaped quote
            // doesn't end the literal.
            if (c == '\\' && i + 1 < code.size())
                code[i++] = ' ';
            else if (c == quote)
                quote = 0;
            code[i] = ' ';
        } else if (c == '"' || c == '\'') {
            quote = c;
            code[i] = ' ';
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            // Only reached outside a literal, so a "//" inside a string doesn't cut the line. The
            // shorter size also ends the loop.
            code.resize(i);
        }
    }
    return code;
}

// How many calls of function line holds.
std::size_t calls_in(const std::string &line, const std::string &function)
{
    const std::string code = code_of(line);
    const std::string call = function + "(";
    std::size_t calls = 0;
    // The character before a match must not belong to a name: for "add", "my_add(" is passed over,
    // while "add(add(x))" counts twice.
    for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1))
        if (at == 0 || !is_name_char(code[at - 1]))
            calls++;
    return calls;
}

// The lines of the embedded file at path, every file split once; empty for
// no such file.
const std::vector<std::string> &embedded_lines(const std::string &path)
{
    // Built on the first call and kept for the program's life, so the returned references stay
    // valid. split[f] belongs to program_sources[f]; the lookup below relies on the two having the
    // same order.
    static const std::vector<std::vector<std::string>> split = [] {
        std::vector<std::vector<std::string>> files;
        for (std::size_t f = 0; f < program_source_count; f++)
            files.push_back(lines_of(program_sources[f]));
        return files;
    }();
    static const std::vector<std::string> none;
    for (std::size_t f = 0; f < program_source_count; f++)
        if (path == program_sources[f].path)
            return split[f];
    return none;
}

} // namespace

std::size_t call_site_line(const std::string &driver_name, const std::string &driver_path,
                           const std::string &function, std::size_t site)
{
    static const std::vector<SourceFunction> functions = source_functions();
    const SourceFunction *driver = nullptr;
    // The loop doesn't stop at a match, so of several functions with the same name and path the
    // last one is taken.
    for (const SourceFunction &fn : functions)
        if (fn.name == driver_name && fn.path == driver_path)
            driver = &fn;
    const std::vector<std::string> &lines = embedded_lines(driver_path);
    if (driver == nullptr || lines.size() < driver->last)
        return 0;
    std::size_t seen = 0;
    std::size_t only = 0;
    // The body: every line after the one that names the function.
    for (std::size_t number = driver->first + 1; number <= driver->last; number++) {
        const std::size_t calls = calls_in(lines[number - 1], function);
        // The site lies on this line when the count passes it here: with site 3, two calls seen
        // and two more on this line, 2 < 3 and 4 >= 3. Several sites on one line all give that
        // line's number.
        if (site != 0 && seen < site && seen + calls >= site)
            return number;
        // Keeps the line only while it holds the first and single call. Two calls on one line, or
        // a call on a later line, set it to 0, and since seen is then above 0 it stays 0.
        if (calls > 0)
            only = seen == 0 && calls == 1 ? number : 0;
        seen += calls;
    }
    return site == 0 ? only : 0;
}

std::string sources_json()
{
    // Copies just the table's rows, pointers and sizes, not the texts they point to.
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
