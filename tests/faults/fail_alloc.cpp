// Allocation wrappers for test copies of the programs. The C functions are wrapped with
// the linker's --wrap, so they see the calls of the program's own code and not those the
// C library makes for itself; the operator forms replace the C++ runtime's.
//
// Counted and numbered, and able to fail: malloc, calloc and realloc; free releases.
// Foreign, each call reported by name: aligned_alloc, posix_memalign, memalign, valloc,
// pvalloc, reallocarray, strdup and strndup from the program's code, and every form of
// operator new, new[], delete and delete[] (plain, sized, aligned, nothrow) from anywhere
// in the process. The programs take their blocks from malloc and return them to free, so
// a foreign call is a fault; it is forwarded to the real allocator, so the run still
// ends and its report lists the call.
// Not seen: what the C library allocates inside its own functions (printf's buffers, the
// block of a getline), which the program does not ask for by name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// The linker fixes the names __wrap_<name> and __real_<name>, which the checks of
// reserved identifiers would otherwise flag.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
void *__real_malloc(std::size_t size);
void *__real_calloc(std::size_t count, std::size_t size);
void *__real_realloc(void *block, std::size_t size);
void __real_free(void *block);
void *__real_aligned_alloc(std::size_t alignment, std::size_t size);
int __real_posix_memalign(void **block, std::size_t alignment, std::size_t size);
void *__real_memalign(std::size_t alignment, std::size_t size);
void *__real_valloc(std::size_t size);
void *__real_pvalloc(std::size_t size);
void *__real_reallocarray(void *block, std::size_t count, std::size_t size);
char *__real_strdup(const char *text);
char *__real_strndup(const char *text, std::size_t size);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace
{

std::uint64_t fail_at = 0;   // 0: no single failure
std::uint64_t fail_from = 0; // 0: no failure run
const char *report_path = nullptr;

// One entry per request, in the order the program asks: its size, and what became of it.
enum class fate : std::uint8_t { live, freed, failed };
struct request {
    std::size_t size;
    fate what;
    std::uint64_t freed_after; // for fate::freed: the number of requests made by then
    const void *block;         // for fate::live
};
constexpr std::size_t max_requests = 1u << 16;
request requests[max_requests];
std::uint64_t request_count = 0;

// The foreign functions called, each named once.
constexpr std::size_t max_foreign = 32;
const char *foreign[max_foreign];
std::size_t foreign_count = 0;

std::uint64_t read_number(const char *name)
{
    const char *text = std::getenv(name);
    return text == nullptr ? 0 : std::strtoull(text, nullptr, 10);
}

// The report, one line each:
//   requests <n>
//   request <k> <size> kept | freed <m> | failed    for k = 1 to n
//   foreign <function>                              for each foreign function called
// "kept" is a block still live at exit; "freed <m>" one released after the m-th request.
void write_report()
{
    if (report_path == nullptr)
        return;
    std::FILE *file = std::fopen(report_path, "w");
    if (file == nullptr)
        return;
    std::fprintf(file, "requests %llu\n", static_cast<unsigned long long>(request_count));
    for (std::uint64_t number = 1; number <= request_count; number++) {
        const request &r = requests[number - 1];
        std::fprintf(file, "request %llu %zu ", static_cast<unsigned long long>(number), r.size);
        if (r.what == fate::live)
            std::fprintf(file, "kept\n");
        else if (r.what == fate::freed)
            std::fprintf(file, "freed %llu\n", static_cast<unsigned long long>(r.freed_after));
        else
            std::fprintf(file, "failed\n");
    }
    for (std::size_t i = 0; i < foreign_count; i++)
        std::fprintf(file, "foreign %s\n", foreign[i]);
    std::fclose(file);
}

// Reads the settings once, before the first request or before main, whichever comes first.
// Requests are numbered from 1.
//   DEMO_FAIL_AT=k      only the k-th request fails
//   DEMO_FAIL_FROM=k    the k-th and every later request fail
//   DEMO_ALLOC_REPORT=f at exit (a return from main or exit()) f receives the report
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

// Numbers one more request of size bytes; true when it is to fail.
bool next_fails(std::size_t size)
{
    arm();
    if (request_count == max_requests) {
        std::fprintf(stderr, "fail_alloc: more than %zu requests\n", max_requests);
        std::abort();
    }
    const std::uint64_t k = ++request_count;
    const bool fails = k == fail_at || (fail_from != 0 && k >= fail_from);
    requests[k - 1] = {size, fails ? fate::failed : fate::freed, 0, nullptr};
    return fails;
}

// Records the block granted to the latest request (a null one as failed).
void track(const void *block)
{
    request &r = requests[request_count - 1];
    r.what = block != nullptr ? fate::live : fate::failed;
    r.block = block;
}

// Marks the live block as released; a block the wrappers did not grant is ignored.
void untrack(const void *block)
{
    for (std::uint64_t k = request_count; k-- > 0;) {
        request &r = requests[k];
        if (r.what == fate::live && r.block == block) {
            r.what = fate::freed;
            r.freed_after = request_count;
            r.block = nullptr;
            return;
        }
    }
}

// Records a call of a foreign function and says so at once on standard error.
void note_foreign(const char *function)
{
    arm();
    for (std::size_t i = 0; i < foreign_count; i++)
        if (std::strcmp(foreign[i], function) == 0)
            return;
    if (foreign_count < max_foreign)
        foreign[foreign_count++] = function;
    std::fprintf(stderr, "fail_alloc: the program called %s\n", function);
}

void *foreign_new(const char *function, std::size_t size)
{
    note_foreign(function);
    return __real_malloc(size != 0 ? size : 1);
}

void *foreign_aligned_new(const char *function, std::size_t size, std::align_val_t alignment)
{
    note_foreign(function);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a non-zero multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    return __real_aligned_alloc(align, rounded != 0 ? rounded : align);
}

void foreign_delete(const char *function, void *block)
{
    note_foreign(function);
    __real_free(block);
}

} // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): as above
extern "C" {

void *__wrap_malloc(std::size_t size)
{
    if (next_fails(size))
        return nullptr;
    void *block = __real_malloc(size);
    track(block);
    return block;
}

void *__wrap_calloc(std::size_t count, std::size_t size)
{
    if (next_fails(count * size))
        return nullptr;
    void *block = __real_calloc(count, size);
    track(block);
    return block;
}

// A new request; a failed one leaves the old block as it was, as realloc does.
void *__wrap_realloc(void *block, std::size_t size)
{
    if (next_fails(size))
        return nullptr;
    void *moved = __real_realloc(block, size);
    if (moved == nullptr && size != 0) {
        track(nullptr); // the old block stays live under its own number
        return nullptr;
    }
    if (block != nullptr)
        untrack(block);
    track(moved);
    if (moved == nullptr) { // a zero-size request that released the block and granted none
        requests[request_count - 1].what = fate::freed;
        requests[request_count - 1].freed_after = request_count;
    }
    return moved;
}

void __wrap_free(void *block)
{
    if (block != nullptr)
        untrack(block);
    __real_free(block);
}

void *__wrap_aligned_alloc(std::size_t alignment, std::size_t size)
{
    note_foreign("aligned_alloc");
    return __real_aligned_alloc(alignment, size);
}

int __wrap_posix_memalign(void **block, std::size_t alignment, std::size_t size)
{
    note_foreign("posix_memalign");
    return __real_posix_memalign(block, alignment, size);
}

void *__wrap_memalign(std::size_t alignment, std::size_t size)
{
    note_foreign("memalign");
    return __real_memalign(alignment, size);
}

void *__wrap_valloc(std::size_t size)
{
    note_foreign("valloc");
    return __real_valloc(size);
}

void *__wrap_pvalloc(std::size_t size)
{
    note_foreign("pvalloc");
    return __real_pvalloc(size);
}

void *__wrap_reallocarray(void *block, std::size_t count, std::size_t size)
{
    note_foreign("reallocarray");
    return __real_reallocarray(block, count, size);
}

char *__wrap_strdup(const char *text)
{
    note_foreign("strdup");
    return __real_strdup(text);
}

char *__wrap_strndup(const char *text, std::size_t size)
{
    note_foreign("strndup");
    return __real_strndup(text, size);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

// The operator forms replace the runtime's own, rather than being wrapped, so that they
// also see the calls the C++ library makes for the program (a std::string's buffer, say).

void *operator new(std::size_t size)
{
    return foreign_new("operator new(std::size_t)", size);
}

void *operator new[](std::size_t size)
{
    return foreign_new("operator new[](std::size_t)", size);
}

void *operator new(std::size_t size, const std::nothrow_t & /*tag*/) noexcept
{
    return foreign_new("operator new(std::size_t, const std::nothrow_t &)", size);
}

void *operator new[](std::size_t size, const std::nothrow_t & /*tag*/) noexcept
{
    return foreign_new("operator new[](std::size_t, const std::nothrow_t &)", size);
}

void *operator new(std::size_t size, std::align_val_t alignment)
{
    return foreign_aligned_new("operator new(std::size_t, std::align_val_t)", size, alignment);
}

void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return foreign_aligned_new("operator new[](std::size_t, std::align_val_t)", size, alignment);
}

void *operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t & /*tag*/) noexcept
{
    return foreign_aligned_new(
        "operator new(std::size_t, std::align_val_t, const std::nothrow_t &)", size, alignment);
}

void *operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t & /*tag*/) noexcept
{
    return foreign_aligned_new(
        "operator new[](std::size_t, std::align_val_t, const std::nothrow_t &)", size, alignment);
}

void operator delete(void *block) noexcept
{
    foreign_delete("operator delete(void *)", block);
}

void operator delete[](void *block) noexcept
{
    foreign_delete("operator delete[](void *)", block);
}

void operator delete(void *block, std::size_t /*size*/) noexcept
{
    foreign_delete("operator delete(void *, std::size_t)", block);
}

void operator delete[](void *block, std::size_t /*size*/) noexcept
{
    foreign_delete("operator delete[](void *, std::size_t)", block);
}

void operator delete(void *block, const std::nothrow_t & /*tag*/) noexcept
{
    foreign_delete("operator delete(void *, const std::nothrow_t &)", block);
}

void operator delete[](void *block, const std::nothrow_t & /*tag*/) noexcept
{
    foreign_delete("operator delete[](void *, const std::nothrow_t &)", block);
}

void operator delete(void *block, std::align_val_t /*alignment*/) noexcept
{
    foreign_delete("operator delete(void *, std::align_val_t)", block);
}

void operator delete[](void *block, std::align_val_t /*alignment*/) noexcept
{
    foreign_delete("operator delete[](void *, std::align_val_t)", block);
}

void operator delete(void *block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    foreign_delete("operator delete(void *, std::size_t, std::align_val_t)", block);
}

void operator delete[](void *block, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept
{
    foreign_delete("operator delete[](void *, std::size_t, std::align_val_t)", block);
}

void operator delete(void *block, std::align_val_t /*alignment*/,
                     const std::nothrow_t & /*tag*/) noexcept
{
    foreign_delete("operator delete(void *, std::align_val_t, const std::nothrow_t &)", block);
}

void operator delete[](void *block, std::align_val_t /*alignment*/,
                       const std::nothrow_t & /*tag*/) noexcept
{
    foreign_delete("operator delete[](void *, std::align_val_t, const std::nothrow_t &)", block);
}
