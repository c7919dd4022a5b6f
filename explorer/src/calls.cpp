// Calls as the page reads them.
#include "calls.h"

#include "json.h"

std::string json_call(const Call &call)
{
    const bool driven = call.driver.name[0] != '\0';
    return JsonObject()
        .add("name", json_string(call.function.name))
        .add("path", json_string(call.function.path))
        .add("text", json_string(call.text))
        .add("result", call.result.empty() ? "null" : json_string(call.result))
        .add("driver", driven ? JsonObject()
                                    .add("name", json_string(call.driver.name))
                                    .add("path", json_string(call.driver.path))
                                    .done()
                              : "null")
        .done();
}

std::string json_calls(const std::vector<Call> &calls)
{
    return json_array(calls, json_call);
}

std::string call_lines(const std::vector<Call> &calls)
{
    std::string out;
    for (const Call &call : calls)
        out += "#   " + call.text + (call.result.empty() ? "" : " -> " + call.result) + "\n";
    return out;
}
