# libFuzzer targets under AddressSanitizer and UndefinedBehaviorSanitizer:
# replays the checked-in corpus, then fuzzes every target for a bounded time
# (FUZZ_SECONDS, 30 by default), as many at once as there are cores. A
# crash, a sanitizer or leak report, a time-out or a failed check fails the
# stage. New inputs go to build/fuzz/scratch, never into the corpus.
set -euo pipefail
need_packages cmake make clang libclang-rt-14-dev libgtest-dev libboost-graph-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

fuzz_seconds=${FUZZ_SECONDS:-30}
fuzz_bin=build/fuzz/tests/fuzz
corpus=tests/fuzz/corpus
scratch=build/fuzz/scratch
targets=(fuzz_lenient_convert fuzz_strict_convert fuzz_binary_convert fuzz_avl_insert
         fuzz_dijkstra)
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
rm -rf "$scratch"
mkdir -p "$scratch"

fuzz_failed=0
for t in "${targets[@]}"; do
    if ! "$fuzz_bin/$t" "$corpus/$t"/* >"$scratch/$t.replay.log" 2>&1; then
        echo "$t: corpus replay FAILED"
        tail -n 40 "$scratch/$t.replay.log"
        fuzz_failed=1
    fi
done
[ $fuzz_failed -eq 0 ] || return 1
echo "corpus replayed: ${#targets[@]} targets"

# fuzz_one TARGET: fuzzes for the time budget; its status lands in TARGET.rc.
fuzz_one() {
    local rc=0
    mkdir -p "$scratch/$1"
    "$fuzz_bin/$1" -max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$scratch/$1-" "$scratch/$1" "$corpus/$1" \
        >"$scratch/$1.log" 2>&1 || rc=$?
    echo "$rc" >"$scratch/$1.rc"
}
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    fuzz_one "$t" &
done
wait

for t in "${targets[@]}"; do
    rc=$(cat "$scratch/$t.rc")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$t.log")
    found=$(find "$scratch/$t" -type f | wc -l)
    if [ "$rc" -ne 0 ]; then
        echo "$t: FAILED with status $rc"
        grep -E -A 30 'ERROR|fuzz check failed|runtime error' "$scratch/$t.log" | head -n 60
        fuzz_failed=1
    else
        echo "$t: ${runs:-?} executions in $fuzz_seconds s, $found new inputs"
    fi
done
[ $fuzz_failed -eq 0 ]
