// Binary text to integer on the learner's data under both decimal_convert
// rules (Wendlecrest's lenient one, Hestergrove's strict one), read
// character by character as the rules read them. Also the notes, the trace
// and the page's JSON, made from those records.
#ifndef EXPLORER_DECIMAL_CONVERT_H
#define EXPLORER_DECIMAL_CONVERT_H

#include "calls.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One character, read from the right as decimal_convert reads it.
struct DigitStep {
    std::size_t position = 0; // index in the string
    char character = 0;
    std::size_t bit = 0;
    std::uint32_t contribution = 0; // what the lenient rule added for it
    std::int32_t value = 0;         // the lenient value of the characters read so far
    Call call;                      // the lenient rule on the tail read so far
};

enum class StrictStop {
    none,     // every character is a binary digit, and there are at most 32
    too_long, // more than 32 characters: refused on the length, no digit read
    foreign,  // a character other than '0' and '1', found reading from the right
};

// The explorer's own reading of why the strict rule gives -1 for text, and
// at which position (foreign only): the first check Hestergrove's
// decimal_convert fails.
StrictStop strict_stop(const std::string &text, std::size_t &position);

struct ConversionRun {
    std::string text;
    std::vector<DigitStep> digits; // every character, from the right
    std::int32_t lenient = 0;      // Wendlecrest's result
    std::int32_t strict = 0;       // Hestergrove's result
    StrictStop stop = StrictStop::none;
    std::size_t stop_position = 0;
    std::string lenient_line; // Wendlecrest's output line
    std::string strict_line;  // Hestergrove's output line
    std::string error;        // set when the strict result and the stop disagree
    std::vector<Call> calls;
};

// Converts text (no NUL in it) with both rules. O(length^2): the value so
// far is each rule's result for the string's tail.
ConversionRun record_conversion(const std::string &text);

// The string and how it is read.
std::string conversion_head_note(const ConversionRun &run);

// The headline over a string's bits: decimal_convert of "1101", bits below
// (the string as a call's argument shows it), or decimal_convert of "": no
// character.
std::string conversion_caption(const ConversionRun &run);

// Both rules' results, a line each: "lenient (Wendlecrest): 13".
std::vector<std::string> conversion_footer(const ConversionRun &run);

// What one character adds at its bit: "bit 0: adds 1".
std::string digit_effect(const DigitStep &digit);

// One character: its position, then its effect and the value so far.
std::string digit_note(const DigitStep &digit);

// Below one character's bit: its effect, and "value so far: 1".
std::vector<std::string> digit_footer(const DigitStep &digit);

// Why the strict rule gives -1; empty when it does not stop.
std::string strict_stop_note(const ConversionRun &run);

// Each string's notes (and with calls, the calls), then both programs' lines.
std::string conversion_trace(const std::vector<ConversionRun> &runs, CallDetail detail);

std::string conversion_json(const std::vector<ConversionRun> &runs);

#endif
