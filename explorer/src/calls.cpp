// Calls as the page reads them, each driven call placed on its line of
// the driver.
#include "calls.h"

#include "json.h"
#include "line_output.h"
#include "sources.h"

#include <cstdint>

// Renders recorded calls for two readers: JSON objects for the page and "#" lines for the terminal
// trace. An empty driver name marks a call the explorer made itself, and only for other calls is
// the source searched for the call's line. json_calls applies json_call to each element, while
// call_lines works from the same records without looking up drivers.
std::size_t driver_line(const Call &call)
{
    if (call.driver.name[0] == '\0')
        return 0;
    return call_site_line(call.driver.name, call.driver.path, call.function.name, call.site);
}

std::string json_call(const Call &call)
{
    const bool driven = call.driver.name[0] != '\0';
    // Zero here can also mean a driver whose source lacks the call; driven keeps the two apart,
    // giving a driver object with a null line instead of a null driver.
    const std::size_t line = driver_line(call);
    return JsonObject()
        .add("name", json_string(call.function.name))
        .add("path", json_string(call.function.path))
        .add("text", json_string(call.text))
        .add("result", call.result.empty() ? "null" : json_string(call.result))
        .add("driver",
             driven ? JsonObject()
                          .add("name", json_string(call.driver.name))
                          .add("path", json_string(call.driver.path))
                          .add("line",
                               line == 0 ? "null" : json_number(static_cast<std::int64_t>(line)))
                          .done()
                    : "null")
        .add("lines", json_lines(call.lines))
        .done();
}

std::string json_calls(const std::vector<Call> &calls)
{
    return json_array(calls, json_call);
}

std::string call_lines(const std::vector<Call> &calls, bool lines)
{
    std::string out;
    for (const Call &call : calls) {
        // An empty result drops the arrow as well, leaving just the call's text.
        out += "#   " + call.text + (call.result.empty() ? "" : " -> " + call.result) + "\n";
        if (lines)
            out += folded_lines(call.lines, "#     ");
    }
    return out;
}
