# clang++ optimised build: every output test and unit test.
set -euo pipefail
need_packages cmake make clang libgtest-dev libboost-graph-dev valgrind
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"
