// Fuzzes the graph module through a driver: Marrowfen's dijkstra from every source
// (FUZZ_TRACE=0), or Quillstep's traced dijkstra from node 0 with its arrow path
// (FUZZ_TRACE=1). Input: a node count (1 to 32), then edges of three bytes each, from,
// to and a weight byte whose top two bits pick a small weight, one near INT32_MAX, a
// small negative one or one down to INT32_MIN, so that one graph mixes them all; a later
// edge between the same nodes replaces the earlier one. The adjacency lists must hold
// exactly the matrix's edges, and the whole printed output of every run must equal that
// of the reference of the step rules; without negative weights, the distances must also
// equal Boost.Graph's.
#if FUZZ_TRACE
#include "Quillstep.h"
#else
#include "Marrowfen.h"
#include "boost_oracle.h"
#endif
#include "fuzz_support.h"
#include "graph_release.h"
#include "shortest_path_reference.h"

#include <pthread.h>
#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr std::uint32_t max_count = 32;

// Decodes one weight byte; never -1 or 0, which would be no edge.
std::int32_t weight_of(std::uint8_t byte)
{
    const std::int32_t low = byte & 63;
    switch (byte >> 6) {
    case 0:
        return 1 + low;
    case 1:
        return INT32_MAX - 3 * low; // two fit below INF, three pass it
    case 2:
        return -2 - low;
    default:
        return INT32_MIN + low * 0x01000000; // down to -2^31
    }
}

// Checks that node i holds index i and exactly the edges of matrix row i, in ascending
// target order.
void check_graph(const graph_node *graph, const std::vector<std::int32_t> &matrix,
                 std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; i++) {
        FUZZ_CHECK(graph[i].index == static_cast<std::int32_t>(i), "node %u has index %d", i,
                   static_cast<int>(graph[i].index));
        const graph_edge *e = graph[i].edges;
        for (std::uint32_t j = 0; j < count; j++) {
            const std::int32_t w = matrix[std::size_t{i} * count + j];
            if (w == -1 || w == 0)
                continue;
            FUZZ_CHECK(e != nullptr && e->target == j && e->weight == w,
                       "node %u: edge to %u of weight %d missing or out of order", i, j,
                       static_cast<int>(w));
            e = e->next;
        }
        FUZZ_CHECK(e == nullptr, "node %u has an edge beyond its matrix row", i);
    }
}

#if FUZZ_TRACE
// Quillstep's dijkstra releases nothing by design. The blocks asked for while it runs
// are recorded through the sanitizer's allocation hook, so that the target can release
// the visited set and the path array it keeps. The hook sees every thread's blocks, and
// libFuzzer's own threads (its memory watch) allocate at any time: only the thread that
// runs dijkstra is recorded.
std::atomic<bool> recording{false};
pthread_t recording_thread;
const volatile void *recorded[4];
std::size_t recorded_count = 0;

void record_block(const volatile void *block, std::size_t /*size*/)
{
    if (recording.load() && pthread_equal(pthread_self(), recording_thread) != 0 &&
        recorded_count < std::size(recorded))
        recorded[recorded_count++] = block;
}

void ignore_release(const volatile void * /*block*/)
{
}

// Runs the traced driver and its caller's distance block; returns what they printed.
std::string traced_run(const graph_node *graph, std::uint32_t count)
{
    rewind_stdout();
    recorded_count = 0;
    recording_thread = pthread_self();
    recording = true;
    std::uint32_t *distances = dijkstra(graph, count);
    recording = false;
    print_distance(distances, count);
    std::string out = read_stdout();
    FUZZ_CHECK(recorded_count == 3 && recorded[0] == distances,
               "dijkstra asked for %zu blocks, expected its three arrays", recorded_count);
    std::free(const_cast<void *>(recorded[1]));
    std::free(const_cast<void *>(recorded[2]));
    std::free(distances);
    return out;
}
#endif

} // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    capture_stdout();
    // A first write makes the C library allocate the stream's buffer now, outside
    // every recorded run.
    std::fputc('\n', stdout);
    rewind_stdout();
#if FUZZ_TRACE
    FUZZ_CHECK(__sanitizer_install_malloc_and_free_hooks(record_block, ignore_release) != 0,
               "cannot install the allocation hook");
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint32_t count = 1 + data[0] % max_count;
    std::vector<std::int32_t> matrix(std::size_t{count} * count, -1);
    for (std::size_t k = 0; k < count; k++)
        matrix[k * count + k] = 0;
    bool negative = false;
    for (std::size_t at = 1; at + 3 <= size; at += 3) {
        const std::int32_t w = weight_of(data[at + 2]);
        matrix[std::size_t{data[at] % count} * count + data[at + 1] % count] = w;
        negative = negative || w < 0;
    }

    graph_node *graph = make_graph(matrix.data(), count);
    check_graph(graph, matrix, count);
#if FUZZ_TRACE
    check_same_text(traced_run(graph, count), reference_quillstep_text(matrix, count),
                    "traced run from node 0");
#else
    // Boost's Dijkstra takes no negative weight, so such a graph is not built.
    const oracle_graph boost_graph = oracle_graph_of(matrix.data(), negative ? 0 : count);
    for (std::uint32_t source = 0; source < count; source++) {
        rewind_stdout();
        std::uint32_t *distances = dijkstra(graph, count, source);
        print_distance(distances, count);
        const std::string what = "run from node " + std::to_string(source);
        check_same_text(read_stdout(), reference_marrowfen_text(matrix, count, source),
                        what.c_str());
        if (!negative) {
            const std::vector<std::uint32_t> expected = oracle_distances(boost_graph, source);
            for (std::uint32_t i = 0; i < count; i++)
                FUZZ_CHECK(distances[i] == expected[i], "source %u: node %u at %u, Boost %u",
                           source, i, distances[i], expected[i]);
        }
        std::free(distances);
    }
#endif
    free_graph(graph, count);
    return 0;
}
