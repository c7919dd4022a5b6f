#!/usr/bin/env bash
# The explorer's cost for large runs, every line each call ran inside:
# `explore avl --json` of 1,000 random 32-bit keys and `explore dijkstra
# --json` of a dense 26-node graph (fixed seeds), each output's bytes and
# the median wall time of EXPLORER_RUNS runs (default 21), for each explore
# binary given, or for the release build's. Figures to read, not a test:
# nothing fails on a figure.
#   benchmarks/explorer.sh [EXPLORE...]   the report on standard output
#   benchmarks/explorer.sh --help         this text
# Targets for the 1,000 keys: under 2 MB and under 100 ms.
set -euo pipefail
# shellcheck source=../scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

case ${1:-} in
    -h | --help) usage "${BASH_SOURCE[0]}"; exit 0 ;;
esac
cd "$root"
binaries=("$@")
if [ ${#binaries[@]} -eq 0 ]; then
    need_packages cmake=cmake ninja-build=ninja g++=g++ python3=python3
    cmake --preset release >/dev/null
    cmake --build --preset release --target explore >/dev/null
    binaries=(build/release/explorer/explore)
fi
need_packages python3=python3
python3 - "${EXPLORER_RUNS:-21}" "${binaries[@]}" <<'PY'
import random, statistics, subprocess, sys, time
runs = int(sys.argv[1])
rng = random.Random(1000)
keys = [str(rng.randint(-2**31, 2**31 - 1)) for _ in range(1000)]
matrix = "".join(" ".join("0" if i == j else str(rng.randint(1, 99)) for j in range(26)) + "\n"
                 for i in range(26))
runs_of = [("`avl --json`, 1,000 random keys", ["avl", "--json"] + keys, None),
           ("`dijkstra --json`, 26 dense nodes", ["dijkstra", "--json"], matrix)]
print("| explore | run | bytes | median wall time |")
print("|---|---|---|---|")
for binary in sys.argv[2:]:
    for name, arguments, text in runs_of:
        command = [binary] + arguments
        size = len(subprocess.run(command, input=text, text=text is not None, check=True,
                                  capture_output=True).stdout)
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run(command, input=text, text=text is not None, check=True, capture_output=True)
            times.append((time.perf_counter() - start) * 1000)
        print(f"| {binary} | {name} | {size:,} | {statistics.median(times):.1f} ms |")
PY
