// The JSON the page reads, written field by field: strings escaped so that
// any byte of the learner's input survives, numbers in decimal.
#ifndef EXPLORER_JSON_H
#define EXPLORER_JSON_H

#include <cstdint>
#include <string>
#include <vector>

// text as a JSON string: quote, backslash and control bytes escaped; other
// bytes pass through, and the page reads them as UTF-8.
std::string json_string(const std::string &text);

std::string json_number(std::int64_t value);

// One JSON object, field by field.
struct JsonObject {
    std::string text;

    JsonObject &add(const char *name, const std::string &json);
    std::string done() const;
};

template <typename T, typename F> std::string json_array(const std::vector<T> &items, F item)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); i++) {
        if (i != 0)
            out += ',';
        out += item(items[i]);
    }
    out += ']';
    return out;
}

std::string json_ints(const std::vector<std::int32_t> &values);

#endif
