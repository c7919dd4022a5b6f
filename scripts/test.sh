#!/usr/bin/env bash
# Builds and runs every test: each stage in scripts/test.d in name order,
# installing the Debian packages that stage needs when they are missing.
# A stage that fails does not stop the later ones; the exit status is 1
# when any stage failed.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$root"

passed=0
failed=0
failures=()
for stage in scripts/test.d/*.sh; do
    name=$(basename "$stage" .sh)
    echo "::: stage $name"
    start=$SECONDS
    if (source scripts/common.sh && cd "$root" && source "$stage"); then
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
