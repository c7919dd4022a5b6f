// The explore command's arguments: the command, its options and its items,
// read into a request, or one message for arguments that make no sense; and
// the input from the file they name.
#ifndef EXPLORER_COMMAND_LINE_H
#define EXPLORER_COMMAND_LINE_H

#include "explore.h"

#include <string>
#include <vector>

// The usage text that --help prints and a wrong command line ends with.
extern const char explore_usage[];

struct CommandLine {
    bool help = false; // --help anywhere before "--", or -h first; then nothing else is set
    Request request;
    std::string file;  // where the input comes from when not from arguments; "-" or ""
                       // for standard input
    std::string error; // set when the arguments are wrong; then nothing else is
};

// Reads the arguments after the program's name. Options start with "--";
// after "--" everything is an item. --source and --file take the next
// argument as their value. dijkstra reads one matrix file, never items.
CommandLine parse_command_line(const std::vector<std::string> &args);

// Reads the whole of path ("-" for standard input) into text, at most a
// buffer more than the readers take, so that they see an input too long;
// false with a message when it cannot.
bool read_input(const std::string &path, std::string &text, std::string &error);

#endif
