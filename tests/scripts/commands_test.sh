#!/usr/bin/env bash
# Checks that scripts/test.sh and scripts/run.sh cannot pass a failure, run
# what they are asked to, and list what CMake declares. They run in a scratch
# root holding a copy of scripts/, .ci/run and cmake/ListPrograms.cmake, a
# sample programs.cmake and fake stages (DEMO_STAGES), with fake apt-get,
# dpkg-query (nothing is installed), sudo and cmake first on PATH, each
# logging its calls; the fake cmake hands `cmake -P` to the real one (CMAKE),
# so the declared programs are listed by CMake itself:
#   commands_test.sh SOURCE_ROOT CMAKE
# Prints one line per check and exits 1 when any check failed.
set -euo pipefail
src=$1
real_cmake=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fake=$scratch/root
bin=$scratch/bin
log=$scratch/log
mkdir -p "$fake/scripts" "$fake/.ci" "$fake/cmake" "$bin" "$log" "$scratch/tmp"
cp "$src/scripts/common.sh" "$src/scripts/test.sh" "$src/scripts/run.sh" "$fake/scripts/"
cp "$src/.ci/run" "$fake/.ci/run"
cp "$src/cmake/ListPrograms.cmake" "$fake/cmake/"
# The declarations in the forms CMake accepts: indented, wrapped over lines,
# and calls that a comment or a bracket comment leaves out.
cat >"$fake/programs.cmake" <<'EOF'
# demo_program(Commented)
demo_program(Marrowfen LIBS graph)
demo_program(Brindlecot)
  demo_program(Indented)
demo_program(
    Wrapped
    TICKS)
#[[
demo_program(BracketCommented)
]]
demo_program(Hestergrove TICKS) # demo_program(Trailing)
EOF
declared_names=(Marrowfen Brindlecot Indented Wrapped Hestergrove)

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
    fake cmake 'if [ "$1" = -P ]; then exec "$REAL_CMAKE" "$@"; fi'
    fake fail-build 'echo "error: planted compile error" >&2; exit 1'
}
export PATH=$bin:$PATH TMPDIR=$scratch/tmp LOG_DIR=$log REAL_CMAKE=$real_cmake

# stage SET NAME LINE...: writes the stage NAME.sh of the stage folder SET.
stage() {
    mkdir -p "$scratch/$1"
    printf '%s\n' "${@:3}" >"$scratch/$1/$2.sh"
}

# run_stages OUT SET [ARG...]: runs test.sh with ARGs on the stages of SET;
# its output is in $scratch/OUT.out, its exit status in $status.
run_stages() {
    status=0
    DEMO_STAGES=$scratch/$2 bash "$fake/scripts/test.sh" "${@:3}" >"$scratch/$1.out" 2>&1 ||
        status=$?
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
has() { grep -qxF -e "$2" "$scratch/$1.out"; } # has OUT LINE: OUT's output has LINE
# calls FAKE PATTERN: how many logged calls of FAKE match PATTERN.
calls() { if [ -e "$log/$1" ]; then grep -c -e "$2" "$log/$1" || true; else echo 0; fi; }

# A build that fails before a passing last command fails its stage, and the
# run; the stage after it still runs.
# shellcheck disable=SC2016 # the stage lines expand when the stages run
{
    stage build 10-build fail-build 'touch "$LOG_DIR/after-build"' 'echo "build stage done"'
    stage build 20-later 'touch "$LOG_DIR/later-ran"'
}
run_stages build build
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
run_stages install install
check "a failed install fails the run" [ "$status" -ne 0 ]
check "the failed install was asked of apt-get" [ "$(calls apt-get 'install .*broken-package')" = 1 ]
check "the summary counts the failed install" has install "stages: 0 passed, 1 failed"

# Two stages that install: apt-get update once in the run; a package whose
# command is on PATH is not asked for; a stage may end early with return 0.
rm -f "$log/apt-get"
stage apt 10-first 'need_packages first-package present-package=bash'
stage apt 20-early 'return 0' fail-build
stage apt 30-second 'need_packages second-package'
run_stages apt apt
check "passing stages pass the run" [ "$status" -eq 0 ]
check "the summary counts three passed stages" has apt "stages: 3 passed, 0 failed"
check "apt-get update runs once across the stages" [ "$(calls apt-get '^update')" = 1 ]
check "each stage's missing package is installed" \
    [ "$(calls apt-get 'install .*first-package')$(calls apt-get 'install .*second-package')" = 11 ]
check "a package whose command is on PATH is not asked for" [ "$(calls apt-get present-package)" = 0 ]
check "test.sh removes its temporary folder" [ -z "$(ls -A "$scratch/tmp")" ]

# Stages by name: only those run, in the order given, and a failing one
# still fails the run; a name that is no stage runs nothing; --list lists.
# shellcheck disable=SC2016 # the stage lines expand when the stages run
{
    stage pick 10-fails fail-build
    stage pick 20-passes 'touch "$LOG_DIR/picked-20"'
    stage pick 30-passes 'touch "$LOG_DIR/picked-30"'
}
stage_lines() { grep '^::: stage [^ ]*$' "$scratch/$1.out" || true; } # stage_lines OUT
run_stages pick-one pick 20-passes
check "test.sh STAGE passes when that stage passes" [ "$status" -eq 0 ]
check "test.sh STAGE runs that stage alone" [ "$(stage_lines pick-one)" = "::: stage 20-passes" ]
check "test.sh STAGE counts that stage alone" has pick-one "stages: 1 passed, 0 failed"
run_stages pick-two pick 30-passes 10-fails
check "test.sh fails when a named stage fails" [ "$status" -ne 0 ]
check "test.sh runs the named stages in the order given" \
    [ "$(stage_lines pick-two)" = "$(printf '::: stage 30-passes\n::: stage 10-fails')" ]
rm -f "$log/picked-20" "$log/picked-30"
run_stages pick-wrong pick 20-passes 40-nosuch
check "test.sh refuses a name that is no stage with status 2" [ "$status" -eq 2 ]
check "test.sh names the wrong stage" grep -q "'40-nosuch'" "$scratch/pick-wrong.out"
check "test.sh lists the stages for a wrong name" has pick-wrong "  20-passes"
check "test.sh runs no stage when a name is wrong" [ ! -e "$log/picked-20" ]
run_stages pick-list pick --list
check "test.sh --list lists the stages in name order" \
    [ "$status:$(cat "$scratch/pick-list.out")" = "0:$(printf '10-fails\n20-passes\n30-passes')" ]
ci_status=0
DEMO_STAGES=$scratch/pick bash "$fake/.ci/run" 10-fails >"$scratch/ci-pick.out" 2>&1 || ci_status=$?
check ".ci/run STAGE passes that stage's failure on" [ "$ci_status" -ne 0 ]
check ".ci/run STAGE runs that stage alone" has ci-pick "stages: 0 passed, 1 failed"

# The declared programs, as CMake reads programs.cmake, and run.sh refusing a
# wrong name before it configures or builds.
declared=$(bash -c 'source "$1/scripts/common.sh" && declared_programs' _ "$fake") || true
check "declared_programs lists every call CMake makes, in order, and no comment" \
    [ "$declared" = "$(printf '%s\n' "${declared_names[@]}")" ]
status=0
bash "$fake/scripts/run.sh" Brindlecot Nosuch >"$scratch/wrong.out" 2>&1 || status=$?
check "run.sh refuses a wrong name with status 2" [ "$status" -eq 2 ]
check "run.sh names the wrong name" grep -q "Nosuch" "$scratch/wrong.out"
check "run.sh lists the valid names" \
    [ "$(grep -c -x -E '  (Marrowfen|Brindlecot|Indented|Wrapped|Hestergrove)' \
        "$scratch/wrong.out")" = 5 ]
check "run.sh neither configures nor builds for a wrong name" [ "$(calls cmake --preset)" = 0 ]
for name in "${declared_names[@]}"; do
    mkdir -p "$fake/build/release/$name"
    printf '#!/bin/sh\necho "%s ran"\n' "$name" >"$fake/build/release/$name/$name"
    chmod +x "$fake/build/release/$name/$name"
done
status=0
bash "$fake/scripts/run.sh" Brindlecot >"$scratch/right.out" 2>&1 || status=$?
check "run.sh runs a declared name" [ "$status" -eq 0 ]
check "run.sh configures and builds with the release preset" \
    [ "$(calls cmake '--preset release')" = 2 ]
check "run.sh runs the program under its heading" \
    [ "$(sed -n 1,2p "$scratch/right.out")" = "$(printf '=== Brindlecot ===\nBrindlecot ran')" ]
status=0
bash "$fake/scripts/run.sh" Indented Wrapped >"$scratch/laid-out.out" 2>&1 || status=$?
check "run.sh runs the programs declared on an indented and on a wrapped line" \
    [ "$status:$(grep -c -x -E '(Indented|Wrapped) ran' "$scratch/laid-out.out")" = 0:2 ]
status=0
bash "$fake/scripts/run.sh" >"$scratch/every.out" 2>&1 || status=$?
check "run.sh with no name runs every declared program, in order" \
    [ "$status:$(grep '^=== ' "$scratch/every.out")" = \
        "0:$(printf '=== %s ===\n' "${declared_names[@]}")" ]

# A programs.cmake that CMake cannot read, or that declares nothing, fails
# run.sh before it builds, where running no program would pass.
cp "$fake/programs.cmake" "$scratch/programs.cmake"
while IFS='|' read -r what text; do
    printf '%b' "$text" >"$fake/programs.cmake"
    rm -f "$log/cmake"
    status=0
    bash "$fake/scripts/run.sh" >"$scratch/broken.out" 2>&1 || status=$?
    check "run.sh fails, building nothing, on $what" \
        [ "$((status != 0)):$(calls cmake --preset)" = 1:0 ]
done <<'EOF'
a call missing its closing parenthesis|demo_program(Marrowfen LIBS graph)\ndemo_program(\n    Wrapped TICKS\n
a file that declares no program|# demo_program(Marrowfen)\n
EOF
cp "$scratch/programs.cmake" "$fake/programs.cmake"

# --help prints the whole opening comment.
for script in test.sh run.sh; do
    comment=$(awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' \
        "$fake/scripts/$script")
    check "$script --help prints its opening comment" \
        [ "$(bash "$fake/scripts/$script" --help)" = "$comment" ]
done

if [ $failures -ne 0 ]; then
    for out in "$scratch"/*.out; do
        echo "--- output of $(basename "$out" .out):"
        cat "$out"
    done
    echo "$failures checks failed"
    exit 1
fi
echo "all checks passed"
