# clang++ with AddressSanitizer and UndefinedBehaviorSanitizer: the whole
# suite again, every program's output test included (sanitize workflow preset).
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja clang=clang++ libclang-rt-14-dev libgtest-dev \
    libboost-graph-dev llvm-14=llvm-cov-14
cmake --workflow --preset sanitize
