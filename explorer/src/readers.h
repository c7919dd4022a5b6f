// Strict readers of the learner's input: a weight matrix, keys, binary
// strings and integers. Each reader either fills its result or returns one
// message naming the line and column (or the argument) and what was
// expected; it never reads past its input. O(input length).
#ifndef EXPLORER_READERS_H
#define EXPLORER_READERS_H

#include <cstdint>
#include <string>
#include <vector>

// Limits of what the explorer takes.
constexpr std::uint32_t max_nodes = 26;
constexpr std::size_t max_items = 1000;    // keys, strings
constexpr std::size_t max_integers = 2048; // room for Pellimore's 0 to 1024
constexpr std::size_t max_string_length = 64;
constexpr std::size_t max_input_bytes = 1 << 20;

// A square weight matrix in the programs' form: row-major, -1 and 0 for no
// edge.
struct Matrix {
    std::uint32_t count = 0;
    std::vector<std::int32_t> weights;
};

// What a reader gives back: empty error on success. line and column (from
// 1) are the place the message names, 0 when it names no place in the text.
struct ReadResult {
    std::string error;
    std::size_t line = 0;
    std::size_t column = 0;
    bool ok() const
    {
        return error.empty();
    }
};

// Reads rows of whitespace-separated 32-bit integers, one row a line, 1 to
// max_nodes rows of as many weights as rows. Blank lines and lines whose
// first non-blank character is '#' are skipped.
ReadResult read_matrix(const std::string &text, Matrix &matrix);

// Reads a source node for a graph of count nodes from text (an option's
// value).
ReadResult read_source(const std::string &text, std::uint32_t count, std::uint32_t &source);

// Reads 1 to limit whitespace-separated 32-bit integers; blank lines and
// '#' lines are skipped. what names one item in messages ("key").
ReadResult read_integers(const std::string &text, const char *what, std::size_t limit,
                         std::vector<std::int32_t> &values);

// The same from command-line arguments, one integer each.
ReadResult read_integer_arguments(const std::vector<std::string> &arguments, const char *what,
                                  std::size_t limit, std::vector<std::int32_t> &values);

// Reads 1 to max_items strings, one a line (every line, an empty one too),
// each up to max_string_length bytes of anything but NUL. A line ends at
// "\n" or "\r\n"; a last line without one counts.
ReadResult read_strings(const std::string &text, std::vector<std::string> &strings);

// The same from command-line arguments, one string each.
ReadResult read_string_arguments(const std::vector<std::string> &arguments,
                                 std::vector<std::string> &strings);

// What a reader says of an input past max_input_bytes.
std::string too_long_message();

// One word of the input and where it starts.
struct Word {
    std::string text;
    std::size_t line = 0;
    std::size_t column = 0;
};

// Reads exactly one whitespace-separated word, what naming it in messages
// ("a program's name"); blank and '#' lines around it are skipped.
ReadResult read_word(const std::string &text, const char *what, Word &word);

// text as it can be quoted in a message, as the learner typed it:
// printable ASCII and well-formed UTF-8 characters as they are, every other
// byte (control bytes, stray bytes, and the quote and backslash) as \xHH;
// cut after shown bytes with "...".
std::string quoted(const std::string &text, std::size_t shown = 24);

// count and the word for one thing, made plural unless count is 1:
// "1 node", "2 nodes".
std::string counted(std::size_t count, const std::string &word);

// text as a C string literal, as a call's argument is shown: in double
// quotes, each byte that quoted() escapes and the double quote as \xHH.
std::string literal(const std::string &text);

#endif
