// The conversions on the learner's data: binary text to integer under both
// decimal_convert rules (Wendlecrest's lenient one, Hestergrove's strict
// one), read character by character as the rules read them, and integer to
// binary text with Pellimore's binary_convert and its scratch digits. Also
// the notes, the traces and the page's JSON, made from those records.
#ifndef EXPLORER_CONVERSIONS_H
#define EXPLORER_CONVERSIONS_H

#include "calls.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- binary text to integer ----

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

// One character: its bit and what it adds.
std::string digit_note(const DigitStep &digit);

// Why the strict rule gives -1; empty when it does not stop.
std::string strict_stop_note(const ConversionRun &run);

// Each string's notes (and with calls, the calls), then both programs' lines.
std::string conversion_trace(const std::vector<ConversionRun> &runs, bool calls);

std::string conversion_json(const std::vector<ConversionRun> &runs);

// ---- integer to binary text ----

// One division of binary_convert.
struct Division {
    std::int32_t dividend = 0;
    std::int32_t quotient = 0;
    std::int32_t digit = 0; // the remainder, as binary_convert stored it in binary[]
};

struct BinaryRun {
    std::int32_t value = 0;
    std::vector<Division> divisions; // empty for 0 and for a negative value
    std::string digits;              // binary_convert's string
    bool failed = false;             // binary_convert returned null
    std::string line;                // what Pellimore writes for the value
    std::vector<Call> calls;
};

// Converts value with binary_convert and reads its scratch digits.
// O(log value).
BinaryRun record_binary(std::int32_t value);

// The value and how it is divided.
std::string binary_head_note(const BinaryRun &run);

// One division and the digit it stores.
std::string division_note(const Division &division, std::size_t index);

// The copy out of binary[]; empty when nothing was divided.
std::string binary_end_note(const BinaryRun &run);

// Each value's notes (and with calls, the calls), then Pellimore's line.
std::string binary_trace(const std::vector<BinaryRun> &runs, bool calls);

std::string binary_json(const std::vector<BinaryRun> &runs);

#endif
