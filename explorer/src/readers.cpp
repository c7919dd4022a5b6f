// The strict readers. Positions count from 1: lines split at "\n" (a "\r"
// before it belongs to the line end), columns count bytes.
#include "readers.h"

#include <cstdio>

namespace
{

// Turns input text or command-line arguments into checked matrices, words, integers and strings.
// The text readers refuse oversized input first, then split it into numbered lines; all but
// read_strings cut the lines into tokens with columns, and the number readers pass those to
// parse_int32. A problem becomes a ReadResult, through fail when it has a place in the text. The
// readers of matrices, lists and strings collect or check everything first and fill the caller's
// object last, so a failure leaves it as it was; read_word instead resets its result at the start.
constexpr std::int64_t int32_low = -2147483648LL;
constexpr std::int64_t int32_high = 2147483647LL;

// One line of the input: its number and its bytes without the line end.
struct Line {
    std::size_t number = 0;
    std::string text;
};

std::vector<Line> split_lines(const std::string &text)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::size_t stop = end;
        // The stop > start test keeps an empty line from looking at the byte before its own start.
        // On a last line without "\n" a trailing '\r' stays part of the text.
        if (!last && stop > start && text[stop - 1] == '\r')
            stop--;
        lines.push_back({lines.size() + 1, text.substr(start, stop - start)});
        // For the last line this steps past text.size(), which ends the loop.
        start = end + 1;
    }
    return lines;
}

// A place in the text, counted from 1.
struct Place {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The place just past the last byte.
Place end_place(const std::vector<Line> &lines, const std::string &text)
{
    if (lines.empty())
        return {1, 1};
    if (text.back() == '\n')
        return {lines.size() + 1, 1};
    return {lines.size(), lines.back().text.size() + 1};
}

// '\n' is absent because split_lines has already removed it. '\r' counts as blank, so one left on
// an unterminated last line does not become part of a token.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// A whitespace-separated word of a line and the column of its first byte.
struct Token {
    std::size_t column = 0;
    std::string text;
};

// "  7 -1" gives "7" at column 3 and "-1" at column 5. A token holds at least one byte, which
// skipped relies on when it looks at the first one.
std::vector<Token> tokens_of(const std::string &line)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            i++;
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && !is_blank(line[i]))
            i++;
        tokens.push_back({start + 1, line.substr(start, i - start)});
    }
    return tokens;
}

// True for a line the number readers skip: blank, or a '#' comment.
bool skipped(const std::vector<Token> &tokens)
{
    // Only the start of the line matters: in "1 # x" the '#' is an ordinary token, which a number
    // reader then rejects.
    return tokens.empty() || tokens.front().text[0] == '#';
}

// Parses an optional '-' and decimal digits into a 32-bit value; otherwise
// says what was wrong, without position.
std::string parse_int32(const std::string &text, std::int32_t &value)
{
    // The minus sign of typeset text looks like '-' but is another character.
    const std::string hint =
        text.find("\xE2\x88\x92") != std::string::npos ? ": type '-' for a minus sign" : "";
    // A lone "-" keeps i at 0 and fails in the loop as a non-digit. The test below therefore
    // catches just the empty text.
    std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return "expected an integer, found " + quoted(text);
    // Magnitude grows only while it is at most 2147483648, so it cannot pass 21474836489 and fits
    // in 64 bits. The loop still checks the remaining characters, so a long number with a letter
    // at its end is reported as no integer, not as out of range.
    std::int64_t magnitude = 0;
    for (; i < text.size(); i++) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return "expected an integer, found " + quoted(text) + hint;
        // Past 2^31 the value is out of range whatever follows; stop growing.
        if (magnitude <= int32_high + 1)
            magnitude = magnitude * 10 + (c - '0');
    }
    // The sign is applied in 64 bits, so "-2147483648" passes although its magnitude is one more
    // than the largest positive value.
    const std::int64_t signed_value = text[0] == '-' ? -magnitude : magnitude;
    if (signed_value < int32_low || signed_value > int32_high)
        return quoted(text) + " is outside the 32-bit range -2147483648 to 2147483647";
    // Reached only after the range test, so a failed parse leaves value untouched.
    value = static_cast<std::int32_t>(signed_value);
    return "";
}

ReadResult fail(Place place, const std::string &what)
{
    return {"line " + std::to_string(place.line) + ", column " + std::to_string(place.column) +
                ": " + what,
            place.line, place.column};
}

// The length of the well-formed UTF-8 character at text[i] of two to four
// bytes (no overlong form, surrogate or C1 control), or 0.
std::size_t utf8_length(const std::string &text, std::size_t i)
{
    // The unsigned cast matters where char is signed: a byte such as 0xE2 would otherwise be
    // negative and miss every range below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i);
    // ASCII bytes, continuation bytes, 0xC0, 0xC1 and anything above 0xF4 give 0, since no
    // well-formed longer character starts with them.
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // Has to come before the continuation bytes are read, as a character cut off by the end of
    // text would lead past it.
    if (length == 0 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; k++)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    // The second byte decides the special cases: after C2 the C1 controls, after E0 and F0 the
    // overlong forms, after ED the surrogates, and after F4 the values above U+10FFFF.
    const unsigned second = byte(i + 1);
    if ((lead == 0xC2 && second < 0xA0) || (lead == 0xE0 && second < 0xA0) ||
        (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

ReadResult too_long()
{
    return {too_long_message()};
}

// The first shown bytes of text between quote marks, escaped as quoted()
// says, quote itself among the escaped bytes; "..." after a cut.
std::string escaped(const std::string &text, std::size_t shown, char quote)
{
    std::string out(1, quote);
    for (std::size_t i = 0; i < text.size() && i < shown; i++) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t character = utf8_length(text, i);
        // A character is copied whole only if it ends within the first shown bytes. With shown at
        // 24, a three-byte character at index 23 fails this test, so its first byte is written as
        // \xHH and the cut follows.
        if (character > 0 && i + character <= shown) {
            out += text.substr(i, character);
            // The loop's own i++ adds the remaining one.
            i += character - 1;
        } else if (byte >= 0x20 && byte < 0x7F && byte != '\\' && text[i] != quote) {
            out += static_cast<char>(byte);
        } else {
            // An escape takes four characters and the terminating NUL, five of the eight bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
            out += escape;
        }
    }
    // Compares source bytes, not the length of out, which escapes can make longer than shown.
    if (text.size() > shown)
        out += "...";
    return out + quote;
}

} // namespace

std::string counted(std::size_t count, const std::string &word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string quoted(const std::string &text, std::size_t shown)
{
    return escaped(text, shown, '\'');
}

std::string literal(const std::string &text)
{
    // Passing the full size as the limit means a literal is not cut.
    return escaped(text, text.size(), '"');
}

// The first row that is not skipped fixes the size: its number of weights is also the number of
// rows required. The rows after it are measured against that count.
ReadResult read_matrix(const std::string &text, Matrix &matrix)
{
    // Checked before splitting, so the work and memory spent on an oversized input stay small.
    if (text.size() > max_input_bytes)
        return too_long();
    const std::vector<Line> lines = split_lines(text);
    std::vector<std::int32_t> weights;
    std::uint32_t count = 0;
    std::uint32_t rows = 0;
    std::size_t first_row_line = 0;
    for (const Line &line : lines) {
        const std::vector<Token> tokens = tokens_of(line.text);
        if (skipped(tokens))
            continue;
        if (rows == 0) {
            // The limit needs testing on the first row alone, since later rows may not exceed
            // count. tokens[max_nodes] is the first weight too many, and it exists because the
            // size is larger.
            if (tokens.size() > max_nodes)
                return fail({line.number, tokens[max_nodes].column},
                            "a row has at most " + counted(max_nodes, "weight") +
                                " (the explorer takes 1 to " + counted(max_nodes, "node") + ")");
            count = static_cast<std::uint32_t>(tokens.size());
            first_row_line = line.number;
        } else if (rows == count) {
            // Blank and '#' lines were skipped above, so they may follow a complete matrix; a
            // further row of anything else ends here.
            return fail({line.number, tokens.front().column},
                        "the matrix is complete with " + counted(count, "row") + " of " +
                            counted(count, "weight") + ", expected the end of the input");
        }
        const std::string like = "expected " + counted(count, "weight") + " like row 1 (line " +
                                 std::to_string(first_row_line) + ")";
        if (tokens.size() > count)
            return fail({line.number, tokens[count].column},
                        "row " + std::to_string(rows + 1) + " has more weights than " +
                            std::to_string(count) + ": " + like);
        // A missing weight has no column of its own, so the place is just past the line's last
        // byte: column 4 for "1 2" when three weights are needed.
        if (tokens.size() < count)
            return fail({line.number, line.text.size() + 1},
                        "row " + std::to_string(rows + 1) + " ends after " +
                            counted(tokens.size(), "weight") + ": " + like);
        for (const Token &token : tokens) {
            std::int32_t value = 0;
            const std::string problem = parse_int32(token.text, value);
            if (!problem.empty())
                return fail({line.number, token.column}, problem);
            weights.push_back(value);
        }
        rows++;
    }
    if (rows == 0)
        return fail(end_place(lines, text),
                    "expected a weight matrix (rows of integers), found the end of the input");
    // Three weights in row 1 and only two rows end up here. Too many rows were already refused
    // inside the loop.
    if (rows < count)
        return fail(end_place(lines, text), "expected " + counted(count, "row") +
                                                " (one per node), found " + std::to_string(rows) +
                                                " before the end of the input");
    // By now weights holds count * count values in row-major order, so the two fields are set
    // together and agree.
    matrix.count = count;
    matrix.weights = std::move(weights);
    return {};
}

ReadResult read_word(const std::string &text, const char *what, Word &word)
{
    if (text.size() > max_input_bytes)
        return too_long();
    const std::vector<Line> lines = split_lines(text);
    // A line of 0 marks that no word has been found yet, which works because real lines count from
    // 1. The reset also clears a word left by an earlier call.
    word = Word{};
    for (const Line &line : lines) {
        const std::vector<Token> tokens = tokens_of(line.text);
        if (skipped(tokens))
            continue;
        for (const Token &token : tokens) {
            // The place reported is that of the second word; the first stays in word although the
            // read fails.
            if (word.line != 0)
                return fail({line.number, token.column}, std::string("expected nothing after ") +
                                                             what + ", found " +
                                                             quoted(token.text));
            word = {token.text, line.number, token.column};
        }
    }
    if (word.line == 0)
        return fail(end_place(lines, text),
                    std::string("expected ") + what + ", found the end of the input");
    return {};
}

ReadResult read_source(const std::string &text, std::uint32_t count, std::uint32_t &source)
{
    // count has to be at least 1, since count - 1 is unsigned and would wrap at 0.
    const std::string expected =
        "source: expected a node number from 0 to " + std::to_string(count - 1) + ", found ";
    std::int32_t value = 0;
    // The order matters: value means something only once the parse succeeded, and the cast is
    // exact only once negatives are out. Every failure gets the same message, so the wording of
    // parse_int32 is dropped here.
    if (!parse_int32(text, value).empty() || value < 0 ||
        static_cast<std::uint32_t>(value) >= count)
        return {expected + quoted(text)};
    source = static_cast<std::uint32_t>(value);
    return {};
}

ReadResult read_integers(const std::string &text, const char *what, std::size_t limit,
                         std::vector<std::int32_t> &values)
{
    if (text.size() > max_input_bytes)
        return too_long();
    const std::vector<Line> lines = split_lines(text);
    std::vector<std::int32_t> read;
    for (const Line &line : lines) {
        const std::vector<Token> tokens = tokens_of(line.text);
        if (skipped(tokens))
            continue;
        for (const Token &token : tokens) {
            // Tested before parsing, so item limit + 1 is reported as one too many even when it is
            // not an integer. Exactly limit items pass.
            if (read.size() == limit)
                return fail({line.number, token.column}, "more than " + counted(limit, what));
            std::int32_t value = 0;
            const std::string problem = parse_int32(token.text, value);
            if (!problem.empty())
                return fail({line.number, token.column}, problem);
            read.push_back(value);
        }
    }
    if (read.empty())
        return fail(end_place(lines, text),
                    std::string("expected at least one ") + what + ", found the end of the input");
    values = std::move(read);
    return {};
}

ReadResult read_integer_arguments(const std::vector<std::string> &arguments, const char *what,
                                  std::size_t limit, std::vector<std::int32_t> &values)
{
    // Arguments have no place in a text, so these messages name the argument's number, counted
    // from 1, and leave line and column at 0.
    if (arguments.size() > limit)
        return {"argument " + std::to_string(limit + 1) + ": more than " + counted(limit, what)};
    std::vector<std::int32_t> read;
    for (std::size_t i = 0; i < arguments.size(); i++) {
        std::int32_t value = 0;
        const std::string problem = parse_int32(arguments[i], value);
        if (!problem.empty())
            return {"argument " + std::to_string(i + 1) + ": " + problem};
        read.push_back(value);
    }
    if (read.empty())
        return {std::string("expected at least one ") + what + " argument"};
    values = std::move(read);
    return {};
}

namespace
{

// Why s cannot be given to the conversions, or empty: at, when set, is the
// 0-based byte the problem starts at.
std::string string_problem(const std::string &s, std::size_t &at)
{
    // Looks no further than the first 64 bytes, so the earlier problem is the one reported. In a
    // string of 80 bytes, a NUL at index 10 is named as such, while one at index 70 gives way to
    // the length message.
    for (std::size_t i = 0; i < s.size() && i < max_string_length; i++)
        if (s[i] == '\0') {
            at = i;
            return "expected a byte other than NUL (the conversions take C strings)";
        }
    if (s.size() > max_string_length) {
        // Index 64 is the first byte too many; callers add 1 and report column or byte 65.
        at = max_string_length;
        return "a string has at most " + counted(max_string_length, "byte");
    }
    return "";
}

} // namespace

ReadResult read_strings(const std::string &text, std::vector<std::string> &strings)
{
    if (text.size() > max_input_bytes)
        return too_long();
    // The lines are used as they are, without tokens_of or skipped, so blanks are kept and a line
    // starting with '#' is a string like any other.
    const std::vector<Line> lines = split_lines(text);
    std::vector<std::string> read;
    for (const Line &line : lines) {
        // A line beyond max_items is refused before its content is looked at, so the count is
        // reported ahead of a problem inside that line.
        if (read.size() == max_items)
            return fail({line.number, 1}, "more than " + counted(max_items, "string"));
        std::size_t at = 0;
        const std::string problem = string_problem(line.text, at);
        if (!problem.empty())
            return fail({line.number, at + 1}, problem);
        read.push_back(line.text);
    }
    // Only an empty text yields no lines at all; a single "\n" gives one empty string and is
    // accepted.
    if (read.empty())
        return fail({1, 1}, "expected at least one string, found an empty input");
    strings = std::move(read);
    return {};
}

ReadResult read_string_arguments(const std::vector<std::string> &arguments,
                                 std::vector<std::string> &strings)
{
    if (arguments.size() > max_items)
        return {"argument " + std::to_string(max_items + 1) + ": more than " +
                counted(max_items, "string")};
    // The whole list is checked before strings is assigned, so one bad argument leaves the
    // caller's list unchanged.
    for (std::size_t i = 0; i < arguments.size(); i++) {
        std::size_t at = 0;
        const std::string problem = string_problem(arguments[i], at);
        if (!problem.empty())
            return {"argument " + std::to_string(i + 1) + ", byte " + std::to_string(at + 1) +
                    ": " + problem};
    }
    if (arguments.empty())
        return {"expected at least one string argument"};
    strings = arguments;
    return {};
}

std::string too_long_message()
{
    return "the input has more than " + counted(max_input_bytes, "byte");
}
