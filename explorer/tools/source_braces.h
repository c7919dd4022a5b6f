// Which source lines of an LLVM IR module's own file hold only a closing
// brace ("}" or "} else {"), read from the file the IR's compile unit
// names. Clang gives the jump at the end of a block the location of that
// brace; the line traces and their gcov oracle both take such a jump to be
// no line of its own, where a jump that is a statement (return; break;) is
// one. O(size of the source).
#ifndef EXPLORER_SOURCE_BRACES_H
#define EXPLORER_SOURCE_BRACES_H

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

// The lines (from 1) whose text starts with "}" after its blanks; empty when
// the IR names no file or the file cannot be read.
inline std::set<long> brace_lines(const std::vector<std::string> &ir)
{
    std::string unit_file;
    for (const std::string &text : ir) {
        const std::size_t at = text.find("!DICompileUnit(");
        const std::size_t file = text.find("file: !", at);
        if (at != std::string::npos && file != std::string::npos)
            unit_file =
                "!" + std::to_string(std::strtol(text.c_str() + file + 7, nullptr, 10)) + " = ";
    }
    std::string path;
    for (const std::string &text : ir) {
        if (unit_file.empty() || text.compare(0, unit_file.size(), unit_file) != 0)
            continue;
        const auto quoted = [&text](const char *key) {
            const std::size_t at = text.find(key);
            if (at == std::string::npos)
                return std::string();
            const std::size_t from = at + std::string(key).size();
            return text.substr(from, text.find('"', from) - from);
        };
        path = quoted("filename: \"");
        const std::string folder = quoted("directory: \"");
        if (!path.empty() && path[0] != '/' && !folder.empty())
            path = folder + "/" + path;
    }
    std::set<long> braces;
    std::ifstream source(path);
    long number = 0;
    for (std::string line; std::getline(source, line);) {
        number++;
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] == '}')
            braces.insert(number);
    }
    return braces;
}

#endif
