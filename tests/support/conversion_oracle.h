// Reference results for the binary-text conversions, computed with the
// standard library's base-2 number parsing and formatting.
#ifndef CONVERSION_ORACLE_H
#define CONVERSION_ORACLE_H

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

// The strict rule's result for text (no NUL inside): the value of up to 32
// binary digits read as unsigned and then as signed, 0 for the empty
// string, -1 for a character other than '0' and '1' or for more than 32
// characters.
inline std::int32_t oracle_strict(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text.size() > 32 || text.find_first_not_of("01") != std::string_view::npos)
        return -1;
    std::uint32_t value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value, 2);
    if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size())
        return -1;
    return static_cast<std::int32_t>(value);
}

// The lenient rule's result for text (no NUL inside): the strict result of
// its last 32 characters after every character but '1' becomes '0'.
inline std::int32_t oracle_lenient(std::string_view text)
{
    if (text.size() > 32)
        text.remove_prefix(text.size() - 32);
    std::string digits(text);
    for (char &c : digits)
        if (c != '1')
            c = '0';
    return oracle_strict(digits);
}

// The binary digits of value, most significant first: "0" for 0, "" for a
// negative value.
inline std::string oracle_binary(std::int32_t value)
{
    if (value < 0)
        return "";
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, 2);
    return std::string(digits, written.ptr);
}

#endif
