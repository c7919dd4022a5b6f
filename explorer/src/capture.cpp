// Descriptor 1 redirected with dup2: POSIX, Windows' C runtime (under the
// names with an underscore) and Emscripten's file system alike. One
// temporary file serves the whole process; each capture reads what it
// appended, so a capture costs a few system calls, not a file.
//
// Emscripten's dup2 opens the file again by its name rather than sharing
// one open file, so there the file has a name in the page's own in-memory
// file system, and is opened for appending: every write lands at its end
// however many times it is opened.
#include "capture.h"

// WASI has no dup or dup2: capture_wasi.cpp captures there.
#if !defined(__wasi__)

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define fileno _fileno
#define close _close
#else
#include <unistd.h>
#endif

namespace
{

#if defined(__EMSCRIPTEN__)
const char *const capture_path = "/tmp/explorer-capture";
#endif
std::FILE *file = nullptr; // the temporary file, made at the first capture

[[noreturn]] void cannot(const char *what)
{
    std::fprintf(stderr, "explore: cannot %s to capture standard output: %s\n", what,
                 std::strerror(errno));
    std::exit(1);
}

} // namespace

// Past this many bytes the file starts again empty, so a long session (a
// page run many times, a fuzzer) does not grow it without end.
constexpr long fresh_file_after = 1 << 20;

Capture capture_begin()
{
    std::fflush(stdout);
    const int saved = dup(1);
    if (saved < 0)
        cannot("duplicate descriptor 1");
    for (;;) {
        if (file == nullptr) {
#if defined(__EMSCRIPTEN__)
            std::remove(capture_path);
            file = std::fopen(capture_path, "a+b");
#else
            file = std::tmpfile();
#endif
            if (file == nullptr)
                cannot("create a temporary file");
        }
        // The file and descriptor 1 share one offset once redirected: both
        // sit at the end, where the call's output will start.
        if (std::fseek(file, 0, SEEK_END) != 0)
            cannot("seek in the temporary file");
        const long start = std::ftell(file);
        if (start < 0)
            cannot("seek in the temporary file");
        if (start > fresh_file_after) {
            std::fclose(file);
            file = nullptr;
            continue;
        }
        if (dup2(fileno(file), 1) < 0)
            cannot("redirect descriptor 1");
        return {start, saved};
    }
}

namespace
{

// The file from start to its end, which leaves the shared offset at the end.
std::string read_from(long start)
{
    if (std::fseek(file, start, SEEK_SET) != 0)
        cannot("seek in the temporary file");
    std::string text;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    if (std::ferror(file) != 0)
        cannot("read the temporary file");
    if (std::fseek(file, 0, SEEK_END) != 0)
        cannot("seek in the temporary file");
    return text;
}

} // namespace

std::size_t capture_size(const Capture &capture)
{
    std::fflush(stdout);
    if (std::fseek(file, 0, SEEK_END) != 0)
        cannot("seek in the temporary file");
    const long end = std::ftell(file);
    if (end < 0)
        cannot("seek in the temporary file");
    return static_cast<std::size_t>(end - capture.start);
}

std::string capture_so_far(const Capture &capture)
{
    std::fflush(stdout);
    return read_from(capture.start);
}

std::string capture_end(const Capture &capture)
{
    std::fflush(stdout);
    if (dup2(capture.saved, 1) < 0)
        cannot("restore descriptor 1");
    close(capture.saved);
    return read_from(capture.start);
}

#endif
