#!/usr/bin/env bash
# Checks that scripts/test.sh and scripts/run.sh cannot pass a failure. They
# run in a scratch root holding a copy of scripts/ and .ci/run, a sample
# CMakeLists.txt and fake stages (DEMO_STAGES), with fake apt-get,
# dpkg-query (nothing is installed), sudo and cmake first on PATH, each
# logging its calls:
#   commands_test.sh SOURCE_ROOT
# Prints one line per check and exits 1 when any check failed.
set -euo pipefail
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fake=$scratch/root
bin=$scratch/bin
log=$scratch/log
mkdir -p "$fake/scripts" "$fake/.ci" "$bin" "$log" "$scratch/tmp"
cp "$src/scripts/common.sh" "$src/scripts/test.sh" "$src/scripts/run.sh" "$fake/scripts/"
cp "$src/.ci/run" "$fake/.ci/run"
cat >"$fake/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(Sample CXX)
function(demo_program name)
endfunction()
# demo_program(Commented)
demo_program(Marrowfen LIBS graph)
demo_program(Brindlecot)
  demo_program(Indented)
demo_program(Hestergrove TICKS)
EOF

# fake NAME BODY: a command NAME first on PATH that logs its arguments to
# $log/NAME, then runs BODY.
fake() {
    printf '#!/usr/bin/env bash\necho "$*" >>"%s/%s"\n%s\n' "$log" "$1" "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
# shellcheck disable=SC2016 # the bodies expand when the fakes run
{
    fake apt-get 'for a; do case $a in broken-*) echo "E: Unable to locate package $a" >&2; exit 100;; esac; done'
    fake dpkg-query 'exit 1'
    fake sudo 'exec "$@"'
    fake cmake 'exit 0'
    fake fail-build 'echo "error: planted compile error" >&2; exit 1'
}
export PATH=$bin:$PATH TMPDIR=$scratch/tmp LOG_DIR=$log

# stage SET NAME LINE...: writes the stage NAME.sh of the stage folder SET.
stage() {
    mkdir -p "$scratch/$1"
    printf '%s\n' "${@:3}" >"$scratch/$1/$2.sh"
}

# run_stages SET: runs test.sh on the stages of SET; its output is in
# $scratch/SET.out, its exit status in $status.
run_stages() {
    status=0
    DEMO_STAGES=$scratch/$1 bash "$fake/scripts/test.sh" >"$scratch/$1.out" 2>&1 || status=$?
}

failures=0
# check DESCRIPTION COMMAND...: passes when COMMAND succeeds.
check() {
    if "${@:2}"; then
        echo "ok: $1"
    else
        echo "FAILED: $1"
        failures=$((failures + 1))
    fi
}
has() { grep -qxF -e "$2" "$scratch/$1.out"; } # has SET LINE: SET's output has LINE
# calls FAKE PATTERN: how many logged calls of FAKE match PATTERN.
calls() { if [ -e "$log/$1" ]; then grep -c -e "$2" "$log/$1" || true; else echo 0; fi; }

# A build that fails before a passing last command fails its stage, and the
# run; the stage after it still runs.
# shellcheck disable=SC2016 # the stage lines expand when the stages run
{
    stage build 10-build fail-build 'touch "$LOG_DIR/after-build"' 'echo "build stage done"'
    stage build 20-later 'touch "$LOG_DIR/later-ran"'
}
run_stages build
check "a failed build command fails the run" [ "$status" -ne 0 ]
check "a failed build command fails its stage" \
    grep -qE '^::: stage 10-build FAILED in [0-9]+ s$' "$scratch/build.out"
check "nothing after the failed command runs" [ ! -e "$log/after-build" ]
check "a failed stage does not stop the later ones" [ -e "$log/later-ran" ]
check "the summary counts both stages" has build "stages: 1 passed, 1 failed"
ci_status=0
DEMO_STAGES=$scratch/build bash "$fake/.ci/run" >"$scratch/ci.out" 2>&1 || ci_status=$?
check ".ci/run passes the failure on" [ "$ci_status" -ne 0 ]

# A package install that fails, fails the run.
stage install 10-install 'need_packages broken-package' 'echo "install stage done"'
run_stages install
check "a failed install fails the run" [ "$status" -ne 0 ]
check "the failed install was asked of apt-get" [ "$(calls apt-get 'install .*broken-package')" = 1 ]
check "the summary counts the failed install" has install "stages: 0 passed, 1 failed"

# Two stages that install: apt-get update once in the run; a package whose
# command is on PATH is not asked for; a stage may end early with return 0.
rm -f "$log/apt-get"
stage apt 10-first 'need_packages first-package present-package=bash'
stage apt 20-early 'return 0' fail-build
stage apt 30-second 'need_packages second-package'
run_stages apt
check "passing stages pass the run" [ "$status" -eq 0 ]
check "the summary counts three passed stages" has apt "stages: 3 passed, 0 failed"
check "apt-get update runs once across the stages" [ "$(calls apt-get '^update')" = 1 ]
check "each stage's missing package is installed" \
    [ "$(calls apt-get 'install .*first-package')$(calls apt-get 'install .*second-package')" = 11 ]
check "a package whose command is on PATH is not asked for" [ "$(calls apt-get present-package)" = 0 ]
check "test.sh removes its temporary folder" [ -z "$(ls -A "$scratch/tmp")" ]

# The declared programs, and run.sh refusing a wrong name before it builds.
declared=$(bash -c 'source "$1/scripts/common.sh" && declared_programs' _ "$fake") || true
check "declared_programs lists the demo_program( lines in order" \
    [ "$declared" = "$(printf 'Marrowfen\nBrindlecot\nHestergrove')" ]
status=0
bash "$fake/scripts/run.sh" Brindlecot Nosuch >"$scratch/wrong.out" 2>&1 || status=$?
check "run.sh refuses a wrong name with status 2" [ "$status" -eq 2 ]
check "run.sh names the wrong name" grep -q "Nosuch" "$scratch/wrong.out"
check "run.sh lists the valid names" \
    [ "$(grep -c -x -E '  (Marrowfen|Brindlecot|Hestergrove)' "$scratch/wrong.out")" = 3 ]
check "run.sh calls no cmake for a wrong name" [ ! -e "$log/cmake" ]
mkdir -p "$fake/build/release/Brindlecot"
printf '#!/bin/sh\necho "Brindlecot ran"\n' >"$fake/build/release/Brindlecot/Brindlecot"
chmod +x "$fake/build/release/Brindlecot/Brindlecot"
status=0
bash "$fake/scripts/run.sh" Brindlecot >"$scratch/right.out" 2>&1 || status=$?
check "run.sh runs a declared name" [ "$status" -eq 0 ]
check "run.sh configures and builds with the release preset" \
    [ "$(calls cmake '--preset release')" = 2 ]
check "run.sh runs the program under its heading" \
    [ "$(sed -n 1,2p "$scratch/right.out")" = "$(printf '=== Brindlecot ===\nBrindlecot ran')" ]

# --help prints the whole opening comment.
for script in test.sh run.sh; do
    comment=$(awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' \
        "$fake/scripts/$script")
    check "$script --help prints its opening comment" \
        [ "$(bash "$fake/scripts/$script" --help)" = "$comment" ]
done

if [ $failures -ne 0 ]; then
    for set in build install apt; do
        echo "--- test.sh output for the $set stages:"
        cat "$scratch/$set.out"
    done
    echo "$failures checks failed"
    exit 1
fi
echo "all checks passed"
