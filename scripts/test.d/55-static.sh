# Static analysis and formatting: clang-tidy (checks in .clang-tidy) and
# cppcheck over every source of the debug build's compile database and the
# fuzz targets, and clang-format over every tracked C++ file. Any finding
# fails the stage.
set -euo pipefail
need_packages cmake make g++ clang libclang-rt-14-dev clang-tidy cppcheck clang-format git \
    libgtest-dev libboost-graph-dev
cmake --preset debug >/dev/null
cmake --preset fuzz >/dev/null

# sources_of DB [PATTERN]: the distinct sources of a compile database.
sources_of() {
    sed -n 's/^ *"file": *"\(.*\)",\{0,1\}$/\1/p' "$1" | grep -e "${2:-.}" | sort -u
}
static_failed=0
static_log=$(mktemp)

# clang-tidy: every finding is an error (WarningsAsErrors in .clang-tidy).
tidy() { # DB-DIR: reads sources on standard input
    xargs -P "$jobs" -n 1 clang-tidy -p "$1" --quiet 2>&1 | grep -v 'warnings generated' || true
}
{
    sources_of build/debug/compile_commands.json | tidy build/debug
    sources_of build/fuzz/compile_commands.json /tests/fuzz/ | tidy build/fuzz
} >"$static_log"
if grep -q -E '(warning|error):' "$static_log"; then
    cat "$static_log"
    echo "clang-tidy: findings above"
    static_failed=1
else
    echo "clang-tidy: clean"
fi

# cppcheck. useStlAlgorithm is off: the code is written in plain C-style loops
# on purpose, and the check only proposes <algorithm> rewrites of them.
cppcheck_options=(--enable=warning,style,performance,portability --error-exitcode=1
                  --inline-suppr --quiet -j "$jobs" --suppress=missingIncludeSystem
                  --suppress=useStlAlgorithm)
if cppcheck --project=build/debug/compile_commands.json --library=googletest \
        "${cppcheck_options[@]}" &&
    cppcheck --project=build/fuzz/compile_commands.json --file-filter='tests/fuzz/*' \
        "${cppcheck_options[@]}"; then
    echo "cppcheck: clean"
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
rm -f "$static_log"
[ $static_failed -eq 0 ]
