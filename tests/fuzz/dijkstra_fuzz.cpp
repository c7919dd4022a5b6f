// Fuzzes the graph module with Marrowfen's dijkstra. Input: a node count
// (1 to 8), a weight mode, then one byte per matrix entry. The adjacency
// lists must hold exactly the matrix's edges, and dijkstra runs from every
// source; its distances must equal Boost.Graph's, and the path line it
// prints must list the reached nodes once each, source first, in order of
// non-decreasing distance. In the negative-weight mode no reference applies,
// and only the memory safety and the path's shape are checked.
#include "Marrowfen.h"
#include "fuzz_support.h"
#include "boost_oracle.h"
#include "graph_release.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr std::uint32_t max_count = 8;

enum weight_mode : std::uint8_t { small, medium, large, negative };

// Decodes one matrix byte: a quarter of the values give no edge (-1 or 0),
// the rest a weight whose size the mode sets. Large weights lie near
// INT32_MAX, so paths of three edges pass INF and must saturate.
std::int32_t weight_of(std::uint8_t byte, weight_mode mode)
{
    if (byte < 0x40)
        return (byte & 1) != 0 ? -1 : 0;
    const std::int32_t v = byte - 0x3F; // 1 to 192
    switch (mode) {
    case small:
        return v;
    case medium:
        return v * 1000003;
    case large:
        return INT32_MAX - 7 * (v - 1);
    case negative:
        break;
    }
    return v - 96; // -95 to 96; -1 and 0 again give no edge
}

// Checks that node i holds index i and exactly the edges of matrix row i,
// in ascending target order.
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

// Empties the file behind standard output before a run.
void rewind_stdout()
{
    std::fflush(stdout);
    FUZZ_CHECK(ftruncate(STDOUT_FILENO, 0) == 0 && std::fseek(stdout, 0, SEEK_SET) == 0,
               "cannot rewind standard output");
}

// Returns what standard output received since rewind_stdout.
std::string read_stdout()
{
    std::fflush(stdout);
    const long size = std::ftell(stdout);
    FUZZ_CHECK(size >= 0, "cannot tell standard output's size");
    std::string text(static_cast<std::size_t>(size), '\0');
    const ssize_t got = pread(STDOUT_FILENO, text.data(), text.size(), 0);
    FUZZ_CHECK(got == size, "cannot read standard output back");
    return text;
}

// Returns the node numbers of the one path line in text.
std::vector<long> path_of(const std::string &text)
{
    std::vector<long> nodes;
    const std::size_t start = text.find("Path : ");
    FUZZ_CHECK(start != std::string::npos, "no path line in \"%s\"", text.c_str());
    const char *p = text.c_str() + start + 7;
    while (*p != '\n' && *p != '\0') {
        char *end = nullptr;
        const long node = std::strtol(p, &end, 10);
        if (end == p)
            break;
        nodes.push_back(node);
        p = end;
    }
    return nodes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int * /*argc*/, char *** /*argv*/)
{
    // Standard output goes to a scratch file, so that each run's path line
    // can be read back; libFuzzer itself reports on standard error.
    std::FILE *scratch = std::tmpfile();
    FUZZ_CHECK(scratch != nullptr && dup2(fileno(scratch), STDOUT_FILENO) == STDOUT_FILENO,
               "cannot redirect standard output");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint32_t count = 1 + data[0] % max_count;
    const auto mode = static_cast<weight_mode>(data[1] & 3);
    std::vector<std::int32_t> matrix(std::size_t{count} * count);
    for (std::size_t k = 0; k < matrix.size(); k++)
        matrix[k] = 2 + k < size ? weight_of(data[2 + k], mode) : -1;

    graph_node *graph = make_graph(matrix.data(), count);
    check_graph(graph, matrix, count);
    const oracle_graph reference = oracle_graph_of(matrix.data(), count);
    for (std::uint32_t source = 0; source < count; source++) {
        rewind_stdout();
        std::uint32_t *distances = dijkstra(graph, count, source);
        const std::vector<long> path = path_of(read_stdout());

        // Shape: the source first, then each reached node once; a node is
        // reached exactly when its distance is finite.
        FUZZ_CHECK(!path.empty() && path[0] == source, "source %u: path does not start there",
                   source);
        std::vector<bool> on_path(count, false);
        for (const long node : path) {
            FUZZ_CHECK(node >= 0 && node < static_cast<long>(count) &&
                           !on_path[static_cast<std::size_t>(node)],
                       "source %u: node %ld out of range or repeated", source, node);
            on_path[static_cast<std::size_t>(node)] = true;
        }
        for (std::uint32_t i = 0; i < count; i++)
            FUZZ_CHECK(on_path[i] == (distances[i] != INF),
                       "source %u: node %u is %s the path with distance %u", source, i,
                       on_path[i] ? "on" : "off", distances[i]);

        if (mode != negative) {
            const std::vector<std::uint32_t> expected = oracle_distances(reference, source);
            for (std::uint32_t i = 0; i < count; i++)
                FUZZ_CHECK(distances[i] == expected[i], "source %u: node %u at %u, expected %u",
                           source, i, distances[i], expected[i]);
            for (std::size_t k = 2; k < path.size(); k++)
                FUZZ_CHECK(distances[static_cast<std::size_t>(path[k - 1])] <=
                               distances[static_cast<std::size_t>(path[k])],
                           "source %u: node %ld visited before nearer node %ld", source,
                           path[k - 1], path[k]);
        }
        std::free(distances);
    }
    free_graph(graph, count);
    return 0;
}
