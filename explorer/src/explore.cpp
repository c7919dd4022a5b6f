// The explorer's one entry: finds the request's technique in the table and
// runs it, which reads the input strictly, records the run and writes it as
// a trace, JSON or the guide's pictures. Also the programs' built-in data
// as the page's editors show it.
#include "explore.h"

#include "json.h"
#include "readers.h"
#include "techniques.h"

#include <cstdint>

std::string explore_error_json(const Outcome &outcome)
{
    const bool placed = outcome.line > 0;
    return JsonObject()
        .add("ok", "false")
        .add("error", json_string(outcome.error))
        .add("line", placed ? json_number(static_cast<std::int64_t>(outcome.line)) : "null")
        .add("column", placed ? json_number(static_cast<std::int64_t>(outcome.column)) : "null")
        .done();
}

Outcome explore(const Request &request)
{
    const Technique *technique = find_technique(request.command);
    if (request.mermaid && (technique == nullptr || !technique->pictures))
        return {2, "",
                "--mermaid: the guide has pictures for " + technique_commands(true) + " only"};
    if (technique == nullptr)
        return {2, "",
                "unknown command " + quoted(request.command) + ": expected " +
                    technique_commands(false)};
    return technique->run(request);
}

std::string builtin_input(const std::string &command)
{
    const Technique *technique = find_technique(command);
    return technique == nullptr ? "" : technique->builtin();
}
