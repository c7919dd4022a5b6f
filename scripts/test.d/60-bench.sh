# Release build of the benchmark suite and the empty program (bench preset).
# The tests only build them: scripts/bench.sh and scripts/startup.sh run them.
set -euo pipefail
need_packages cmake make g++ libbenchmark-dev libboost-graph-dev
cmake --preset bench -B "${BENCH_BUILD_DIR:-build/bench}" >/dev/null
cmake --build "${BENCH_BUILD_DIR:-build/bench}" -j "$jobs"
