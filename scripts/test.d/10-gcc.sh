# g++ debug build: every output test and unit test.
set -euo pipefail
need_packages cmake make g++ libgtest-dev libboost-graph-dev valgrind
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
