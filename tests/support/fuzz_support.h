// Shared by the fuzz targets: a failed check writes what it saw to standard
// error and aborts, which libFuzzer records as a crash with the input; the
// printed output of the code under test is captured for comparison.
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// Standard output captured for comparison: capture_stdout sends it to a
// scratch file once, before the first input (libFuzzer reports on standard
// error); rewind_stdout empties the file, and read_stdout returns what it
// received since. POSIX only, as libFuzzer is.
inline void capture_stdout()
{
    std::FILE *scratch = std::tmpfile();
    FUZZ_CHECK(scratch != nullptr && dup2(fileno(scratch), STDOUT_FILENO) == STDOUT_FILENO,
               "cannot redirect standard output");
}

inline void rewind_stdout()
{
    std::fflush(stdout);
    FUZZ_CHECK(ftruncate(STDOUT_FILENO, 0) == 0 && std::fseek(stdout, 0, SEEK_SET) == 0,
               "cannot rewind standard output");
}

inline std::string read_stdout()
{
    std::fflush(stdout);
    const long size = std::ftell(stdout);
    FUZZ_CHECK(size >= 0, "cannot tell standard output's size");
    std::string text(static_cast<std::size_t>(size), '\0');
    const ssize_t got = pread(STDOUT_FILENO, text.data(), text.size(), 0);
    FUZZ_CHECK(got == size, "cannot read standard output back");
    return text;
}

// Aborts with both texts and the first line where they part.
inline void check_same_text(const std::string &got, const std::string &expected, const char *what)
{
    if (got == expected)
        return;
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at])
        at++;
    const std::size_t line = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line == std::string::npos || at == 0 ? 0 : line + 1;
    FUZZ_CHECK(false, "%s: the output differs from byte %zu on\n--- got:\n%s\n--- expected:\n%s",
               what, at, got.substr(from, 400).c_str(), expected.substr(from, 400).c_str());
}

#endif
