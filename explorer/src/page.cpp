// The page's way into the explorer: one C function that the page's script
// calls through Emscripten with a command, the input and the source node,
// and that answers JSON (with "ok" false and the message for bad input).
#include "explore.h"

#include <string>

extern "C" const char *explorer_run(const char *command, const char *text, const char *source)
{
    // The answer lives until the next call, long enough for the page to
    // copy it out.
    static std::string answer;
    Request request;
    request.command = command;
    request.text = text;
    request.source = source;
    request.json = true;
    const Outcome outcome = explore(request);
    answer = outcome.status == 0 ? outcome.output : explore_error_json(outcome.error);
    return answer.c_str();
}
