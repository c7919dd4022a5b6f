// Binary text conversions beside the standard library's: the strict
// decimal_convert against std::from_chars (base 2) on strings of 8, 16 and
// 31 digits, and binary_convert against std::to_chars (base 2) into a newly
// allocated buffer, as binary_convert's result is, on values of 1 to 31
// bits; bare std::to_chars into a buffer on the stack is the floor, what is
// left without the allocation. All sides of a family take the same inputs,
// a pool of random ones cycled so no branch pattern repeats.
#include "suites.h"

#include "Hestergrove.h"
#include "Pellimore.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace
{

// A power of two, so the pool index wraps with a mask.
constexpr std::size_t pool_size = 1024;

// pool_size random strings of exactly digits binary digits.
std::vector<std::string> digit_strings(std::int64_t digits)
{
    std::mt19937 rng(static_cast<std::uint32_t>(1000 + digits));
    std::vector<std::string> pool(pool_size, std::string(static_cast<std::size_t>(digits), '0'));
    for (auto &s : pool)
        for (auto &c : s)
            c = (rng() & 1u) != 0 ? '1' : '0';
    return pool;
}

// The standard library's conversion under the same strict rule: the whole
// string must be binary digits, or the result is -1. It takes the same
// NUL-terminated text, so it measures the length too.
std::int32_t from_chars_strict(const char *text)
{
    const char *end = text + std::strlen(text);
    std::int32_t value = 0;
    const auto result = std::from_chars(text, end, value, 2);
    if (result.ec != std::errc() || result.ptr != end)
        return -1;
    return value;
}

template <std::int32_t (*convert)(const char *)> void text_to_int(benchmark::State &state)
{
    const std::vector<std::string> pool = digit_strings(state.range(0));
    for (const auto &s : pool)
        if (decimal_convert(s.c_str()) != from_chars_strict(s.c_str())) {
            state.SkipWithError("the two conversions disagree");
            return;
        }
    std::size_t i = 0;
    for (auto _ : state) {
        std::int32_t value = convert(pool[i].c_str());
        benchmark::DoNotOptimize(value);
        i = (i + 1) & (pool_size - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

// pool_size random values of exactly bits significant binary digits.
std::vector<std::int32_t> values_of_width(std::int64_t bits)
{
    std::mt19937 rng(static_cast<std::uint32_t>(2000 + bits));
    const std::uint32_t top = std::uint32_t{1} << (bits - 1);
    std::vector<std::int32_t> pool(pool_size);
    for (auto &v : pool)
        v = static_cast<std::int32_t>(top | (rng() & (top - 1)));
    return pool;
}

// The standard library's conversion into a new buffer large enough for any
// 32-bit value, NUL-terminated like binary_convert's; null when the
// allocator fails.
char *to_chars_alloc(std::int32_t value)
{
    auto *text = static_cast<char *>(std::malloc(33));
    if (text == nullptr)
        return nullptr;
    *std::to_chars(text, text + 32, value, 2).ptr = '\0';
    return text;
}

// The values' binary text, each in one buffer on the stack that is
// overwritten, not allocated: the floor of the conversion itself.
void to_chars_bare(benchmark::State &state)
{
    const std::vector<std::int32_t> pool = values_of_width(state.range(0));
    char text[33];
    std::size_t i = 0;
    for (auto _ : state) {
        *std::to_chars(text, text + 32, pool[i], 2).ptr = '\0';
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
        i = (i + 1) & (pool_size - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

template <char *(*convert)(std::int32_t)> void int_to_text(benchmark::State &state)
{
    const std::vector<std::int32_t> pool = values_of_width(state.range(0));
    for (const auto v : pool) {
        char *ours = binary_convert(v);
        char *peer = to_chars_alloc(v);
        const bool same = ours != nullptr && peer != nullptr && std::strcmp(ours, peer) == 0;
        std::free(ours);
        std::free(peer);
        if (!same) {
            state.SkipWithError("the two conversions disagree");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        char *text = convert(pool[i]);
        benchmark::DoNotOptimize(text);
        std::free(text);
        i = (i + 1) & (pool_size - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

void register_conversions()
{
    for (const std::int64_t digits : {8, 16, 31}) {
        benchmark::RegisterBenchmark("decimal_convert/ours", text_to_int<decimal_convert>)
            ->Arg(digits);
        benchmark::RegisterBenchmark("decimal_convert/from_chars", text_to_int<from_chars_strict>)
            ->Arg(digits);
    }
    for (const std::int64_t bits : {1, 8, 16, 31}) {
        benchmark::RegisterBenchmark("binary_convert/ours", int_to_text<binary_convert>)->Arg(bits);
        benchmark::RegisterBenchmark("binary_convert/to_chars_malloc", int_to_text<to_chars_alloc>)
            ->Arg(bits);
        benchmark::RegisterBenchmark("binary_convert/to_chars", to_chars_bare)->Arg(bits);
    }
}
