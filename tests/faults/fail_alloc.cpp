// Allocation wrappers for test copies linked with -Wl,--wrap=malloc,calloc,realloc,free: every
// allocation the program's own code asks for passes through here and can be made to fail.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" {
void *__real_malloc(std::size_t size);
void *__real_calloc(std::size_t count, std::size_t size);
void *__real_realloc(void *block, std::size_t size);
void __real_free(void *block);
}

namespace
{

std::uint64_t fail_at = 0;   // 0: no single failure
std::uint64_t fail_from = 0; // 0: no failure run
std::uint64_t requests = 0;
const char *report_path = nullptr;

// The live blocks; the programs keep few at once, so a linear scan is enough.
constexpr std::size_t max_live = 4096;
void *live[max_live];
std::size_t live_count = 0;

std::uint64_t read_number(const char *name)
{
    const char *text = std::getenv(name);
    return text == nullptr ? 0 : std::strtoull(text, nullptr, 10);
}

void write_report()
{
    if (report_path == nullptr)
        return;
    std::FILE *file = std::fopen(report_path, "w");
    if (file == nullptr)
        return;
    std::fprintf(file, "allocations %llu\nlive %llu\n", static_cast<unsigned long long>(requests),
                 static_cast<unsigned long long>(live_count));
    std::fclose(file);
}

// Reads the settings once, before the first allocation or before main, whichever comes first.
// Requests are numbered from 1; the runtimes' own allocations are not wrapped and not counted.
//   DEMO_FAIL_AT=k      only the k-th request fails
//   DEMO_FAIL_FROM=k    the k-th and every later request fail
//   DEMO_ALLOC_REPORT=f at exit (a return from main or exit()) f receives
//                       "allocations <n>\nlive <m>\n": n requests, m blocks never released
void arm()
{
    static bool armed = false;
    if (armed)
        return;
    armed = true;
    fail_at = read_number("DEMO_FAIL_AT");
    fail_from = read_number("DEMO_FAIL_FROM");
    report_path = std::getenv("DEMO_ALLOC_REPORT");
    std::atexit(write_report);
}

struct arm_at_start {
    arm_at_start()
    {
        arm();
    }
} const arm_at_start_instance;

// Numbers one more request; true when it is to fail.
bool next_fails()
{
    arm();
    requests++;
    return requests == fail_at || (fail_from != 0 && requests >= fail_from);
}

void track(void *block)
{
    if (block == nullptr)
        return;
    if (live_count == max_live) {
        std::fprintf(stderr, "fail_alloc: more than %zu live blocks\n", max_live);
        std::abort();
    }
    live[live_count++] = block;
}

void untrack(const void *block)
{
    for (std::size_t i = 0; i < live_count; i++) {
        if (live[i] == block) {
            live[i] = live[--live_count];
            return;
        }
    }
}

} // namespace

extern "C" {

void *__wrap_malloc(std::size_t size)
{
    if (next_fails())
        return nullptr;
    void *block = __real_malloc(size);
    track(block);
    return block;
}

void *__wrap_calloc(std::size_t count, std::size_t size)
{
    if (next_fails())
        return nullptr;
    void *block = __real_calloc(count, size);
    track(block);
    return block;
}

// A failed request leaves the old block as it was, as realloc does.
void *__wrap_realloc(void *block, std::size_t size)
{
    if (next_fails())
        return nullptr;
    void *moved = __real_realloc(block, size);
    if (moved != nullptr || size == 0) {
        if (block != nullptr)
            untrack(block);
        track(moved);
    }
    return moved;
}

void __wrap_free(void *block)
{
    if (block != nullptr)
        untrack(block);
    __real_free(block);
}
}
