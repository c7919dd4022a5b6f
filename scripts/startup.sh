#!/usr/bin/env bash
# Measures each program's whole-process cost against two empty programs
# built with the same flags (bench preset): an empty C program, and an
# empty C++ program that loads libstdc++. Instructions under callgrind, the
# primary figure; wall time round-robin over all of them; how Pellimore's
# lines leave the process (write calls to a pipe, to a file).
#   scripts/startup.sh              BENCH_RUNS runs (default 3), then the report
#   scripts/startup.sh --into FILE  one run into FILE, without building
#   scripts/startup.sh --help       this text
# The programs are the declared ones (declared_programs). The build goes to
# BENCH_BUILD_DIR (default build/bench); runs and report to BENCH_RESULTS
# (default benchmarks/results), in the folders scripts/bench.sh uses.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

into=
case ${1:-} in
    '') ;;
    -h | --help) usage "${BASH_SOURCE[0]}"; exit 0 ;;
    --into)
        [ $# -eq 2 ] || { echo "startup.sh: --into takes one file" >&2; exit 2; }
        into=$2 ;;
    *) echo "startup.sh: unknown argument: $1" >&2; usage "${BASH_SOURCE[0]}" >&2; exit 2 ;;
esac
cd "$root"

build=${BENCH_BUILD_DIR:-build/bench}
results=${BENCH_RESULTS:-benchmarks/results}
runs=${BENCH_RUNS:-3}
if [ -z "$into" ]; then
    need_packages cmake=cmake ninja-build=ninja g++=g++ python3=python3 libbenchmark-dev \
        libboost-graph-dev valgrind=valgrind strace=strace
fi
declared=$(declared_programs)
mapfile -t programs <<<"$declared"

if [ -n "$into" ]; then
    python3 benchmarks/bench.py startup "$build" "$into" "${programs[@]}"
    exit 0
fi

cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" >/dev/null
for run in $(seq "$runs"); do
    mkdir -p "$results/run-$run"
    python3 benchmarks/bench.py startup "$build" "$results/run-$run/startup.json" "${programs[@]}"
done
python3 benchmarks/bench.py report "$results" benchmarks/goals.json
