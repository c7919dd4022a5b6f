# clang++ optimised build: every test, memcheck included (clang workflow
# preset).
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja clang=clang++ libgtest-dev libboost-graph-dev \
    valgrind=valgrind libclang-rt-14-dev llvm-14=llvm-cov-14
cmake --workflow --preset clang
