# The in-page build (explorer/inpage/) under node: @yowasp/clang and the
# WASI shim come from the checked-in lock file into build/inpage/deps,
# prebuild.mjs builds the recorder, the line-marking tool and the marked
# copies for wasm32-wasip1 into build/inpage/assets, and node's test runner
# holds builds of the programs' files, unedited and with planted edits, to
# the native explore (release preset, built in build/page-node as the page's
# node stage builds it; the planted edits build one more in a scratch copy).
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja g++=g++ clang=clang++ nodejs=node npm=npm

deps=build/inpage/deps
mkdir -p "$deps"
cp explorer/inpage/package.json explorer/inpage/package-lock.json "$deps/"
(cd "$deps" && npm ci --no-audit --no-fund --loglevel=error)

assets=build/inpage/assets
rm -rf "$assets"
node explorer/inpage/prebuild.mjs . "$deps/node_modules" "$assets"

node_explore

export INPAGE_ASSETS=$PWD/$assets INPAGE_MODULES=$PWD/$deps/node_modules
# node exits non-zero when any test fails, and so does the stage.
node --test --test-reporter=spec explorer/tests/inpage/inpage.test.mjs
