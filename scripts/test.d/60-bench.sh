# Release build of the benchmark suite and the empty programs (bench
# workflow preset: configure and build). Only built here: scripts/bench.sh
# and scripts/startup.sh run them, and no speed is ever a test.
# shellcheck shell=bash
set -euo pipefail
need_packages cmake=cmake ninja-build=ninja g++=g++ gcc=gcc libbenchmark-dev libboost-graph-dev
cmake --workflow --preset bench
