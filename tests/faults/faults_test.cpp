// Runs the failing copies of the allocating programs with one allocation failing, or every
// allocation from one on, for each allocation of a run, and compares the whole output, the
// exit status and the allocations made with what the expected output implies.
#include "Brindlecot.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

enum class mode { none, at, from };

struct failure {
    mode how;
    std::uint64_t k;
};

// True when allocation number n (from 1) of a run fails under f.
bool fails(failure f, std::uint64_t n)
{
    return (f.how == mode::at && n == f.k) || (f.how == mode::from && n >= f.k);
}

using lines = std::vector<std::string>;

// What a run must give: its whole output, its exit status, the allocations it asks for
// and the blocks it has not released at exit.
struct outcome {
    std::string out;
    int status;
    std::uint64_t allocations;
    std::uint64_t live;
};

lines read_lines(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    lines result;
    std::string line;
    while (std::getline(in, line))
        result.push_back(line + "\n");
    return result;
}

std::string join(const lines &text, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count && i < text.size(); i++)
        out += text[i];
    return out;
}

// Empty when equal; otherwise the first line that differs, so a failure stays readable.
std::string difference(const std::string &expected, const std::string &actual)
{
    if (expected == actual)
        return "";
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string el;
    std::string al;
    for (int line = 1;; line++) {
        const bool more_e = static_cast<bool>(std::getline(e, el));
        const bool more_a = static_cast<bool>(std::getline(a, al));
        if (!more_e && !more_a)
            return "outputs differ in their final newline";
        if (more_e != more_a || el != al)
            return "line " + std::to_string(line) + ": expected \"" + (more_e ? el : "<end>") +
                   "\", got \"" + (more_a ? al : "<end>") + "\"";
    }
}

// --- the shortest-path programs -------------------------------------------------------
// make_graph asks for the node array, then the six edges, after the title and before the
// listing; each dijkstra run then asks for its distance array, visited set and path array.
// The first allocation that fails ends the run with the constructor's message, status 255.

constexpr std::uint64_t graph_allocations = 7;
constexpr std::size_t listing_lines = 7; // six edge lines and node 4's no-edge line
const char *const nodes_message = "Cannot allocate memory for nodes!!!\n";
const char *const edges_message = "Cannot allocate memory for edges!!!\n";
const char *const run_messages[] = {
    "Cannot allocate memory for distance data!!!\n",       // distance array
    "Cannot allocate memory for visited marking set!!!\n", // visited set
    "Cannot allocate memory for distance data!!!\n",       // path array
};

// lines_per_run: the golden lines each dijkstra run and its caller write; released: whether
// a run releases its three arrays before the next starts.
outcome shortest_path_outcome(const lines &golden, failure f, std::size_t lines_per_run,
                              bool released)
{
    if (f.how == mode::none)
        return {join(golden, golden.size()), 0, 0, 0}; // counts come from the table
    const std::uint64_t k = f.k;                       // the first failure ends the run
    if (k == 1)
        return {join(golden, 1) + nodes_message, 255, k, 0};
    if (k <= graph_allocations)
        return {join(golden, 1) + edges_message, 255, k, k - 1};
    const std::uint64_t run_index = (k - graph_allocations - 1) / 3;
    const std::uint64_t step = (k - graph_allocations - 1) % 3;
    const std::size_t before =
        1 + listing_lines + static_cast<std::size_t>(run_index) * lines_per_run;
    const std::uint64_t live = released ? graph_allocations + step : k - 1;
    return {join(golden, before) + run_messages[step], 255, k, live};
}

outcome marrowfen_outcome(const lines &golden, failure f)
{
    return shortest_path_outcome(golden, f, 6, true); // a path block and a distance block
}

outcome quillstep_outcome(const lines &golden, failure f)
{
    return shortest_path_outcome(golden, f, 0, false); // one run only
}

// --- Brindlecot -------------------------------------------------------------------------
// Replays the key sequence through the tree code: a key not yet in the tree asks for one
// node; when that request fails the key is left out after the message.

const std::int32_t brindlecot_keys[] = {50, 60, 70, 90, 80, 80, 75, 73, 72, 78};

bool contains(const avl_node *node, std::int32_t key)
{
    while (node != nullptr && node->key != key)
        node = key < node->key ? node->left : node->right;
    return node != nullptr;
}

std::uint64_t release(avl_node *node)
{
    if (node == nullptr)
        return 0;
    const std::uint64_t n = 1 + release(node->left) + release(node->right);
    std::free(node);
    return n;
}

outcome brindlecot_outcome(const lines &golden, failure f)
{
    std::string out = join(golden, 1); // the title
    avl_node *root = nullptr;
    std::uint64_t requests = 0;
    for (const std::int32_t key : brindlecot_keys) {
        if (!contains(root, key) && fails(f, ++requests)) {
            out += "Cannot create node!!!\n";
            continue;
        }
        root = insert_node(root, key);
    }
    testing::internal::CaptureStdout();
    print_tree(root);
    out += testing::internal::GetCapturedStdout();
    return {out, 0, requests, release(root)};
}

// --- Pellimore --------------------------------------------------------------------------
// The conversion of value v is allocation v + 1; a failed one replaces the value's line.

outcome pellimore_outcome(const lines &golden, failure f)
{
    std::string out;
    for (std::size_t v = 0; v < golden.size(); v++) {
        if (!fails(f, v + 1)) {
            out += golden[v];
            continue;
        }
        char line[64];
        std::snprintf(line, sizeof line, "Cannot convert %5d to binary value!!!\n",
                      static_cast<int>(v));
        out += std::string("Cannot allocate memory for binary value!!!\n") + line;
    }
    return {out, 0, golden.size(), 0};
}

// --- running a failing copy -------------------------------------------------------------

struct program_case {
    const char *name;
    const char *exe;
    std::uint64_t allocations; // in a clean run
    std::uint64_t kept;        // blocks not released at the end of a clean run
    outcome (*expect)(const lines &golden, failure f);
};

// Names the case in test listings by its program.
void PrintTo(const program_case &p, std::ostream *os)
{
    *os << p.name;
}

std::string golden_path(const program_case &p)
{
    return std::string(SOURCE_ROOT) + "/" + p.name + "/expected/" + p.name + ".txt";
}

const char *const control_variables[] = {"DEMO_FAIL_AT=", "DEMO_FAIL_FROM=", "DEMO_ALLOC_REPORT="};

// Runs exe with f armed through the environment; allocations and live come from its report.
outcome run(const program_case &p, failure f)
{
    const std::string report = testing::TempDir() + "faults_" + p.name + "_" +
                               std::to_string(static_cast<long>(getpid())) + ".txt";
    std::remove(report.c_str());

    std::vector<std::string> env;
    for (char **e = environ; *e != nullptr; e++) {
        bool control = false;
        for (const char *v : control_variables)
            control = control || std::strncmp(*e, v, std::strlen(v)) == 0;
        if (!control)
            env.emplace_back(*e);
    }
    if (f.how == mode::at)
        env.push_back("DEMO_FAIL_AT=" + std::to_string(f.k));
    if (f.how == mode::from)
        env.push_back("DEMO_FAIL_FROM=" + std::to_string(f.k));
    env.push_back("DEMO_ALLOC_REPORT=" + report);
    std::vector<char *> envp;
    for (std::string &s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = p.exe;
    char *argv[] = {exe.data(), nullptr};

    outcome r{"", -1, 0, 0};
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        r.out.append(buffer, static_cast<std::size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid)
        return r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    std::ifstream in(report);
    std::string word;
    in >> word >> r.allocations >> word >> r.live;
    std::remove(report.c_str());
    return r;
}

class Faults : public testing::TestWithParam<program_case>
{
  protected:
    void SetUp() override
    {
        golden = read_lines(golden_path(GetParam()));
        ASSERT_FALSE(golden.empty()) << "cannot read " << golden_path(GetParam());
    }

    // Runs the program under f and checks it against the expectation.
    void check(failure f, const char *variable)
    {
        const program_case &p = GetParam();
        const outcome want = p.expect(golden, f);
        const outcome got = run(p, f);
        const std::string where = std::string(variable) + "=" + std::to_string(f.k);
        EXPECT_EQ(difference(want.out, got.out), "") << where;
        EXPECT_EQ(got.status, want.status) << where;
        EXPECT_EQ(got.allocations, want.allocations) << where << ": allocations asked for";
        EXPECT_EQ(got.live, want.live) << where << ": blocks not released at exit";
    }

    lines golden;
};

TEST_P(Faults, CleanRunMatchesGoldenAndCountsAllocations)
{
    const program_case &p = GetParam();
    const outcome got = run(p, {mode::none, 0});
    EXPECT_EQ(difference(join(golden, golden.size()), got.out), "");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.allocations, p.allocations);
    EXPECT_EQ(got.live, p.kept);
    // The derivation of the failing runs starts from the golden output unchanged.
    EXPECT_EQ(difference(join(golden, golden.size()), p.expect(golden, {mode::none, 0}).out), "");
}

TEST_P(Faults, EachAllocationFailingAlone)
{
    for (std::uint64_t k = 1; k <= GetParam().allocations; k++)
        check({mode::at, k}, "DEMO_FAIL_AT");
}

TEST_P(Faults, EveryAllocationFailingFromK)
{
    for (std::uint64_t k = 1; k <= GetParam().allocations; k++)
        check({mode::from, k}, "DEMO_FAIL_FROM");
}

const program_case programs[] = {
    {"Marrowfen", FAILING_MARROWFEN, 22, KEPT_MARROWFEN, marrowfen_outcome},
    {"Quillstep", FAILING_QUILLSTEP, 10, KEPT_QUILLSTEP, quillstep_outcome},
    {"Brindlecot", FAILING_BRINDLECOT, 9, KEPT_BRINDLECOT, brindlecot_outcome},
    {"Pellimore", FAILING_PELLIMORE, 1025, 0, pellimore_outcome},
};

INSTANTIATE_TEST_SUITE_P(Programs, Faults, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<program_case> &param) {
                             return std::string(param.param.name);
                         });

} // namespace
