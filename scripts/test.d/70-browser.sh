# The explorer's page in real headless Chromium, through the build a
# learner gets: Emscripten builds it (wasm workflow preset, which installs
# the page's own libraries from explorer/web/package-lock.json with npm ci),
# puppeteer-core, axe-core and the test's GIF decoder come from the test's
# checked-in lock file into the build folder, and
# explorer/tests/browser/page_test.mjs serves the page on 127.0.0.1 and
# checks it against the programs' expected output (its scratch build of
# planted changes builds a native explore too, hence g++). It saves
# screenshots in build/wasm/ and reports the page's size and its time to
# ready. Then scripts/run.sh --explorer must serve the page just built and
# name both files that open without a server, index.html and explorer.html.
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja emscripten=emcc esbuild=esbuild chromium=chromium nodejs=node npm=npm \
    g++=g++ python3=python3
cmake --workflow --preset wasm

browser_dir=build/wasm/browser
mkdir -p "$browser_dir"
cp explorer/tests/browser/package.json explorer/tests/browser/package-lock.json "$browser_dir/"
(cd "$browser_dir" && npm ci --no-audit --no-fund --loglevel=error)
page_status=0
node explorer/tests/browser/page_test.mjs build/wasm/explorer/web "$browser_dir/node_modules" \
    . build/wasm || page_status=$?

# run.sh --explorer on a free port: its lines once the page answers there,
# then the server is stopped. Python's output unbuffered, so every line it
# printed is in the log when it is stopped.
run_log=$(mktemp)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
PYTHONUNBUFFERED=1 EXPLORER_PORT=$port scripts/run.sh --explorer >"$run_log" 2>&1 &
server=$!
served=0
for _ in $(seq 600); do
    if python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=2)' \
            "http://127.0.0.1:$port/" 2>/dev/null; then
        served=1
        break
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.2
done
kill "$server" 2>/dev/null || true
wait "$server" 2>/dev/null || true
run_status=0
if [ "$served" -eq 1 ] && grep -qF 'build/wasm/explorer/web/index.html' "$run_log" &&
        grep -qF 'build/wasm/explorer/web/explorer.html' "$run_log"; then
    echo "ok: scripts/run.sh --explorer serves the page and names index.html and the one file, explorer.html"
else
    echo "FAILED: scripts/run.sh --explorer should serve the page on port $port and name index.html and" \
        "explorer.html (served: $served); it printed:"
    cat "$run_log"
    run_status=1
fi
rm -f "$run_log"
if [ "$page_status" -ne 0 ] || [ "$run_status" -ne 0 ]; then
    exit 1
fi
