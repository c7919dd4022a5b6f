// JSON text, O(size of the output).
#include "json.h"

// Builds JSON by plain string appending: json_string escapes text, while JsonObject collects
// fields whose values must already be JSON, so callers pass strings through json_string first.
std::string json_string(const std::string &text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Unsigned, so bytes from 0x80 up do not turn negative and pass as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string json_number(std::int64_t value)
{
    return std::to_string(value);
}

JsonObject &JsonObject::add(const char *name, const std::string &json)
{
    // Empty text means no field yet, so the first add opens the brace that done closes.
    text += text.empty() ? "{\"" : ",\"";
    text += name;
    text += "\":";
    text += json;
    return *this;
}

std::string JsonObject::done() const
{
    return text.empty() ? "{}" : text + "}";
}

std::string json_ints(const std::vector<std::int32_t> &values)
{
    return json_array(values, [](std::int32_t v) { return json_number(v); });
}
