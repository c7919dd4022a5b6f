// Nine binary digit strings converted under the strict rule, with the
// processor's cycle counter read before and after the work.
#include "Hestergrove.h"

#include <cstdio>
#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
#if defined(_MSC_VER)
#include <intrin.h>
#else
#include <x86intrin.h>
#endif
#elif !defined(__aarch64__)
#include <chrono>
#endif

// One raw read of a free-running counter: the time-stamp counter on x86-64,
// the virtual counter on AArch64, the steady clock's ticks elsewhere. No
// fence orders it against the work around it, and nothing converts it to
// time.
static std::uint64_t get_cpu_cycle()
{
#if defined(__x86_64__) || defined(_M_X64)
    return __rdtsc();
#elif defined(__aarch64__)
    std::uint64_t ticks;
    __asm__ volatile("mrs %0, cntvct_el0" : "=r"(ticks));
    return ticks;
#else
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

int main()
{
    std::printf("Wendlecrest\n");
    const char *texts[sizeof builtin_strict_texts / sizeof builtin_strict_texts[0]];
    std::memcpy(texts, builtin_strict_texts, sizeof texts);
    const std::uint32_t count = sizeof texts / sizeof texts[0];

    const std::uint64_t start = get_cpu_cycle();
    print_timetick_count(start);
    for (std::uint32_t i = 0; i < count; i++)
        print_strict_line(texts[i], decimal_convert(texts[i]));
    const std::uint64_t end = get_cpu_cycle();
    print_timetick_count(end);
    print_timetick_count(end - start);
    std::printf("Done!!!\n");
    return 0;
}
