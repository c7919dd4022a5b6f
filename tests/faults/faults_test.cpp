// Runs the failing copy of every program clean, with each heap request failing alone and
// with every request from one on failing, and compares each run's whole output, exit
// status and report of requests (number, bytes, and kept, freed or failed) with what the
// program's table <Name>/expected/<Name>.blocks and its expected output say. A program
// without a table must make no request; no program may call a foreign allocator.
#include "test_io.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

struct program_case {
    const char *name;
    const char *exe; // the program linked with the allocation wrappers
    bool ticks;      // its counter lines vary from run to run
};

// Names the case in test listings by its program.
void PrintTo(const program_case &p, std::ostream *os)
{
    *os << p.name;
}

const program_case programs[] = {
#include "faults_programs.inc"
};

using lines = std::vector<std::string>;

// A run as the report and the output show it: the report's request lines
// ("request <k> <bytes> kept|freed <m>|failed") and the foreign functions called.
struct outcome {
    lines out;
    int status = -1;
    lines requests;
    lines foreign;
};

std::string expected_path(const program_case &p, const char *extension)
{
    return std::string(SOURCE_ROOT) + "/" + p.name + "/expected/" + p.name + extension;
}

lines split_lines(const std::string &text)
{
    lines result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// The lines of a file; a file that is not there (the table of a program that makes no
// request) has none.
lines read_lines(const std::string &path)
{
    if (!std::ifstream(path).good())
        return {};
    return split_lines(read_file(path));
}

// Splits a table row into words, a "quoted text" being one word without its quotes.
lines words_of(const std::string &row)
{
    lines words;
    for (std::size_t at = 0; at < row.size();) {
        if (row[at] == ' ') {
            at++;
        } else if (row[at] == '"') {
            const std::size_t end = row.find('"', at + 1);
            words.push_back(row.substr(at + 1, end - at - 1));
            at = end == std::string::npos ? row.size() : end + 1;
        } else {
            const std::size_t end = std::min(row.find(' ', at), row.size());
            words.push_back(row.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

// One row of a table of requests.
struct request_row {
    std::uint64_t number;
    std::string bytes;
    std::size_t lines_before; // output lines written before the request
    std::uint64_t freed;      // the number of requests made when it is released; 0: kept
    std::string failure;      // exit, replace or listed
    lines text;               // exit: the message; replace: the lines written instead
    std::size_t replaced = 0; // replace: how many lines of output they stand for
};

std::vector<request_row> read_table(const std::string &path)
{
    std::vector<request_row> rows;
    for (const std::string &line : read_lines(path)) {
        if (line.empty() || line[0] == '#')
            continue;
        const lines w = words_of(line);
        request_row r{std::stoull(w.at(0)), w.at(1), std::stoul(w.at(2)), 0, "", {}};
        std::size_t at = 4;
        if (w.at(3) == "freed")
            r.freed = std::stoull(w.at(at++));
        r.failure = w.at(at++);
        if (r.failure == "replace")
            r.replaced = std::stoul(w.at(at++));
        r.text.assign(w.begin() + static_cast<std::ptrdiff_t>(at), w.end());
        rows.push_back(r);
    }
    return rows;
}

std::string request_line(const request_row &r, const std::string &fate)
{
    return "request " + std::to_string(r.number) + " " + r.bytes + " " + fate;
}

std::string fate_of(const request_row &r)
{
    return r.freed == 0 ? "kept" : "freed " + std::to_string(r.freed);
}

// The runs listed in a <Name>.failures file, by their "run at k" or "run from k" line.
std::map<std::string, outcome> read_listed_runs(const std::string &path)
{
    std::map<std::string, outcome> runs;
    outcome *current = nullptr;
    bool in_output = false;
    for (const std::string &line : read_lines(path)) {
        if (in_output) {
            if (line == "end")
                in_output = false;
            else
                current->out.push_back(line);
        } else if (line.rfind("run ", 0) == 0) {
            current = &runs[line];
        } else if (current == nullptr || line.empty() || line[0] == '#') {
            continue;
        } else if (line.rfind("request ", 0) == 0) {
            current->requests.push_back(line);
        } else if (line.rfind("status ", 0) == 0) {
            current->status = std::stoi(line.substr(7));
        } else if (line == "output") {
            in_output = true;
        }
    }
    return runs;
}

enum class mode { none, at, from };

struct failure {
    mode how;
    std::uint64_t k;
    bool fails(std::uint64_t n) const
    {
        return (how == mode::at && n == k) || (how == mode::from && n >= k);
    }
    std::string name() const
    {
        return std::string(how == mode::at ? "run at " : "run from ") + std::to_string(k);
    }
};

// What the table says a run under f gives. The first failing request that ends the run
// cuts the output after its lines and turns every block still live then into a kept one.
outcome derive(const std::vector<request_row> &table, const lines &golden, failure f)
{
    outcome want;
    want.status = 0;
    std::size_t copied = 0; // lines of golden written so far
    for (const request_row &r : table) {
        if (!f.fails(r.number)) {
            want.requests.push_back(request_line(r, fate_of(r)));
            continue;
        }
        if (r.failure == "exit") {
            // The earlier requests again, with what was still live at the cut kept.
            want.requests.clear();
            for (const request_row &e : table) {
                if (e.number == r.number)
                    break;
                const bool released = e.freed != 0 && e.freed < r.number;
                want.requests.push_back(request_line(e, f.fails(e.number) ? "failed"
                                                        : released        ? fate_of(e)
                                                                          : "kept"));
            }
            want.requests.push_back(request_line(r, "failed"));
            want.out.insert(want.out.end(), golden.begin() + static_cast<std::ptrdiff_t>(copied),
                            golden.begin() + static_cast<std::ptrdiff_t>(r.lines_before));
            want.out.insert(want.out.end(), r.text.begin(), r.text.end());
            want.status = 255;
            return want;
        }
        // replace: the lines before it, its own lines, and the rest goes on unchanged.
        want.requests.push_back(request_line(r, "failed"));
        want.out.insert(want.out.end(), golden.begin() + static_cast<std::ptrdiff_t>(copied),
                        golden.begin() + static_cast<std::ptrdiff_t>(r.lines_before));
        want.out.insert(want.out.end(), r.text.begin(), r.text.end());
        copied = r.lines_before + r.replaced;
    }
    want.out.insert(want.out.end(), golden.begin() + static_cast<std::ptrdiff_t>(copied),
                    golden.end());
    return want;
}

// Replaces the counts of the counter lines, which vary, as the expected output does.
lines without_counts(lines out)
{
    static const std::regex counter("^(The time tick counter : )[0-9]+$");
    for (std::string &line : out)
        line = std::regex_replace(line, counter, "$1<count>");
    return out;
}

const char *const control_variables[] = {"DEMO_FAIL_AT=", "DEMO_FAIL_FROM=", "DEMO_ALLOC_REPORT="};

// Runs the program with f armed through the environment and reads its report.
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

    outcome r;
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
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    while (spawned == 0 && (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid)
        return r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = p.ticks ? without_counts(split_lines(out)) : split_lines(out);

    for (const std::string &line : read_lines(report)) {
        if (line.rfind("request ", 0) == 0)
            r.requests.push_back(line);
        else if (line.rfind("foreign ", 0) == 0)
            r.foreign.push_back(line.substr(8));
    }
    std::remove(report.c_str());
    return r;
}

// Empty when equal; otherwise the first line that differs, so a failure stays readable.
std::string difference(const lines &expected, const lines &actual)
{
    for (std::size_t i = 0; i < expected.size() || i < actual.size(); i++) {
        const std::string e = i < expected.size() ? expected[i] : "<end>";
        const std::string a = i < actual.size() ? actual[i] : "<end>";
        if (e != a)
            return "line " + std::to_string(i + 1) + ": expected \"" + e + "\", got \"" + a + "\"";
    }
    return "";
}

class Faults : public testing::TestWithParam<program_case>
{
  protected:
    void SetUp() override
    {
        const program_case &p = GetParam();
        golden = read_lines(expected_path(p, ".txt"));
        ASSERT_FALSE(golden.empty()) << "cannot read " << expected_path(p, ".txt");
        table = read_table(expected_path(p, ".blocks"));
        listed = read_listed_runs(expected_path(p, ".failures"));
    }

    // Runs the program under f and compares the run with what is expected of it.
    void check(failure f)
    {
        const program_case &p = GetParam();
        // A run whose failures include a listed one is listed in full.
        const bool is_listed = std::any_of(table.begin(), table.end(), [&](const request_row &r) {
            return f.fails(r.number) && r.failure == "listed";
        });
        outcome want;
        if (is_listed) {
            const auto found = listed.find(f.name());
            ASSERT_NE(found, listed.end()) << p.name << ".failures lacks \"" << f.name() << "\"";
            want = found->second;
        } else {
            want = derive(table, golden, f);
        }
        const outcome got = run(p, f);
        const std::string where = f.how == mode::none ? "clean run" : f.name();
        EXPECT_EQ(difference(want.out, got.out), "") << where;
        EXPECT_EQ(got.status, want.status) << where;
        EXPECT_EQ(got.requests, want.requests) << where << ": the requests and their fates";
        EXPECT_EQ(got.foreign, lines{}) << where << ": foreign allocation functions called";
    }

    lines golden;
    std::vector<request_row> table;
    std::map<std::string, outcome> listed;
};

TEST_P(Faults, CleanRunFollowsItsTable)
{
    for (std::size_t i = 0; i < table.size(); i++)
        ASSERT_EQ(table[i].number, i + 1) << "the table's rows must number the requests";
    check({mode::none, 0});
}

TEST_P(Faults, EachRequestFailingAlone)
{
    for (std::uint64_t k = 1; k <= table.size(); k++)
        check({mode::at, k});
}

TEST_P(Faults, EveryRequestFailingFromK)
{
    for (std::uint64_t k = 1; k <= table.size(); k++)
        check({mode::from, k});
}

INSTANTIATE_TEST_SUITE_P(Programs, Faults, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<program_case> &param) {
                             return std::string(param.param.name);
                         });

} // namespace
