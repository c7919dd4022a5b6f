# Static analysis and formatting, where any finding fails the stage:
# clang-tidy on every source the lint build compiles (lint workflow preset,
# through CMAKE_CXX_CLANG_TIDY; .clang-tidy makes every warning an error),
# cppcheck over the lint build's compile database and over the sources only
# the fuzz build compiles (its targets), and clang-format over every tracked
# C++ file.
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja g++=g++ clang=clang++ libclang-rt-14-dev \
    clang-tidy=clang-tidy cppcheck=cppcheck clang-format=clang-format git=git \
    libgtest-dev libboost-graph-dev
cmake --workflow --preset lint
echo "clang-tidy: clean"
cmake --preset fuzz >/dev/null

# sources_of DB: the distinct sources of a compile database.
sources_of() {
    sed -n 's/^ *"file": *"\(.*\)",\{0,1\}$/\1/p' "$1" | sort -u
}
lint_sources=$(sources_of build/lint/compile_commands.json)
fuzz_filters=() # cppcheck matches a filter against the path from the root
while read -r source; do
    [ -z "$source" ] || fuzz_filters+=("--file-filter=${source#"$root"/}")
done < <(sources_of build/fuzz/compile_commands.json | comm -23 - <(echo "$lint_sources"))

static_failed=0
# cppcheck. useStlAlgorithm is off: the code is written in plain C-style loops
# on purpose, and the check only proposes <algorithm> rewrites of them.
cppcheck_options=("--enable=warning,style,performance,portability" --error-exitcode=1
                  --inline-suppr --quiet -j "$jobs" --suppress=missingIncludeSystem
                  --suppress=useStlAlgorithm --library=googletest)
if cppcheck --project=build/lint/compile_commands.json "${cppcheck_options[@]}" &&
    { [ ${#fuzz_filters[@]} -eq 0 ] ||
        cppcheck --project=build/fuzz/compile_commands.json "${fuzz_filters[@]}" \
            "${cppcheck_options[@]}"; }; then
    echo "cppcheck: clean (lint build, and ${#fuzz_filters[@]} sources only the fuzz build compiles)"
else
    echo "cppcheck: findings above"
    static_failed=1
fi

# clang-format with the checked-in .clang-format.
if git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror; then
    echo "clang-format: clean"
else
    echo "clang-format: files above need clang-format -i"
    static_failed=1
fi
[ $static_failed -eq 0 ]
