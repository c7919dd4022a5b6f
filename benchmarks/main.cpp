// Runs the benchmark suite. The measured functions write as they go (the
// shortest-path driver prints its visiting order), so standard output goes
// to the null device, fully buffered, and the console report to stderr.
#include "suites.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>

#if defined(_WIN32)
static const char *const null_device = "NUL";
#else
static const char *const null_device = "/dev/null";
#endif

static char stdout_buffer[1 << 16];

int main(int argc, char **argv)
{
    if (std::freopen(null_device, "w", stdout) == nullptr) {
        std::perror("cannot send standard output to the null device");
        return 1;
    }
    std::setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    register_conversions();
    register_avl();
    register_shortest_paths();

    benchmark::ConsoleReporter console(benchmark::ConsoleReporter::OO_Tabular);
    console.SetOutputStream(&std::cerr);
    console.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    return 0;
}
