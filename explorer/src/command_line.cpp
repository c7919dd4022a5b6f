// The command line read left to right, each option once it is met, and the
// input read from the file or standard input it names.
#include "command_line.h"

#include "readers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

const char explore_usage[] =
    "usage: explore dijkstra [--source N] [--mermaid | --json | --calls | --lines] [FILE]\n"
    "       explore avl      [--mermaid | --json | --calls | --lines] [KEY... | --file FILE]\n"
    "       explore convert  [--json | --calls | --lines] [STRING... | --file FILE]\n"
    "       explore binary   [--json | --calls | --lines] [INTEGER... | --file FILE]\n"
    "       explore program  [--json | --calls | --lines] [NAME | --file FILE]\n"
    "Without items or a file, the input is read from standard input ('-' names it too).\n"
    "dijkstra reads a square weight matrix, one row a line (-1 and 0: no edge);\n"
    "avl and binary read whitespace-separated 32-bit integers; convert reads one\n"
    "string a line; program reads a program's name and runs its main.\n"
    "Lines starting with '#' are skipped in numbers.\n"
    "--mermaid: the guide's pictures; --json: the steps as the page reads them;\n"
    "--calls: the trace names the program's calls behind each block;\n"
    "--lines: and under each call the program's lines it ran, loops folded.\n";

namespace
{

CommandLine wrong(const std::string &message)
{
    CommandLine line;
    line.error = message;
    return line;
}

} // namespace

namespace
{

// --help wins wherever it stands before "--", even after a mistake: it is
// what someone adds who needs the usage. -h only first, where no item can
// stand.
bool wants_help(const std::vector<std::string> &args)
{
    if (args[0] == "-h")
        return true;
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; i++)
        if (args[i] == "--help")
            return true;
    return false;
}

// The switch an option without a value sets, or null for none.
bool *flag_of(Request &request, const std::string &option)
{
    if (option == "--mermaid")
        return &request.mermaid;
    if (option == "--json")
        return &request.json;
    if (option == "--calls")
        return &request.calls;
    if (option == "--lines")
        return &request.lines;
    return nullptr;
}

// Reads the options and items after the command into line; false with the
// message in line.error.
bool read_options(const std::vector<std::string> &args, CommandLine &line)
{
    Request &request = line.request;
    bool options_done = false;
    for (std::size_t i = 1; i < args.size(); i++) {
        const std::string &a = args[i];
        const bool option = !options_done && a.size() > 1 && a[0] == '-' && a[1] == '-';
        if (!option) {
            request.arguments.push_back(a);
        } else if (a == "--") {
            options_done = true;
        } else if (bool *flag = flag_of(request, a)) {
            *flag = true;
        } else if (a == "--source" || a == "--file") {
            if (i + 1 == args.size()) {
                line.error = a + ": expected a value after it";
                return false;
            }
            (a == "--source" ? request.source : line.file) = args[++i];
        } else {
            line.error = "unknown option " + quoted(a) + "\n" + explore_usage;
            return false;
        }
    }
    return true;
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string> &args)
{
    if (args.empty())
        return wrong(std::string("expected a command\n") + explore_usage);
    CommandLine line;
    line.help = wants_help(args);
    if (line.help)
        return line;
    line.request.command = args[0];
    if (!read_options(args, line))
        return wrong(line.error);
    Request &request = line.request;
    if (request.command == "dijkstra") {
        // The matrix comes from one file or standard input, never items.
        if (request.arguments.size() > 1)
            return wrong("dijkstra reads one matrix file, found " +
                         std::to_string(request.arguments.size()) + " names");
        if (!request.arguments.empty() && !line.file.empty())
            return wrong("give the matrix file as an argument or --file, not both");
        if (!request.arguments.empty())
            line.file = request.arguments[0];
        request.arguments.clear();
    }
    request.from_arguments = !request.arguments.empty();
    if (request.from_arguments && !line.file.empty())
        return wrong("give the items as arguments or --file, not both");
    return line;
}

bool read_input(const std::string &path, std::string &text, std::string &error)
{
    std::FILE *file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    char buffer[4096];
    std::size_t got = 0;
    while (text.size() <= max_input_bytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    if (file != stdin)
        std::fclose(file);
    if (failed) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}
