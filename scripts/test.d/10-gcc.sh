# g++ debug build: every test, memcheck included (debug workflow preset).
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja g++=g++ libgtest-dev libboost-graph-dev \
    valgrind=valgrind
cmake --workflow --preset debug
