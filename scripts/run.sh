#!/usr/bin/env bash
# Builds the programs (release preset) and runs them, each under a heading:
#   scripts/run.sh              every program, in the order of the layout
#   scripts/run.sh NAME...      those programs, in the order given
#   scripts/run.sh --help       this text
# The programs are the demo_program( lines of the top CMakeLists.txt. A name
# that is not among them is refused with the list of valid names (status 2)
# before anything is built.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

names=()
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) usage "${BASH_SOURCE[0]}"; exit 0 ;;
        # Options of their own go here, above the catch-all for unknown ones.
        --) shift; names+=("$@"); break ;;
        -*) echo "run.sh: unknown option: $1" >&2; usage "${BASH_SOURCE[0]}" >&2; exit 2 ;;
        *) names+=("$1") ;;
    esac
    shift
done

declared=$(declared_programs)
mapfile -t programs <<<"$declared"
if [ ${#names[@]} -gt 0 ]; then
    for name in "${names[@]}"; do
        if ! grep -qxF -e "$name" <<<"$declared"; then
            echo "run.sh: no program named '$name'; the programs are:" >&2
            printf '  %s\n' "${programs[@]}" >&2
            exit 2
        fi
    done
    programs=("${names[@]}")
fi

need_packages cmake=cmake make=make g++=g++
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

for p in "${programs[@]}"; do
    echo "=== $p ==="
    "build/release/$p/$p"
    echo
done
