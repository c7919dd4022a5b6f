# libFuzzer targets under AddressSanitizer and UndefinedBehaviorSanitizer
# (fuzz workflow preset: configure and build): replays each target's
# checked-in corpus, then fuzzes every target for a bounded time
# (FUZZ_SECONDS, 30 by default), as many at once as there are cores. The
# targets are the lines "<name> <binary> <corpus dir>" of
# build/fuzz/fuzz_targets.txt, written by the build. A crash, a sanitizer or
# leak report, a time-out or a failed check fails the stage. New inputs go to
# build/fuzz/scratch, never into the corpus.
# shellcheck shell=bash disable=SC2154 # $jobs: from common.sh, sourced by test.sh
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja clang=clang++ libclang-rt-14-dev libgtest-dev \
    libboost-graph-dev
cmake --workflow --preset fuzz

fuzz_seconds=${FUZZ_SECONDS:-30}
scratch=build/fuzz/scratch
list=build/fuzz/fuzz_targets.txt
targets=()
declare -A fuzz_bin fuzz_corpus
while read -r name binary corpus_dir; do
    [ -n "$name" ] || continue
    if [ ! -x "$binary" ] || [ ! -d "$corpus_dir" ]; then
        echo "$list: $name: no program $binary or no corpus folder $corpus_dir"
        return 1
    fi
    targets+=("$name")
    fuzz_bin[$name]=$binary
    fuzz_corpus[$name]=$corpus_dir
done <"$list"
if [ ${#targets[@]} -eq 0 ]; then
    echo "$list lists no fuzz target"
    return 1
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
rm -rf "$scratch"
mkdir -p "$scratch"

fuzz_failed=0
# Replay: -runs=0 runs every input of the corpus folder once and stops; the
# empty first folder takes anything libFuzzer would write.
for t in "${targets[@]}"; do
    mkdir -p "$scratch/$t.replay"
    if ! "${fuzz_bin[$t]}" -runs=0 -artifact_prefix="$scratch/$t-replay-" \
            "$scratch/$t.replay" "${fuzz_corpus[$t]}" \
            >"$scratch/$t.replay.log" 2>&1; then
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
    "${fuzz_bin[$1]}" -max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$scratch/$1-" "$scratch/$1" "${fuzz_corpus[$1]}" \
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
        grep -E -A 30 'ERROR|fuzz check failed|runtime error' "$scratch/$t.log" | head -n 60 ||
            tail -n 40 "$scratch/$t.log"
        fuzz_failed=1
    else
        echo "$t: ${runs:-?} executions in $fuzz_seconds s, $found new inputs"
    fi
done
[ $fuzz_failed -eq 0 ]
