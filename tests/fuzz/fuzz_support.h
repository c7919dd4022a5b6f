// Shared by the fuzz targets: a failed check writes what it saw to standard
// error and aborts, which libFuzzer records as a crash with the input.
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Aborts after the formatted message when ok is false. The fuzz targets
// build with clang only, so the format attribute is always there.
inline void fuzz_check(bool ok, const char *format, ...) __attribute__((format(printf, 2, 3)));

inline void fuzz_check(bool ok, const char *format, ...)
{
    if (ok)
        return;
    std::va_list args;
    va_start(args, format);
    std::fputs("fuzz check failed: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

// Sends standard output to the null device: the functions under test print
// on their normal paths, and libFuzzer reports on standard error.
inline void silence_stdout()
{
    fuzz_check(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot open /dev/null");
}

#endif
