# AArch64 Linux cross build: every output test and unit test, run under
# qemu-aarch64 (aarch64 workflow preset). DEMO_SKIP_CROSS=1 skips it, and
# says so.
# shellcheck shell=bash
set -euo pipefail
if [ "${DEMO_SKIP_CROSS:-0}" != 0 ]; then
    echo "skipped: AArch64 Linux build and tests (DEMO_SKIP_CROSS=$DEMO_SKIP_CROSS)"
    return 0
fi
need_packages cmake=cmake ninja-build=ninja g++-aarch64-linux-gnu=aarch64-linux-gnu-g++ \
    qemu-user=qemu-aarch64 googletest libboost-graph-dev
cmake --workflow --preset aarch64
