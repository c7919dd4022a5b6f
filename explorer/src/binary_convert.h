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

// One division and the digit it stores.
std::string division_note(const Division &division, std::size_t index);

// The copy out of binary[]; empty when nothing was divided.
std::string binary_end_note(const BinaryRun &run);

// Each value's notes (and with calls, the calls), then Pellimore's line.
std::string binary_trace(const std::vector<BinaryRun> &runs, bool calls);

std::string binary_json(const std::vector<BinaryRun> &runs);

#endif
