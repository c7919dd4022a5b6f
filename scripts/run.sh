#!/usr/bin/env bash
# Builds the programs (release preset) and runs them, each under a heading:
#   scripts/run.sh              every program, in the order of the layout
#   scripts/run.sh NAME...      those programs, in the order given
#   scripts/run.sh --explorer   builds the explorer's page (wasm preset) and
#                               serves it on 127.0.0.1 (port EXPLORER_PORT, 8017);
#                               a port in use is refused before the build
#   scripts/run.sh --help       this text
# The programs are those that programs.cmake declares, as CMake reads it. A
# name that is not among them is refused with the list of valid names
# (status 2) before anything is configured or built.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# serve_explorer: checks the port, builds the page with Emscripten, showing
# the build's progress, and serves it until Ctrl+C.
serve_explorer() {
    local port=${EXPLORER_PORT:-8017}
    if ! [[ $port =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
        echo "run.sh: EXPLORER_PORT must be a port number from 1 to 65535, not '$port'" >&2
        exit 2
    fi
    need_packages cmake=cmake ninja-build=ninja emscripten=emcc esbuild=esbuild nodejs=node npm=npm python3=python3
    # A port in use is found before the build, not after it.
    if ! python3 -c 'import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", int(sys.argv[1])))' "$port" 2>/dev/null; then
        echo "run.sh: port $port on 127.0.0.1 is in use; pick another with EXPLORER_PORT," >&2
        echo "for example: EXPLORER_PORT=$((port % 65535 + 1)) scripts/run.sh --explorer" >&2
        exit 2
    fi
    cd "$root"
    echo "Building the explorer's page with Emscripten (wasm preset; the first build takes a minute)"
    cmake --workflow --preset wasm
    local page=build/wasm/explorer/web
    exec python3 - "$port" "$page" "$root/$page/index.html" "$root/$page/explorer.html" <<'PY'
import functools, http.server, sys
port, page, file, single = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=page)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    sys.exit(f"run.sh: cannot serve on 127.0.0.1:{port}: {error.strerror}; "
             "pick another port with EXPLORER_PORT")
print(f"The explorer: http://127.0.0.1:{port}/ (Ctrl+C stops the server)")
print(f"It opens from a file too: {file}")
print(f"And as one file, to send or put on any web space: {single}", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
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
