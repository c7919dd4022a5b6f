#!/usr/bin/env bash
# Runs the benchmark suite and the start-up measurements, three whole runs
# (bench preset, about 6 minutes), and writes the ratios, the goals'
# verdicts and the plots:
#   scripts/bench.sh                  everything
#   scripts/bench.sh 'avl|dijkstra'   only the family/size groups matching
#                                     this regex (start-up still runs)
#   scripts/bench.sh --help           this text
# Each family and size runs in a process of its own, BENCH_REPETITIONS
# repetitions (default 31) of every side shuffled together; BENCH_RUNS
# (default 3) whole runs, and a goal is met only when every run meets it.
# Results land in BENCH_RESULTS (default benchmarks/results): run-N/ holds
# each run's raw figures (suite.json, startup.json), from which suite.md,
# startup.md, goals.md and one SVG plot per algorithm are made. The goals
# are benchmarks/goals.json; the build goes to BENCH_BUILD_DIR (default
# build/bench). Exits non-zero when a build, a measurement or a case's own
# check fails, not when a goal is missed. See benchmarks/README.md.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

case ${1:-} in
    -h | --help) usage "${BASH_SOURCE[0]}"; exit 0 ;;
    -*) echo "bench.sh: unknown option: $1" >&2; usage "${BASH_SOURCE[0]}" >&2; exit 2 ;;
esac
filter=${1:-}
cd "$root"

build=${BENCH_BUILD_DIR:-build/bench}
results=${BENCH_RESULTS:-benchmarks/results}
runs=${BENCH_RUNS:-3}
repetitions=${BENCH_REPETITIONS:-31}

need_packages cmake=cmake ninja-build=ninja g++=g++ python3=python3 libbenchmark-dev \
    libboost-graph-dev gnuplot-nox=gnuplot valgrind=valgrind strace=strace
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" >/dev/null
mkdir -p "$results"
rm -rf "$results"/run-*

compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores;" \
    "$("$compiler" --version | head -n 1)" | tee "$results/machine.txt"

for run in $(seq "$runs"); do
    echo "run $run of $runs"
    mkdir -p "$results/run-$run"
    python3 benchmarks/bench.py suite "$build/benchmarks/demo_bench" \
        "$results/run-$run/suite.json" "$repetitions" "$filter"
    BENCH_BUILD_DIR=$build scripts/startup.sh --into "$results/run-$run/startup.json"
done
python3 benchmarks/bench.py report "$results" benchmarks/goals.json
