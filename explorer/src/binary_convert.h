// Integer to binary text on the learner's data: Pellimore's binary_convert
// and its scratch digits in binary[], one division a step. Also the notes,
// the trace and the page's JSON, made from those records.
#ifndef EXPLORER_BINARY_CONVERT_H
#define EXPLORER_BINARY_CONVERT_H

#include "calls.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// The headline over a value's divisions: "dividing 6 by 2: binary[], least
// significant digit first"; the head note for a value not divided.
std::string binary_caption(const BinaryRun &run);

// The headline over the copy out of binary[]: "the string: binary[] copied
// in reverse", or what stands in its place when there is no digit or no
// string.
std::string binary_end_caption(const BinaryRun &run);

// What binary_convert gave, a line: "binary_convert(6) = \"110\"", in its
// call's words.
std::vector<std::string> binary_footer(const BinaryRun &run);

// One division: "6 / 2 = 3 remainder 0".
std::string division_words(const Division &division);

// One division and the digit it stores: its words, then "binary[0] = 0".
std::string division_note(const Division &division, std::size_t index);

// The copy out of binary[]; empty when nothing was divided.
std::string binary_end_note(const BinaryRun &run);

// Each value's notes (and with calls, the calls), then Pellimore's line.
std::string binary_trace(const std::vector<BinaryRun> &runs, CallDetail detail);

std::string binary_json(const std::vector<BinaryRun> &runs);

#endif
