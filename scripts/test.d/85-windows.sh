# Windows x86-64 cross build with MinGW-w64: every output test and unit test,
# run under wine (mingw workflow preset; the allocation-failure tests need GNU
# ld's --wrap and stay Linux-only). DEMO_SKIP_CROSS=1 skips it, and says so.
# shellcheck shell=bash
set -euo pipefail
if [ "${DEMO_SKIP_CROSS:-0}" != 0 ]; then
    echo "skipped: Windows build and tests under wine (DEMO_SKIP_CROSS=$DEMO_SKIP_CROSS)"
    return 0
fi
# Debian's wine64 keeps its loader off PATH, so dpkg decides for it.
need_packages cmake=cmake ninja-build=ninja \
    g++-mingw-w64-x86-64-posix=x86_64-w64-mingw32-g++-posix \
    binutils-mingw-w64-x86-64=x86_64-w64-mingw32-ld wine64 googletest libboost-graph-dev
# Configuring also makes the build's wine prefix, once.
cmake --workflow --preset mingw
