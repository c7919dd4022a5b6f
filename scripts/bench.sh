#!/usr/bin/env bash
# Runs the benchmark suite (bench preset, a few minutes), prints the table of
# ratios ours/peer with each goal, and draws the growth curves as SVG:
#   scripts/bench.sh                      the whole suite
#   scripts/bench.sh --benchmark_filter=avl   extra flags go to the suite
# Each case runs BENCH_REPETITIONS times (default 5) and the fastest run
# counts. Results land in BENCH_RESULTS (default benchmarks/results): the
# raw bench.json, ratios.md (the tables) and one SVG plot per algorithm.
# The build goes to BENCH_BUILD_DIR (default build/bench).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

build=${BENCH_BUILD_DIR:-build/bench}
results=${BENCH_RESULTS:-benchmarks/results}
repetitions=${BENCH_REPETITIONS:-5}

need_packages cmake make g++ libbenchmark-dev libboost-graph-dev gnuplot-nox
cmake --preset bench -B "$build" >/dev/null
cmake --build "$build" -j "$jobs" --target demo_bench >/dev/null
mkdir -p "$results"

compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores;" \
    "$("$compiler" --version | head -n 1)" | tee "$results/machine.txt"
"$build/benchmarks/demo_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_out="$results/bench.json" --benchmark_out_format=json "$@" 2>/dev/null

# bench.json -> "family side size ns edges" for every case, the fastest run
# of each (or the single run when there were no repetitions). The file puts
# one key on each line, which is all this reading relies on.
awk '
    function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
    /"run_name":/       { run = value($0) }
    /"aggregate_name":/ { aggregate = value($0) }
    /"real_time":/      { time = value($0) }
    /"time_unit":/      { unit = value($0) }
    /"edges":/          { edges = value($0) }
    /"error_occurred": true/ { print "case failed: " run > "/dev/stderr"; failed = 1 }
    /^    }/ {
        if (run != "" && (aggregate == "min" || aggregate == "")) {
            scale = unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1
            n = split(run, part, "/")
            if (n == 3)
                printf "%s %s %s %.6g %s\n", part[1], part[2], part[3], time * scale, edges == "" ? 0 : edges
        }
        run = aggregate = time = unit = edges = ""
    }
    END { exit failed }' "$results/bench.json" >"$results/cases.txt"

# The ratio table, and for the dense graphs how close each run comes to the
# bare walk over the edge records it must stream.
awk '
    function shown(ns) {
        if (ns >= 1e6) return sprintf("%.2f ms", ns / 1e6)
        if (ns >= 1e3) return sprintf("%.1f us", ns / 1e3)
        return sprintf("%.1f ns", ns)
    }
    function goal(family, size) {
        if (family ~ /_convert$/) return 1.2
        if (family == "avl_insert") return 1.0
        if (family == "dijkstra_dense" && size >= 1000) return 1.0
        return 0
    }
    {
        key = $1 " " $3
        t[key, $2] = $4; e[key] = $5
        if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    }
    END {
        print "| case | size | ours | peer | ours/peer | goal |"
        print "|---|---:|---:|---:|---:|---|"
        for (i = 1; i <= n; i++) {
            split(order[i], k, " ")
            if (!((order[i], "ours") in t) || !((order[i], "peer") in t)) continue
            r = t[order[i], "ours"] / t[order[i], "peer"]
            g = goal(k[1], k[2] + 0)
            verdict = g == 0 ? "none" : sprintf("<= %.2f: %s", g, r <= g ? "met" : "missed")
            if (k[1] == "dijkstra_dense" && k[2] + 0 >= 1000)
                verdict = verdict sprintf(", aim <= 0.80: %s", r <= 0.8 ? "met" : "missed")
            printf "| %s | %s | %s | %s | %.2f | %s |\n", k[1], k[2], shown(t[order[i], "ours"]),
                shown(t[order[i], "peer"]), r, verdict
        }
        print ""
        print "| graph | nodes | edges | ours | edge walk | ours/walk | ours, GB/s of edge records |"
        print "|---|---:|---:|---:|---:|---:|---:|"
        for (i = 1; i <= n; i++) {
            split(order[i], k, " ")
            if (k[1] != "dijkstra_dense" || !((order[i], "walk") in t)) continue
            printf "| %s | %s | %d | %s | %s | %.2f | %.1f |\n", k[1], k[2], e[order[i]],
                shown(t[order[i], "ours"]), shown(t[order[i], "walk"]),
                t[order[i], "ours"] / t[order[i], "walk"], 32 * e[order[i]] / t[order[i], "ours"]
        }
    }' "$results/cases.txt" | tee "$results/ratios.md"

# One data file and one plot per algorithm: time against size, ours and the peer.
plot() { # plot NAME TITLE XLABEL LOGX UNIT SERIES...   (a series is "family side label")
    local name=$1 title=$2 xlabel=$3 logx=$4 unit=$5
    shift 5
    local scale
    case $unit in us) scale=1e3 ;; ms) scale=1e6 ;; *) scale=1 ;; esac
    local lines=() series family side label data
    for series in "$@"; do
        read -r family side label <<<"$series"
        data="$results/$name.$family.$side.dat"
        awk -v f="$family" -v s="$side" -v scale="$scale" \
            '$1 == f && $2 == s { print $3, $4 / scale }' "$results/cases.txt" >"$data"
        [ -s "$data" ] &&
            lines+=("'$data' using 1:2 with linespoints pointtype 7 pointsize 0.6 title '$label'")
    done
    [ ${#lines[@]} -gt 0 ] || return 0
    local joined
    joined=$(printf '%s, ' "${lines[@]}")
    gnuplot <<EOF
set terminal svg size 640,400 dynamic font 'sans,11'
set output '$results/$name.svg'
set title '$title'
set xlabel '$xlabel'
set ylabel 'time, $unit'
set key top left
set grid
set logscale y
set format y '%g'
set offsets graph 0.03, graph 0.03, 0, 0
$([ "$logx" = log ] && echo 'set logscale x')
set autoscale xfix
plot ${joined%, }
EOF
    rm -f "$results/$name".*.dat
}

plot decimal_convert 'Binary text to integer' 'digits' lin ns \
    'decimal_convert ours decimal_convert (strict)' 'decimal_convert peer std::from_chars'
plot binary_convert 'Integer to binary text, new buffer' 'significant bits' lin ns \
    'binary_convert ours binary_convert' 'binary_convert peer std::to_chars + malloc'
plot avl_insert 'Insertion of n random keys' 'n' log us \
    'avl_insert ours AVL tree' 'avl_insert peer std::set<int>'
plot dijkstra 'Shortest paths from one source' 'nodes' log us \
    'dijkstra_dense ours dense, linear scan' 'dijkstra_dense peer dense, Boost.Graph' \
    'dijkstra_sparse ours sparse, linear scan' 'dijkstra_sparse peer sparse, Boost.Graph'
echo "plots: $(ls "$results"/*.svg | tr '\n' ' ')"
