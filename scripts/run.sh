#!/usr/bin/env bash
# Builds the programs (release preset) and runs them, each under a heading:
#   scripts/run.sh            all nine, in the order of the layout
#   scripts/run.sh Brindlecot one of them
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

programs=(Marrowfen Quillstep Brindlecot Wendlecrest Hestergrove Pellimore
          Orrinvale Ketterby Fallowick)
if [ $# -gt 0 ]; then
    programs=("$@")
fi

need_packages cmake make g++
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" >/dev/null

for p in "${programs[@]}"; do
    if [ ! -x "build/release/$p/$p" ]; then
        echo "no such program: $p" >&2
        exit 2
    fi
    echo "=== $p ==="
    "build/release/$p/$p"
    echo
done
