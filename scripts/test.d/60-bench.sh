# Release build of the benchmark suite and the empty programs (bench
# workflow: configure and build). The tests only build them:
# scripts/bench.sh and scripts/startup.sh run them.
set -euo pipefail
need_packages cmake make g++ gcc libbenchmark-dev libboost-graph-dev
cmake --workflow --preset bench
