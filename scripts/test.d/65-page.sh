# The page's pure parts under node: node's own test runner runs the test
# files of explorer/tests/node/ with EXPLORE naming the native `explore`
# (release preset, built in build/page-node), so that the tests can hold
# the page's modules to the command's results. A missing folder, or one
# without a test file, fails the stage.
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja g++=g++ nodejs=node
tests=explorer/tests/node
if [ ! -d "$tests" ]; then
    echo "$tests: no such folder, so no test of the page's parts ran"
    return 1
fi
# The test files by node's own naming rule, found here: node searches a
# folder given to --test only up to version 20, and later takes globs.
shopt -s globstar extglob nullglob
files=("$tests"/**/@(test|test-*|*[._-]test).@(js|mjs|cjs))
shopt -u globstar extglob nullglob
if [ ${#files[@]} -eq 0 ]; then
    echo "$tests: no test file (NAME_test.mjs, NAME.test.js, test-NAME.js, ...)"
    return 1
fi

node_explore

# node exits non-zero when any test fails, and so does the stage.
node --test --test-reporter=spec "${files[@]}"
