#!/usr/bin/env bash
# Measures each program's whole-process cost against an empty C++ program
# built with the same flags (bench preset): instructions under callgrind and
# wall time with hyperfine, each as a ratio to the empty program, and how
# Pellimore's 1025 lines leave the process (write calls to a pipe, a file).
#   scripts/startup.sh
# The build goes to BENCH_BUILD_DIR (default build/bench); the tables are
# also written to BENCH_RESULTS/startup.md (default benchmarks/results).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

build=${BENCH_BUILD_DIR:-build/bench}
results=${BENCH_RESULTS:-benchmarks/results}
programs=(Marrowfen Quillstep Brindlecot Wendlecrest Hestergrove Pellimore
          Orrinvale Ketterby Fallowick)
pellimore_lines=1025

need_packages cmake make g++ libbenchmark-dev libboost-graph-dev valgrind hyperfine strace
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target empty "${programs[@]}" >/dev/null
mkdir -p "$results"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

binary() { # binary NAME: the executable of a program, or of the empty one
    if [ "$1" = empty ]; then echo "$build/benchmarks/empty"; else echo "$build/$1/$1"; fi
}

# Instructions of the whole process, dynamic loader and library start-up
# included, standard output to the null device.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$(binary "$1")" 2>&1 >/dev/null |
        sed -n 's/.*Collected : *//p'
}

declare -A ir
for p in empty "${programs[@]}"; do
    ir[$p]=$(instructions "$p")
done

# Median wall time of each, standard output to the null device.
commands=()
for p in empty "${programs[@]}"; do
    commands+=(--command-name "$p" "$(binary "$p")")
done
hyperfine -N --warmup 50 --min-runs 300 --export-csv "$scratch/wall.csv" "${commands[@]}" >/dev/null 2>&1
declare -A wall
while IFS=, read -r name _ _ median _; do
    [ "$name" = command ] || wall[$name]=$median
done <"$scratch/wall.csv"

# Pellimore's writes to standard output when it is a pipe and when a file.
strace -qq -e trace=write -o "$scratch/pipe.trace" "$(binary Pellimore)" | cat >/dev/null
strace -qq -e trace=write -o "$scratch/file.trace" "$(binary Pellimore)" >"$scratch/out.txt"
pipe_writes=$(grep -c '^write(1,' "$scratch/pipe.trace" || true)
file_writes=$(grep -c '^write(1,' "$scratch/file.trace" || true)

compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
{
    echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores;" \
        "$("$compiler" --version | head -n 1)"
    echo
    echo "| program | instructions | ratio to empty | goal | wall time | ratio to empty |"
    echo "|---|---:|---:|---|---:|---:|"
    for p in empty "${programs[@]}"; do
        awk -v p="$p" -v i="${ir[$p]}" -v e="${ir[empty]}" -v w="${wall[$p]}" \
            -v we="${wall[empty]}" -v lines="$pellimore_lines" '
            function grouped(n,   s) {
                s = sprintf("%d", n)
                while (s ~ /[0-9][0-9][0-9][0-9]/) sub(/[0-9][0-9][0-9](,|$)/, ",&", s)
                return s
            }
            BEGIN {
                i = i + 0; e = e + 0
                if (p == "empty")
                    goal = "baseline"
                else if (p == "Pellimore") {
                    per_line = (i - e) / lines
                    goal = sprintf("(%s - empty) / %d = %.0f a line, < 2,000: %s", p, lines,
                                   per_line, per_line < 2000 ? "met" : "missed")
                } else
                    goal = sprintf("<= 1.50: %s", i / e <= 1.5 ? "met" : "missed")
                printf "| %s | %s | %.2f | %s | %.0f us | %.2f |\n", p, grouped(i), i / e, goal,
                    w * 1e6, w / we
            }'
    done
    echo
    echo "Pellimore's $pellimore_lines lines leave in $pipe_writes write calls to a pipe and" \
        "$file_writes to a file."
} | tee "$results/startup.md"
