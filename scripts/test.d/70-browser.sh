# The explorer's page in real headless Chromium, through the build a
# learner gets: Emscripten builds it (wasm workflow preset), puppeteer-core
# comes from the checked-in lock file into the build folder, and
# explorer/tests/browser/page_test.mjs serves the page on 127.0.0.1 and
# checks it against the programs' expected output. It saves a screenshot in
# build/wasm/ and reports the page's size and its time to ready.
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja emscripten=emcc esbuild=esbuild chromium=chromium nodejs=node npm=npm
cmake --workflow --preset wasm

browser_dir=build/wasm/browser
mkdir -p "$browser_dir"
cp explorer/tests/browser/package.json explorer/tests/browser/package-lock.json "$browser_dir/"
(cd "$browser_dir" && npm ci --no-audit --no-fund --loglevel=error)
node explorer/tests/browser/page_test.mjs build/wasm/explorer/web "$browser_dir/node_modules" \
    . build/wasm
