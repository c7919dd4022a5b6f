# g++ debug build: every test, memcheck included (debug workflow preset).
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja g++=g++ libgtest-dev libboost-graph-dev \
    valgrind=valgrind
# With a clang++ on the PATH the explorer's line traces are built, and their
# gcov oracle links clang's profile runtime and reads the counts with llvm-cov.
if command -v clang++ >/dev/null 2>&1; then
    need_packages libclang-rt-14-dev llvm-14=llvm-cov-14
fi
cmake --workflow --preset debug
