// Standard output captured under WASI, which has no dup or dup2 and no file
// system a page can count on: the link wraps wasi-libc's one way out to a
// descriptor (wasm-ld --wrap=__wasi_fd_write), and while a capture is open
// what reaches descriptor 1 is kept in memory instead. stdio is untouched,
// so the programs' printf buffers and flushes as it always does, and the
// bytes kept are the bytes a redirected descriptor would have received.
// Elsewhere this file is empty (capture.cpp captures there).
#include "capture.h"

#if defined(__wasi__)

#include <cstdio>
#include <wasi/api.h>

namespace
{

bool capturing = false;
std::string kept; // what descriptor 1 received since capture_begin

} // namespace

// Both are named by the linker's --wrap: the real write, and every call of
// it from the rest of the program, wasi-libc's included.
extern "C" __wasi_errno_t __real___wasi_fd_write(__wasi_fd_t fd, const __wasi_ciovec_t *iovs,
                                                 std::size_t count, __wasi_size_t *written);

extern "C" __wasi_errno_t __wrap___wasi_fd_write(__wasi_fd_t fd, const __wasi_ciovec_t *iovs,
                                                 std::size_t count, __wasi_size_t *written)
{
    if (fd != 1 || !capturing)
        return __real___wasi_fd_write(fd, iovs, count, written);
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; i++) {
        kept.append(reinterpret_cast<const char *>(iovs[i].buf), iovs[i].buf_len);
        total += iovs[i].buf_len;
    }
    *written = static_cast<__wasi_size_t>(total);
    return __WASI_ERRNO_SUCCESS;
}

Capture capture_begin()
{
    std::fflush(stdout);
    kept.clear();
    capturing = true;
    return {0, 1};
}

std::size_t capture_size(const Capture &capture)
{
    std::fflush(stdout);
    return kept.size() - static_cast<std::size_t>(capture.start);
}

std::string capture_so_far(const Capture &capture)
{
    std::fflush(stdout);
    return kept.substr(static_cast<std::size_t>(capture.start));
}

std::string capture_end(const Capture &capture)
{
    std::fflush(stdout);
    capturing = false;
    std::string text = kept.substr(static_cast<std::size_t>(capture.start));
    kept.clear();
    return text;
}

#endif
