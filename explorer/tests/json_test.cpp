// The JSON strings the page reads: every byte of a learner's input comes
// back out of a JSON reader as it went in. The reader here is the test's
// own, of the escapes JSON defines.
#include "json.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Decodes a JSON string literal of \" \\ \n and \u00XX escapes; fails the
// test on a raw control byte, which JSON forbids.
std::string decoded(const std::string &json)
{
    EXPECT_GE(json.size(), 2u);
    EXPECT_EQ(json.front(), '"');
    EXPECT_EQ(json.back(), '"');
    std::string out;
    for (std::size_t i = 1; i + 1 < json.size(); i++) {
        const auto byte = static_cast<unsigned char>(json[i]);
        EXPECT_GE(byte, 0x20u) << "raw control byte at " << i;
        if (json[i] != '\\') {
            EXPECT_NE(json[i], '"') << "bare quote at " << i;
            out += json[i];
            continue;
        }
        const char kind = json[++i];
        if (kind == 'u') {
            EXPECT_EQ(json.substr(i + 1, 2), "00");
            out += static_cast<char>(std::stoi(json.substr(i + 3, 2), nullptr, 16));
            i += 4;
        } else {
            out += kind == 'n' ? '\n' : kind;
        }
    }
    return out;
}

TEST(JsonString, KeepsEveryByteButEscapesWhatJsonForbids)
{
    std::string every;
    for (int b = 1; b < 256; b++)
        every += static_cast<char>(b);
    EXPECT_EQ(decoded(json_string(every)), every);
    EXPECT_EQ(json_string("a\"b\\c\n\x01\x7F"), "\"a\\\"b\\\\c\\n\\u0001\\u007f\"");
}

} // namespace
