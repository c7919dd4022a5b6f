#!/usr/bin/env bash
# Measures each program's whole-process cost against two empty programs
# built with the same flags (bench preset): an empty C program, and an
# empty C++ program that loads libstdc++. Instructions under callgrind, the
# primary figure; wall time round-robin over all of them; how Pellimore's
# lines leave the process (write calls to a pipe, to a file).
#   scripts/startup.sh              BENCH_RUNS runs (default 3), then the report
#   scripts/startup.sh --into FILE  one run into FILE, without building
# The programs are the declared ones (declared_programs). The build goes to
# BENCH_BUILD_DIR (default build/bench); runs and report to BENCH_RESULTS
# (default benchmarks/results), as scripts/bench.sh writes them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

build=${BENCH_BUILD_DIR:-build/bench}
results=${BENCH_RESULTS:-benchmarks/results}
runs=${BENCH_RUNS:-3}
if ! declare -F declared_programs >/dev/null; then
    # The same reading as common.sh's: the demo_program( lines of the top CMakeLists.txt.
    declared_programs() { sed -n 's/^demo_program(\([A-Za-z0-9_]*\).*/\1/p' "$root/CMakeLists.txt"; }
fi
mapfile -t programs < <(declared_programs)
[ ${#programs[@]} -gt 0 ] || { echo "no declared programs" >&2; exit 1; }

if [ "${1:-}" = --into ]; then
    python3 benchmarks/bench.py startup "$build" "$2" "${programs[@]}"
    exit 0
fi

need_packages cmake make g++ python3 libbenchmark-dev libboost-graph-dev valgrind strace
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
for run in $(seq "$runs"); do
    mkdir -p "$results/run-$run"
    python3 benchmarks/bench.py startup "$build" "$results/run-$run/startup.json" "${programs[@]}"
done
python3 benchmarks/bench.py report "$results" benchmarks/goals.json
