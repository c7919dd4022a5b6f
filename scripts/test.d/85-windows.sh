# Windows x86-64 cross build with MinGW-w64: every output test and unit test,
# run under wine (the allocation-failure tests need GNU ld's --wrap and stay
# Linux-only). DEMO_SKIP_CROSS=1 skips it, and says so.
set -euo pipefail
if [ "${DEMO_SKIP_CROSS:-0}" != 0 ]; then
    echo "skipped: Windows build and tests under wine (DEMO_SKIP_CROSS=$DEMO_SKIP_CROSS)"
    return 0
fi
need_packages cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 \
    googletest libboost-graph-dev
# Configuring also makes the build's wine prefix, once.
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"
ctest --preset mingw -j "$jobs"
