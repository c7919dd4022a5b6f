// The explorer's techniques, one record each: the command that names it,
// its run from a request to an outcome, the programs' built-in data as its
// input, and whether the guide has pictures of it. explore() and
// builtin_input() find a technique here and nowhere else.
#ifndef EXPLORER_TECHNIQUES_H
#define EXPLORER_TECHNIQUES_H

#include "explore.h"

#include <cstddef>
#include <string>

struct Technique {
    const char *command;                    // as typed: "dijkstra"
    Outcome (*run)(const Request &request); // reads the input strictly and records the run
    std::string (*builtin)();               // the programs' built-in data, as input to run
    bool pictures;                          // --mermaid draws the guide's pictures
};

extern const Technique techniques[];
extern const std::size_t technique_count;

// The technique command names, or null for none.
const Technique *find_technique(const std::string &command);

// The commands in table order as a list, "dijkstra, avl, convert or
// binary"; with pictures_only, those with pictures, joined by "and".
std::string technique_commands(bool pictures_only);

#endif
