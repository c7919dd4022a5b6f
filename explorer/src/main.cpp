// The explore command: the programs' functions on the learner's data, step
// by step, in the terminal. Exit status 0, or 2 with one message on
// standard error.
#include "command_line.h"
#include "explore.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

int fail(const std::string &message)
{
    std::fprintf(stderr, "explore: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    CommandLine line = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help) {
        std::fputs(explore_usage, stdout);
        return 0;
    }
    if (!line.error.empty())
        return fail(line.error);
    std::string error;
    if (!line.request.from_arguments &&
        !read_input(line.file.empty() ? "-" : line.file, line.request.text, error))
        return fail(error);
    const Outcome outcome = explore(line.request);
    if (outcome.status != 0)
        return fail(outcome.error);
    std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
    return 0;
}
