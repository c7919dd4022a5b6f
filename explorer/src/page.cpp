// The page's way into the explorer, called from its script through
// Emscripten: explorer_run takes a command, the input with its length (so
// any byte, a NUL too, reaches the readers) and the source node, and
// answers JSON ("ok" false with the message for bad input);
// explorer_builtin gives the programs' built-in data for an editor,
// explorer_sources the programs' own source files and their functions,
// explorer_input_limit the readers' limit on an input and its message, and
// explorer_answer_size the length of the last answer.
#include "explore.h"
#include "json.h"
#include "readers.h"
#include "sources.h"

#include <cstddef>
#include <string>

namespace
{

// An answer lives until the next call, long enough for the page to copy it.
std::string answer;

} // namespace

extern "C" const char *explorer_run(const char *command, const char *text, std::size_t length,
                                    const char *source)
{
    Request request;
    request.command = command;
    request.text.assign(text, length);
    request.source = source;
    request.json = true;
    const Outcome outcome = explore(request);
    answer = outcome.status == 0 ? outcome.output : explore_error_json(outcome);
    return answer.c_str();
}

// The bytes of the last answer, so the page can decode it without a
// search for its end.
extern "C" std::size_t explorer_answer_size()
{
    return answer.size();
}

extern "C" const char *explorer_builtin(const char *command)
{
    answer = builtin_input(command);
    return answer.c_str();
}

extern "C" const char *explorer_sources()
{
    answer = sources_json();
    return answer.c_str();
}

extern "C" const char *explorer_input_limit()
{
    answer = JsonObject()
                 .add("bytes", json_number(static_cast<std::int64_t>(max_input_bytes)))
                 .add("error", json_string(too_long_message()))
                 .done();
    return answer.c_str();
}
