// Shared by the fuzz targets: a failed check writes what it saw to standard
// error and aborts, which libFuzzer records as a crash with the input.
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <cstdio>
#include <cstdlib>

// FUZZ_CHECK(ok, format, args...): aborts after the message when ok is
// false. A macro, so that the compiler checks the format at each use and the
// message's arguments cost nothing while the checks pass.
#define FUZZ_CHECK(ok, ...)                                                                        \
    do {                                                                                           \
        if (!(ok)) {                                                                               \
            std::fputs("fuzz check failed: ", stderr);                                             \
            std::fprintf(stderr, __VA_ARGS__);                                                     \
            std::fputc('\n', stderr);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Sends standard output to the null device: the functions under test print
// on their normal paths, and libFuzzer reports on standard error.
inline void silence_stdout()
{
    FUZZ_CHECK(std::freopen("/dev/null", "w", stdout) != nullptr, "cannot open /dev/null");
}

#endif
