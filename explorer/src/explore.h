// The explorer's one entry: a command name, the learner's input and the
// options in, the whole output or one message out. The terminal command
// and the page both go through it.
#ifndef EXPLORER_EXPLORE_H
#define EXPLORER_EXPLORE_H

#include <string>
#include <vector>

struct Request {
    std::string command;         // dijkstra, avl, convert or binary
    std::string text;            // the input, when not from arguments
    bool from_arguments = false; // take the items from arguments
    std::vector<std::string> arguments;
    std::string source = "0"; // dijkstra's source node, as typed
    bool mermaid = false;     // the guide's pictures instead of the trace
    bool json = false;        // the steps as JSON, for the page
    bool calls = false;       // the trace names the calls behind each block
    bool lines = false;       // and the programs' lines each call ran
};

struct Outcome {
    int status = 0;       // 0, or 2 for bad input
    std::string output;   // the trace, pictures or JSON
    std::string error;    // the message for bad input
    std::size_t line = 0; // the place in the input it names, from 1; 0 for none
    std::size_t column = 0;
};

// Reads the request's input strictly and records the run.
Outcome explore(const Request &request);

// The built-in data of the programs behind command, as input to it:
// Marrowfen's and Quillstep's matrix, Brindlecot's keys, Hestergrove's
// strings (Wendlecrest's and two more), Pellimore's values; empty for an
// unknown command.
std::string builtin_input(const std::string &command);

// The JSON the page reads for bad input:
// {"ok":false,"error":message,"line":L,"column":C}, with null for no place.
std::string explore_error_json(const Outcome &outcome);

#endif
