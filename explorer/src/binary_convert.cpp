// binary_convert recorded from Pellimore's own function: the call made with
// Pellimore's lines captured, and its binary[] digits read after the call.
#include "binary_convert.h"

#include "Pellimore.h"
#include "capture.h"
#include "json.h"
#include "line_output.h"
#include "readers.h"

#include <cstdlib>

namespace
{

// Runs binary_convert once per value under output capture and line tracing, then turns the record
// into terminal text or JSON. record_binary builds a BinaryRun; the note, caption and footer
// functions read only that record, so they can run long after binary[] has changed. Both
// binary_trace and binary_json draw their wording from those same functions. The binary_convert
// call sits first in run.calls whether it succeeded or not, and later code relies on that
// position.
constexpr const char *pellimore = "Pellimore/src/Pellimore.cpp";

} // namespace

namespace
{

// Follows the stores into Pellimore's digit array: each digit a line wrote.
bool digit_store(std::uintptr_t address, std::string &slot, std::string &value)
{
    constexpr std::size_t slots = sizeof binary / sizeof binary[0];
    const auto start = reinterpret_cast<std::uintptr_t>(binary);
    // The range is half open: the address just past the last slot is refused, so the read of
    // binary[i] below stays inside the array.
    if (address < start || address >= start + slots)
        return false;
    // The byte offset serves directly as the index, which holds while one element of binary[]
    // takes one byte.
    const std::size_t i = address - start;
    slot = "binary[" + std::to_string(i) + "]";
    value = std::to_string(binary[i]);
    return true;
}

} // namespace

BinaryRun record_binary(std::int32_t value)
{
    BinaryRun run;
    run.value = value;
    char *text = nullptr;
    // What Pellimore's main writes for one value, with its own line printers.
    TracedLines converting;
    // The lambda captures by reference, so text and converting outlive the capture and are used
    // below.
    run.line = printed([&] {
        line_trace_name_stores(digit_store);
        converting = traced_lines([&] { text = binary_convert(value); });
        // The namer is cleared as soon as the conversion ends, so a later trace doesn't report its
        // stores as binary[] slots.
        line_trace_name_stores({});
        if (text != nullptr)
            print_binary_line(value, text);
        else
            print_binary_failure(value);
    });
    // A null string leaves digits and divisions empty, so failed is what tells this run from a
    // negative value's.
    if (text == nullptr) {
        run.failed = true;
        const std::string v = std::to_string(value);
        run.calls = {{{"binary_convert", pellimore}, "binary_convert(" + v + ")", "null", {}},
                     {{"print_binary_failure", "Pellimore/src/Pellimore.h"},
                      "print_binary_failure(" + v + ")",
                      "",
                      {}}};
        run.calls[0].lines = std::move(converting);
        return run;
    }
    // The string is copied before the free, since binary_convert's result belongs to the caller.
    run.digits = text;
    std::free(text);
    const std::string v = std::to_string(value);
    run.calls = {
        {{"binary_convert", pellimore}, "binary_convert(" + v + ")", literal(run.digits), {}},
        {{"print_binary_line", "Pellimore/src/Pellimore.h"},
         "print_binary_line(" + v + ", " + literal(run.digits) + ")",
         "",
         {}}};
    run.calls[0].lines = std::move(converting);
    // Zero has a digit but no recorded division, so the test is on the value and not on the length
    // of digits.
    if (value > 0) {
        std::int32_t dividend = value;
        // The string has one character per division, so its length bounds the loop, while
        // binary[i] holds the i-th remainder. For 6 the string is "110" and the records are 6, 3,
        // 0, then 3, 1, 1, then 1, 0, 1.
        for (std::size_t i = 0; i < run.digits.size(); i++) {
            run.divisions.push_back({dividend, dividend / 2, binary[i]});
            dividend /= 2;
        }
    }
    return run;
}

std::string binary_head_note(const BinaryRun &run)
{
    const std::string v = std::to_string(run.value);
    // Failure is tested first because it can occur for any value, and the notes below would then
    // describe digits that were never returned.
    if (run.failed)
        return v + ": binary_convert could not allocate its string";
    if (run.value == 0)
        return "0: binary[0] = 0, one digit";
    if (run.value < 0)
        return v + ": a negative value takes no digit, the empty string";
    return v + ": divide by 2 until 0, each remainder a digit";
}

std::string binary_caption(const BinaryRun &run)
{
    // Zero, negative values and failed runs all have no divisions and share this path.
    if (run.divisions.empty())
        return binary_head_note(run);
    return "dividing " + std::to_string(run.value) +
           " by 2: binary[], least significant digit first";
}

std::string binary_end_caption(const BinaryRun &run)
{
    if (run.failed)
        return "no string: binary_convert could not allocate it";
    // Reached only after failed is ruled out, since a failed run has empty digits too.
    if (run.digits.empty())
        return "the string: empty, binary[] took no digit";
    return "the string: binary[] copied in reverse";
}

std::vector<std::string> binary_footer(const BinaryRun &run)
{
    // front() needs a non-empty list, which both branches of record_binary provide; a failed run
    // reads "= null" here.
    const Call &convert = run.calls.front();
    return {convert.text + " = " + convert.result};
}

std::string division_words(const Division &d)
{
    return std::to_string(d.dividend) + " / 2 = " + std::to_string(d.quotient) + " remainder " +
           std::to_string(d.digit);
}

std::string division_note(const Division &d, std::size_t index)
{
    return division_words(d) + ": binary[" + std::to_string(index) +
           "] = " + std::to_string(d.digit);
}

std::string binary_end_note(const BinaryRun &run)
{
    // Returning early also keeps size() - 1 below from wrapping around on an empty list. For 6 the
    // note runs from binary[2] down to binary[0].
    if (run.divisions.empty())
        return "";
    return "copied in reverse, binary[" + std::to_string(run.divisions.size() - 1) +
           "] down to binary[0]: \"" + run.digits + "\"";
}

std::string binary_trace(const std::vector<BinaryRun> &runs, CallDetail detail)
{
    std::string out;
    for (const BinaryRun &r : runs) {
        out += "# " + binary_head_note(r) + "\n";
        for (std::size_t i = 0; i < r.divisions.size(); i++)
            out += "#   " + division_note(r.divisions[i], i) + "\n";
        if (!r.divisions.empty())
            out += "#   " + binary_end_note(r) + "\n";
        // Both calls and lines list the calls; only lines folds the traced source lines under
        // each.
        if (detail != CallDetail::none)
            out += call_lines(r.calls, detail == CallDetail::lines);
        // Pellimore's captured text goes in without a "#" prefix or an added newline, so it stays
        // exactly as printed.
        out += r.line;
    }
    return out;
}

namespace
{

std::string json_division(const BinaryRun &r, std::size_t i)
{
    const Division &d = r.divisions[i];
    return JsonObject()
        .add("dividend", json_number(d.dividend))
        .add("quotient", json_number(d.quotient))
        .add("digit", json_number(d.digit))
        .add("note", json_string(division_note(d, i)))
        .add("footer", "[" + json_string(division_words(d)) + "]")
        .done();
}

std::string json_binary(const BinaryRun &r)
{
    // The bracket opened here is closed where the string is added to the object, so no divisions
    // gives "[]".
    std::string divisions = "[";
    for (std::size_t i = 0; i < r.divisions.size(); i++)
        divisions += (i == 0 ? "" : ",") + json_division(r, i);
    return JsonObject()
        .add("value", json_number(r.value))
        .add("note", json_string(binary_head_note(r)))
        .add("divisions", divisions + "]")
        .add("endNote", json_string(binary_end_note(r)))
        .add("digits", json_string(r.digits))
        .add("failed", r.failed ? "true" : "false")
        .add("line", json_string(r.line))
        .add("calls", json_calls(r.calls))
        .add("spans", json_spans(iteration_spans(r.calls.front().lines, r.divisions.size())))
        .add("caption", json_string(binary_caption(r)))
        .add("endCaption", json_string(binary_end_caption(r)))
        .add("footer", json_array(binary_footer(r), json_string))
        .done();
}

} // namespace

std::string binary_json(const std::vector<BinaryRun> &runs)
{
    return JsonObject()
        .add("ok", "true")
        .add("command", json_string("binary"))
        .add("items", json_array(runs, json_binary))
        .done();
}
