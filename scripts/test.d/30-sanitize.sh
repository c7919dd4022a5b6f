# clang++ with AddressSanitizer and UndefinedBehaviorSanitizer: the whole
# suite again, every program's output test included.
set -euo pipefail
need_packages cmake make clang libclang-rt-14-dev libgtest-dev libboost-graph-dev
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"
