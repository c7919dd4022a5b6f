#!/usr/bin/env bash
# Builds and runs every test: each stage of scripts/test.d in name order.
#   scripts/test.sh                 every stage
#   scripts/test.sh STAGE...        those stages (by name, e.g. 10-gcc), in
#                                   the order given
#   scripts/test.sh --list          the stages' names, one a line
#   scripts/test.sh --help          this text
# A stage is a bash fragment that installs the Debian packages it needs
# (need_packages, scripts/common.sh) and builds and tests with CMake. Each
# runs in a bash process of its own, in the source root, under
# set -euo pipefail with inherit_errexit, so any failing command fails its
# stage; it can use $root, $jobs and the functions of common.sh, and may end
# early with "return 0". A failed stage does not stop the later ones; the run
# ends with "stages: N passed, M failed" and exits 1 when any stage failed.
# A name that is no stage is refused with the list (status 2) before any
# stage runs. apt-get update runs at most once per run, across the stages.
# Environment:
#   DEMO_STAGES      the folder of stages (default scripts/test.d)
#   DEMO_JOBS        the parallel jobs of builds, tests and the stages' own
#                    loops (default the cores)
#   DEMO_SKIP_CROSS  1 skips the AArch64 and Windows cross stages
#   FUZZ_SECONDS     the fuzz stage's time per target (default 30)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

list=0
names=()
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) usage "${BASH_SOURCE[0]}"; exit 0 ;;
        --list) list=1 ;;
        --) shift; names+=("$@"); break ;;
        -*) echo "test.sh: unknown option: $1" >&2; usage "${BASH_SOURCE[0]}" >&2; exit 2 ;;
        *) names+=("${1%.sh}") ;;
    esac
    shift
done

stage_dir=${DEMO_STAGES:-$root/scripts/test.d}
if ! stage_dir=$(cd "$stage_dir" 2>/dev/null && pwd); then
    echo "test.sh: no stage folder ${DEMO_STAGES:-$root/scripts/test.d}" >&2
    exit 2
fi
shopt -s nullglob
stages=("$stage_dir"/*.sh)
shopt -u nullglob
if [ ${#stages[@]} -eq 0 ]; then
    echo "test.sh: no stages (*.sh) in $stage_dir" >&2
    exit 2
fi
if [ $list -eq 1 ]; then
    for stage in "${stages[@]}"; do
        basename "$stage" .sh
    done
    exit 0
fi
if [ ${#names[@]} -gt 0 ]; then
    for name in "${names[@]}"; do
        if [[ $name == */* ]] || [ ! -f "$stage_dir/$name.sh" ]; then
            echo "test.sh: no stage named '$name'; the stages are:" >&2
            for stage in "${stages[@]}"; do
                echo "  $(basename "$stage" .sh)" >&2
            done
            exit 2
        fi
    done
    stages=()
    for name in "${names[@]}"; do
        stages+=("$stage_dir/$name.sh")
    done
fi

run_tmp=$(mktemp -d)
trap 'rm -rf "$run_tmp"' EXIT
export DEMO_APT_MARKER=$run_tmp/apt-updated

# The prelude of every stage's process: $1 is common.sh, $2 the stage.
# shellcheck disable=SC2016 # expanded by the stage's bash, not here
prelude='shopt -s inherit_errexit; source "$1"; cd "$root"; source "$2"'

passed=0
failed=0
failures=()
for stage in "${stages[@]}"; do
    name=$(basename "$stage" .sh)
    echo "::: stage $name"
    start=$SECONDS
    if bash -euo pipefail -c "$prelude" "$name" "$root/scripts/common.sh" "$stage"; then
        passed=$((passed + 1))
        echo "::: stage $name passed in $((SECONDS - start)) s"
    else
        failed=$((failed + 1))
        failures+=("$name")
        echo "::: stage $name FAILED in $((SECONDS - start)) s"
    fi
done

[ $failed -eq 0 ] || echo "failed stages: ${failures[*]}"
echo "stages: $passed passed, $failed failed"
[ $failed -eq 0 ]
