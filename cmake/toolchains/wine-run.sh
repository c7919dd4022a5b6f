#!/bin/sh
# Runs a Windows program under wine in a quiet prefix of its own, made once:
#   wine-run.sh <wine loader> <prefix dir> [program.exe [args...]]
# Without a program it only makes the prefix. A lock serialises the first
# start, so tests started in parallel do not each make it.
set -e
wine=$1
prefix=$2
shift 2
WINEPREFIX=$prefix
WINEDEBUG=-all
export WINEPREFIX WINEDEBUG
if [ ! -f "$prefix.ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix.ready" ]; then
            # A wine64-only install reports its missing 32-bit half here.
            "$wine" wineboot -i >/dev/null 2>&1
            touch "$prefix.ready"
        fi
    ) 9>"$prefix.lock"
fi
[ $# -gt 0 ] || exit 0
exec "$wine" "$@"
