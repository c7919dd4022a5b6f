// Makes, for one technique and one input, the calls of the programs'
// functions that the explorer's recorders trace, in their order and on their
// data. Built twice (see CMakeLists.txt here): against the traced copies,
// where it counts how often each line began in the traces and holds those
// counts to what gcov read from the other build; and against a --coverage
// copy of the same sources, where gcov does the counting. O(the calls' run
// time and their lines).
//
//   line_oracle_traced TECHNIQUE CASE GCOV_TEXT   exit 0 when every count agrees
//   line_oracle_covered TECHNIQUE CASE            writes the .gcda files at exit
//
// CASE 0 is the program's built-in data, any other a generated input drawn
// from that seed, the same in both builds.
#include "programs.h" // first: Wendlecrest.h and Hestergrove.h under their names here

#include "Brindlecot.h"
#include "Pellimore.h"
#include "avl_verify.h"
#include "generated_matrix.h"
#include "graph.h"
#include "graph_release.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifdef LINE_ORACLE_COVERED

// libgcov's names, which clang's profile runtime has too; the checks of
// reserved identifiers would otherwise flag them.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" void __gcov_reset(void);
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace
{

// The setup before the first traced call (make_graph) ran the programs' code
// too: gcov counts from here on, as the traces do.
void counting_starts()
{
    __gcov_reset();
}

template <typename Call> void traced(Call call)
{
    call();
}

} // namespace

// Quillstep's copy allocates through the explorer's kept_ functions, which
// this build, without the explorer, makes plain calls of the graph module.
std::uint32_t *kept_allocate_distance(std::uint32_t count)
{
    return allocate_distance(count);
}

std::int32_t *kept_allocate_set(std::uint32_t count)
{
    return allocate_set(count);
}

std::int32_t *kept_allocate_path(std::uint32_t count)
{
    return allocate_path(count);
}

#else

#include "line_trace.h"

#include <fstream>
#include <map>
#include <utility>

namespace
{

// A line of a traced source: its table's path (one pointer per source) and
// number.
using Place = std::pair<const char *, std::uint32_t>;

// How often each line began, over every traced call of the run.
std::map<Place, std::size_t> entries;

template <typename Call> void traced(Call call)
{
    const TracedLines lines = traced_lines(call);
    std::size_t file = 0;
    std::size_t next_switch = 0;
    for (std::size_t i = 0; i < lines.order.size(); i++) {
        while (next_switch < lines.switches.size() && lines.switches[next_switch].first == i)
            file = lines.switches[next_switch++].second;
        entries[{lines.files[file], lines.order[i]}]++;
    }
}

void counting_starts()
{
}

} // namespace

#endif

namespace
{

// ---- the inputs: the built-in data, or one drawn from the case's seed ----

std::vector<std::int32_t> generated_keys(std::mt19937 &rng, unsigned seed)
{
    // Ascending runs (a single rotation again and again), narrow ranges
    // (many repeats) and wide ones (all four rotations).
    std::vector<std::int32_t> keys;
    const std::size_t size = 1 + rng() % 200;
    for (std::size_t i = 0; i < size; i++)
        keys.push_back(seed % 3 == 0
                           ? static_cast<std::int32_t>(i)
                           : static_cast<std::int32_t>(rng() % (seed % 3 == 1 ? 50 : 100000)) -
                                 50000 * static_cast<std::int32_t>(seed % 2));
    return keys;
}

std::vector<std::string> generated_strings(std::mt19937 &rng)
{
    // 0 to 64 characters, mostly binary digits; now and then one the strict
    // rule refuses, anywhere in the string.
    static const char foreign[] = {'2', 'x', ' ', '-', '\x7f'};
    std::vector<std::string> strings(1 + rng() % 12);
    for (std::string &text : strings) {
        const std::size_t length = rng() % 65;
        for (std::size_t i = 0; i < length; i++)
            text += rng() % 16 == 0 ? foreign[rng() % sizeof foreign]
                                    : static_cast<char>('0' + rng() % 2);
    }
    return strings;
}

std::vector<std::int32_t> generated_values(std::mt19937 &rng)
{
    static const std::int32_t extremes[] = {0, 1, -1, 2147483647, -2147483647 - 1, 1 << 30};
    std::vector<std::int32_t> values(1 + rng() % 40);
    for (std::int32_t &v : values) {
        const auto pick = rng() % 4;
        if (pick == 0)
            v = static_cast<std::int32_t>(rng() % 48) - 8;
        else if (pick == 1)
            v = extremes[rng() % 6];
        else
            v = static_cast<std::int32_t>(rng());
    }
    return values;
}

// ---- the recorders' traced calls ----

// record_dijkstra: the allocations, the seeding, then the drivers' loop, and
// both print_path functions.
void run_dijkstra(const Matrix &matrix, std::uint32_t source)
{
    const std::uint32_t count = matrix.count;
    graph_node *graph = make_graph(matrix.weights.data(), count);
    counting_starts();
    std::uint32_t *distances = nullptr;
    std::int32_t *visited = nullptr;
    std::int32_t *path = nullptr;
    traced([&] { distances = allocate_distance(count); });
    traced([&] { visited = allocate_set(count); });
    traced([&] { path = allocate_path(count); });
    distances[source] = 0;
    visited[source] = 1;
    traced([&] { set_path(path, source); });
    traced([&] { init_distance_map(distances, graph[source].edges); });
    traced([&] { print_distance(distances, count); });
    for (;;) {
        std::int32_t empty = 0;
        traced([&] { empty = isEmpty(visited, count); });
        if (empty == 1)
            break;
        std::uint32_t node = 0;
        traced([&] { node = get_shortest_path(distances, visited, count); });
        std::int32_t done = 0;
        traced([&] { done = isAllNodeVisited(visited, path, node); });
        if (done == 1)
            break;
        for (const graph_edge *e = graph[node].edges; e != nullptr; e = e->next)
            traced([&] { update_distance(distances, visited, node, e); });
        traced([&] { print_distance(distances, count); });
    }
    traced([&] { plain_print_path(path, count); });
    traced([&] { arrow_print_path(path, count); });
    std::free(distances);
    std::free(visited);
    std::free(path);
    free_graph(graph, count);
}

// record_avl: insert_node for each key.
void run_avl(const std::vector<std::int32_t> &keys)
{
    counting_starts();
    avl_node *root = nullptr;
    for (const std::int32_t key : keys)
        traced([&] { root = insert_node(root, key); });
    avl_free(root);
}

// record_conversion: the lenient rule, then the strict one, on each string.
void run_convert(const std::vector<std::string> &strings)
{
    counting_starts();
    for (const std::string &text : strings) {
        const char *c_text = text.c_str();
        traced([&] { lenient_decimal_convert(c_text); });
        traced([&] { strict_decimal_convert(c_text); });
    }
}

// record_binary: binary_convert on each value.
void run_binary(const std::vector<std::int32_t> &values)
{
    counting_starts();
    for (const std::int32_t v : values) {
        char *text = nullptr;
        traced([&] { text = binary_convert(v); });
        std::free(text);
    }
}

bool run(const std::string &technique, unsigned seed)
{
    std::mt19937 rng(seed);
    if (technique == "dijkstra") {
        if (seed == 0) {
            run_dijkstra({builtin_count, std::vector<std::int32_t>(std::begin(builtin_weights),
                                                                   std::end(builtin_weights))},
                         0);
        } else {
            const Matrix matrix = generated_matrix(rng);
            run_dijkstra(matrix, static_cast<std::uint32_t>(rng() % matrix.count));
        }
    } else if (technique == "avl") {
        run_avl(seed == 0
                    ? std::vector<std::int32_t>(std::begin(builtin_keys), std::end(builtin_keys))
                    : generated_keys(rng, seed));
    } else if (technique == "convert") {
        run_convert(seed == 0 ? std::vector<std::string>(std::begin(builtin_strict_texts),
                                                         std::end(builtin_strict_texts))
                              : generated_strings(rng));
    } else if (technique == "binary") {
        std::vector<std::int32_t> values;
        if (seed == 0)
            for (std::int32_t v = builtin_first_value; v <= builtin_last_value; v++)
                values.push_back(v);
        run_binary(seed == 0 ? values : generated_values(rng));
    } else {
        return false;
    }
    return true;
}

#ifndef LINE_ORACLE_COVERED

// What llvm-cov gcov -t -b wrote, per traced line: the count, and for a
// line that declares a function how many calls that function had.
struct GcovLine {
    std::size_t count = 0;
    std::size_t calls = 0;
};

// The traced path that a gcov "Source:" name ends in, null for none.
const char *traced_path(const std::string &source)
{
    for (std::size_t u = 0; u < line_table_count; u++) {
        const std::string traced = std::string("/") + line_tables[u]->path;
        if (source.size() >= traced.size() &&
            source.compare(source.size() - traced.size(), traced.size(), traced) == 0)
            return line_tables[u]->path;
    }
    return nullptr;
}

// One "COUNT:LINE:TEXT" line of gcov's text, COUNT left-padded; false for
// any other (a function's or a branch's record).
bool split_line(const std::string &text, std::string &count, unsigned long &line,
                std::string &source)
{
    const std::size_t colon = text.find(':');
    const std::size_t second = colon == std::string::npos ? colon : text.find(':', colon + 1);
    if (second == std::string::npos)
        return false;
    const std::size_t first = text.find_first_not_of(' ');
    count = text.substr(first, colon - first);
    line = std::strtoul(text.c_str() + colon + 1, nullptr, 10);
    source = text.substr(second + 1);
    return true;
}

// Reads gcov's text for every source in it whose name ends in a traced
// path; "-" lines (no code) are left out.
std::map<Place, GcovLine> read_gcov(const char *file, std::vector<const char *> &seen,
                                    std::string &error)
{
    std::map<Place, GcovLine> out;
    std::ifstream in(file);
    if (!in) {
        error = std::string("cannot read ") + file;
        return out;
    }
    const char *path = nullptr;
    std::size_t calls = 0; // of the function whose record came last
    for (std::string text; std::getline(in, text);) {
        const std::size_t called = text.find(" called ");
        if (text.rfind("function ", 0) == 0 && called != std::string::npos)
            calls += std::strtoull(text.c_str() + called + 8, nullptr, 10);
        std::string count;
        unsigned long line = 0;
        std::string source;
        if (!split_line(text, count, line, source))
            continue;
        if (line == 0 && source.rfind("Source:", 0) == 0) {
            path = traced_path(source);
            if (path != nullptr)
                seen.push_back(path);
        }
        if (line == 0 || path == nullptr || count.rfind('-', 0) == 0)
            continue;
        const Place place{path, static_cast<std::uint32_t>(line)};
        GcovLine &g = out[place];
        g.count =
            count[0] >= '0' && count[0] <= '9' ? std::strtoull(count.c_str(), nullptr, 10) : 0;
        g.calls = calls;
        calls = 0;
    }
    return out;
}

// Every line gcov has code on, and every line the traces show, with the
// two counts side by side: the traces' against gcov's less the calls it
// counts on the line that declares a function (the traces start a call at
// its first statement, past the prologue, where a debugger stops). Returns
// the disagreements.
std::string compare(const std::map<Place, GcovLine> &gcov, const std::vector<const char *> &seen)
{
    std::string out;
    std::size_t shown = 0;
    const auto report = [&](const Place &place, const std::string &what) {
        if (shown++ < 20)
            out +=
                std::string(place.first) + ":" + std::to_string(place.second) + ": " + what + "\n";
    };
    for (const auto &g : gcov) {
        const auto e = entries.find(g.first);
        const std::size_t began = e == entries.end() ? 0 : e->second;
        if (began + g.second.calls != g.second.count)
            report(g.first,
                   "gcov " + std::to_string(g.second.count) +
                       (g.second.calls != 0 ? " less " + std::to_string(g.second.calls) + " calls"
                                            : std::string()) +
                       ", the traces " + std::to_string(began));
    }
    for (const auto &e : entries) {
        if (gcov.count(e.first) != 0)
            continue;
        bool listed = false;
        for (const char *path : seen)
            listed = listed || path == e.first.first;
        report(e.first, "the traces show it " + std::to_string(e.second) + " times, " +
                            (listed ? "gcov has no code on it"
                                    : "and the coverage copy leaves its source out"));
    }
    if (shown > 20)
        out += "... and " + std::to_string(shown - 20) + " more\n";
    return out;
}

#endif

} // namespace

int main(int argc, char **argv)
{
#ifdef LINE_ORACLE_COVERED
    const int arguments = 3;
    const char *const more = "";
#else
    const int arguments = 4;
    const char *const more = " GCOV_TEXT";
#endif
    if (argc != arguments) {
        std::fprintf(stderr, "usage: %s dijkstra|avl|convert|binary CASE%s\n", argv[0], more);
        return 2;
    }
    const auto seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
#ifndef LINE_ORACLE_COVERED
    if (!line_traces_built()) {
        std::fprintf(stderr, "line_oracle: this build has no line traces\n");
        return 2;
    }
#endif
    if (!run(argv[1], seed)) {
        std::fprintf(stderr, "line_oracle: unknown technique '%s'\n", argv[1]);
        return 2;
    }
#ifndef LINE_ORACLE_COVERED
    std::vector<const char *> seen;
    std::string error;
    const std::map<Place, GcovLine> gcov = read_gcov(argv[3], seen, error);
    if (error.empty())
        error = compare(gcov, seen);
    if (!error.empty()) {
        std::fprintf(stderr, "%s case %u:\n%s", argv[1], seed, error.c_str());
        return 1;
    }
#endif
    return 0;
}
