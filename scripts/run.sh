#!/usr/bin/env bash
# Builds the programs (release preset) and runs them, each under a heading:
#   scripts/run.sh              every program, in the order of the layout
#   scripts/run.sh NAME...      those programs, in the order given
#   scripts/run.sh --explorer   builds the explorer's page (wasm preset) and
#                               serves it on 127.0.0.1 (port EXPLORER_PORT, 8017)
#   scripts/run.sh --help       this text
# The programs are those that programs.cmake declares, as CMake reads it. A
# name that is not among them is refused with the list of valid names
# (status 2) before anything is configured or built.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# serve_explorer: builds the page with Emscripten and serves it until Ctrl+C.
serve_explorer() {
    need_packages cmake=cmake ninja-build=ninja emscripten=emcc python3=python3
    cd "$root"
    cmake --workflow --preset wasm >/dev/null
    local page=build/wasm/explorer/web port=${EXPLORER_PORT:-8017}
    echo "The explorer: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    echo "It opens from a file too: $root/$page/index.html"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
}

names=()
while [ $# -gt 0 ]; do
    case $1 in
        -h | --help) usage "${BASH_SOURCE[0]}"; exit 0 ;;
        # Options of their own go here, above the catch-all for unknown ones.
        --explorer) serve_explorer ;;
        --) shift; names+=("$@"); break ;;
        -*) echo "run.sh: unknown option: $1" >&2; usage "${BASH_SOURCE[0]}" >&2; exit 2 ;;
        *) names+=("$1") ;;
    esac
    shift
done

need_packages cmake=cmake ninja-build=ninja g++=g++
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

cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

for p in "${programs[@]}"; do
    echo "=== $p ==="
    "build/release/$p/$p"
    echo
done
