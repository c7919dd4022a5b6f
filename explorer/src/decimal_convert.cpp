// Both decimal_convert rules recorded from the programs' own functions: each
// rule on the whole string and the lenient one on every tail of it, with
// print_lenient_line and print_strict_line captured.
#include "decimal_convert.h"

#include "programs.h" // first: Wendlecrest.h and Hestergrove.h under their names here

#include "capture.h"
#include "json.h"
#include "line_output.h"
#include "line_trace.h"
#include "readers.h"

#include <algorithm>

namespace
{

// Runs one string through the lenient and strict rules and turns the record into trace text or
// page JSON. record_conversion does all the running: it calls both rules under line tracing,
// captures their printed lines, then calls the lenient rule again on each tail to get one step per
// character. strict_stop separately works out why the strict rule would refuse, and the record
// carries an error when the two disagree. The functions after that only read a finished
// ConversionRun, and trace and JSON share the same note builders, so their wording stays equal.
constexpr const char *wendlecrest = "Wendlecrest/src/Wendlecrest.cpp";
constexpr const char *hestergrove = "Hestergrove/src/Hestergrove.cpp";

} // namespace

// Writes position only after the length check passes, so for too_long the caller's value is left
// as it was. Empty text gives none with position 0.
StrictStop strict_stop(const std::string &text, std::size_t &position)
{
    if (text.size() > 32)
        return StrictStop::too_long;
    // The test uses the old value and then decrements, so the body sees size - 1 down to 0. For
    // "12a1" it passes '1' at 3 and stops at 'a', position 2; the '2' further left is not reached.
    for (position = text.size(); position-- > 0;)
        if (text[position] != '0' && text[position] != '1')
            return StrictStop::foreign;
    // The loop's last decrement took the unsigned position below 0 and wrapped it to the largest
    // size_t, so it is set back.
    position = 0;
    return StrictStop::none;
}

ConversionRun record_conversion(const std::string &text)
{
    ConversionRun run;
    run.text = text;
    // Points into run.text, not the parameter, because the pointer namer below measures addresses
    // against this buffer. run.text must not change while c_text is in use.
    const char *c_text = run.text.c_str();
    // The string a pointer local holds: the text, or a tail of it.
    line_trace_name_pointers([&run, c_text](const LineLocal &, std::uintptr_t address) {
        // Compared as integers, since a traced pointer may lie outside this string. The upper
        // bound includes the terminating NUL: for "1101" a pointer one past the last digit is
        // still named, as "text + 4".
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(c_text);
        if (address < start || address > start + run.text.size())
            return std::string();
        const std::size_t from = address - start;
        return from == 0 ? std::string("text") : "text + " + std::to_string(from);
    });
    TracedLines lenient_lines =
        traced_lines([&] { run.lenient = lenient_decimal_convert(c_text); });
    TracedLines strict_lines = traced_lines([&] { run.strict = strict_decimal_convert(c_text); });
    // The namer holds a reference to the local run, so it is cleared before this function returns,
    // and before the untraced calls below.
    line_trace_name_pointers({});
    run.lenient_line = printed([&] { print_lenient_line(c_text, run.lenient); });
    run.strict_line = printed([&] { print_strict_line(c_text, run.strict); });
    const std::string arguments = "(" + literal(text) + ")";
    const std::string l = std::to_string(run.lenient);
    const std::string s = std::to_string(run.strict);
    // The order matters: the traced lines are attached by index below, and json_conversion takes
    // its spans from the first call, the lenient one.
    run.calls = {
        {{"decimal_convert", wendlecrest},
         "decimal_convert" + arguments,
         l + " (Wendlecrest's, lenient)",
         {}},
        {{"decimal_convert", hestergrove},
         "decimal_convert" + arguments,
         s + " (Hestergrove's, strict)",
         {}},
        {{"print_lenient_line", "Wendlecrest/src/Wendlecrest.h"},
         "print_lenient_line(" + literal(text) + ", " + l + ")",
         "",
         {}},
        {{"print_strict_line", "Hestergrove/src/Hestergrove.h"},
         "print_strict_line(" + literal(text) + ", " + s + ")",
         "",
         {}},
    };
    // Moved in afterwards because elements of an initializer list are const and could only be
    // copied.
    run.calls[0].lines = std::move(lenient_lines);
    run.calls[1].lines = std::move(strict_lines);

    // The lenient value of the characters read so far is the rule's result
    // for the tail of the string that holds them.
    std::int32_t previous = 0;
    // For "1101" the tails "1", "01", "101" and "1101" have the values 1, 1, 5 and 13, so the
    // contributions are 1, 0, 4 and 8.
    for (std::size_t bit = 0; bit < text.size(); bit++) {
        DigitStep digit;
        digit.position = text.size() - 1 - bit;
        digit.character = text[digit.position];
        digit.bit = bit;
        digit.value = lenient_decimal_convert(c_text + digit.position);
        // Subtracted as unsigned so that bit 31 shows as a positive amount: going from 0 to
        // -2147483648 gives 2147483648.
        digit.contribution =
            static_cast<std::uint32_t>(digit.value) - static_cast<std::uint32_t>(previous);
        previous = digit.value;
        // The tail as the pointer the call gets, so a step's call stays short.
        digit.call = {{"decimal_convert", wendlecrest},
                      "decimal_convert(text + " + std::to_string(digit.position) + ")",
                      std::to_string(digit.value),
                      {}};
        run.digits.push_back(digit);
    }

    run.stop = strict_stop(run.text, run.stop_position);
    // A result of -1 alone does not prove a refusal, because 32 set bits read as an int32 are also
    // -1. So -1 is demanded only where a stop was found, and otherwise both rules must agree.
    const bool agrees = run.stop != StrictStop::none ? run.strict == -1 : run.strict == run.lenient;
    if (!agrees)
        run.error = "the strict rule gave " + std::to_string(run.strict) +
                    ", which the explorer's reading of the string does not explain";
    return run;
}

std::string conversion_head_note(const ConversionRun &run)
{
    const std::string text = quoted(run.text, max_string_length);
    return run.digits.empty() ? text + ": no character, value 0" : text + ", read from the right:";
}

std::string conversion_caption(const ConversionRun &run)
{
    return "decimal_convert of " + literal(run.text) +
           (run.digits.empty() ? ": no character" : ", bits below");
}

std::vector<std::string> conversion_footer(const ConversionRun &run)
{
    return {"lenient (Wendlecrest): " + std::to_string(run.lenient),
            "strict (Hestergrove): " + std::to_string(run.strict)};
}

std::string digit_effect(const DigitStep &d)
{
    const std::string bit = "bit " + std::to_string(d.bit) + ": ";
    // Tested before the character, so a '1' too far left is not described as adding something. In
    // a string of 33 characters this is the one at position 0.
    if (d.bit >= 32)
        return bit + "the 32-bit result has no bit " + std::to_string(d.bit) + ", adds 0";
    if (d.character == '1')
        return bit + "adds " + std::to_string(d.contribution);
    if (d.character == '0')
        return bit + "adds 0";
    return bit + "not '1', adds 0 (lenient)";
}

std::string digit_note(const DigitStep &d)
{
    return "position " + std::to_string(d.position) + " " + quoted(std::string(1, d.character)) +
           ", " + digit_effect(d) + ", value " + std::to_string(d.value);
}

std::vector<std::string> digit_footer(const DigitStep &d)
{
    return {digit_effect(d), "value so far: " + std::to_string(d.value)};
}

std::string strict_stop_note(const ConversionRun &run)
{
    switch (run.stop) {
    case StrictStop::too_long:
        return "the strict rule refuses the string on its length, before reading any digit: "
               "more than 32 characters, -1";
    case StrictStop::foreign:
        return "the strict rule stops here: not a binary digit, -1";
    case StrictStop::none:
        break;
    }
    return "";
}

// The length refusal comes before the digits and the foreign one right after the digit that caused
// it. Digits left of that one still follow, as the lenient rule reads on. Notes start with "#",
// while the programs' own lines are appended unchanged.
std::string conversion_trace(const std::vector<ConversionRun> &runs, CallDetail detail)
{
    std::string out;
    for (const ConversionRun &r : runs) {
        out += "# " + conversion_head_note(r) + "\n";
        if (r.stop == StrictStop::too_long)
            out += "#   " + strict_stop_note(r) + "\n";
        for (const DigitStep &d : r.digits) {
            out += "#   " + digit_note(d) + "\n";
            if (r.stop == StrictStop::foreign && d.position == r.stop_position)
                out += "#   " + strict_stop_note(r) + "\n";
        }
        if (!r.error.empty())
            out += "# recorder error: " + r.error + "\n";
        if (detail != CallDetail::none)
            out += call_lines(r.calls, detail == CallDetail::lines);
        out += r.lenient_line + r.strict_line;
    }
    return out;
}

namespace
{

std::string json_digit(const DigitStep &d)
{
    return JsonObject()
        .add("position", json_number(static_cast<std::int64_t>(d.position)))
        .add("char", json_string(std::string(1, d.character)))
        .add("bit", json_number(static_cast<std::int64_t>(d.bit)))
        .add("adds", json_number(d.contribution))
        .add("value", json_number(d.value))
        .add("note", json_string(digit_note(d)))
        .add("footer", json_array(digit_footer(d), json_string))
        .done();
}

// The position is null for too_long, where stop_position was never set by strict_stop.
std::string json_stop(const ConversionRun &r)
{
    if (r.stop == StrictStop::none)
        return "null";
    const bool foreign = r.stop == StrictStop::foreign;
    return JsonObject()
        .add("reason", json_string(foreign ? "foreign" : "too_long"))
        .add("position", foreign ? json_number(static_cast<std::int64_t>(r.stop_position)) : "null")
        .add("note", json_string(strict_stop_note(r)))
        .done();
}

std::string json_conversion(const ConversionRun &r)
{
    // Needs a run filled by record_conversion, as front() on empty calls is undefined. The spans
    // are asked for at most 32 iterations, however many digits there are.
    return JsonObject()
        .add("text", json_string(r.text))
        .add("note", json_string(conversion_head_note(r)))
        .add("digits", json_array(r.digits, json_digit))
        .add("lenient", json_number(r.lenient))
        .add("strict", json_number(r.strict))
        .add("stop", json_stop(r))
        .add("error", r.error.empty() ? "null" : json_string(r.error))
        .add("lenientLine", json_string(r.lenient_line))
        .add("strictLine", json_string(r.strict_line))
        .add("calls", json_calls(r.calls))
        .add("spans", json_spans(iteration_spans(r.calls.front().lines,
                                                 std::min<std::size_t>(r.digits.size(), 32))))
        .add("caption", json_string(conversion_caption(r)))
        .add("footer", json_array(conversion_footer(r), json_string))
        .done();
}

} // namespace

// "ok" is true even if a run holds a recorder error; that shows in the item's own "error" field.
std::string conversion_json(const std::vector<ConversionRun> &runs)
{
    return JsonObject()
        .add("ok", "true")
        .add("command", json_string("convert"))
        .add("items", json_array(runs, json_conversion))
        .done();
}
