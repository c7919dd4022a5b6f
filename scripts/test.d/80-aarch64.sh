# AArch64 Linux cross build: every output test and unit test, run under
# qemu-aarch64. DEMO_SKIP_CROSS=1 skips it, and says so.
set -euo pipefail
if [ "${DEMO_SKIP_CROSS:-0}" != 0 ]; then
    echo "skipped: AArch64 Linux build and tests (DEMO_SKIP_CROSS=$DEMO_SKIP_CROSS)"
    return 0
fi
need_packages cmake make g++-aarch64-linux-gnu qemu-user googletest libboost-graph-dev
cmake --preset aarch64 >/dev/null
cmake --build --preset aarch64 -j "$jobs"
ctest --preset aarch64 -j "$jobs"
