// The explore command: the programs' functions on the learner's data, step
// by step, in the terminal. Exit status 0, or 2 with one message on
// standard error.
#include "explore.h"
#include "readers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const char usage[] =
    "usage: explore dijkstra [--source N] [--mermaid] [--json] [FILE]\n"
    "       explore avl      [--mermaid] [--json] [KEY... | --file FILE]\n"
    "       explore convert  [--json] [STRING... | --file FILE]\n"
    "       explore binary   [--json] [INTEGER... | --file FILE]\n"
    "Without items or a file, the input is read from standard input ('-' names it too).\n"
    "dijkstra reads a square weight matrix, one row a line (-1 and 0: no edge);\n"
    "avl and binary read whitespace-separated 32-bit integers; convert reads one\n"
    "string a line. Lines starting with '#' are skipped in numbers.\n";

// Reads the whole of path ("-" for standard input), at most one byte more
// than the readers take; false with a message when it cannot.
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

int fail(const std::string &message)
{
    std::fprintf(stderr, "explore: %s\n", message.c_str());
    return 2;
}

// Fills request and file from the arguments after the command; false with
// a message for an unknown option or a missing value.
bool parse_options(const std::vector<std::string> &args, Request &request, std::string &file,
                   std::string &error)
{
    bool options_done = false;
    for (std::size_t i = 1; i < args.size(); i++) {
        const std::string &a = args[i];
        const bool option = !options_done && a.size() > 1 && a[0] == '-' && a[1] == '-';
        if (!option) {
            request.arguments.push_back(a);
        } else if (a == "--") {
            options_done = true;
        } else if (a == "--mermaid") {
            request.mermaid = true;
        } else if (a == "--json") {
            request.json = true;
        } else if (a == "--source" || a == "--file") {
            if (i + 1 == args.size()) {
                error = a + ": expected a value after it";
                return false;
            }
            (a == "--source" ? request.source : file) = args[++i];
        } else {
            error = "unknown option " + quoted(a) + "\n" + usage;
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return fail(std::string("expected a command\n") + usage);
    // --help asks for the usage after a command too ("explore avl --help");
    // -h only in first place, where no item can stand.
    bool help = args[0] == "-h";
    for (const std::string &a : args)
        help = help || a == "--help";
    if (help) {
        std::fputs(usage, stdout);
        return 0;
    }
    Request request;
    request.command = args[0];
    std::string file;
    std::string error;
    if (!parse_options(args, request, file, error))
        return fail(error);
    if (request.command == "dijkstra") {
        // The matrix comes from a file or standard input, never arguments.
        if (request.arguments.size() > 1)
            return fail("dijkstra reads one matrix file, found " +
                        std::to_string(request.arguments.size()) + " names");
        if (!request.arguments.empty())
            file = request.arguments[0];
        request.arguments.clear();
    }
    request.from_arguments = !request.arguments.empty();
    if (request.from_arguments && !file.empty())
        return fail("give the items as arguments or --file, not both");
    if (!request.from_arguments && !read_input(file.empty() ? "-" : file, request.text, error))
        return fail(error);
    const Outcome outcome = explore(request);
    if (outcome.status != 0)
        return fail(outcome.error);
    std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
    return 0;
}
