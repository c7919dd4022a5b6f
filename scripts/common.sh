# Shared by the project's scripts (sourced, never run): the source root, the
# number of parallel jobs (DEMO_JOBS, default the number of cores), the
# declared programs, --help text, and installing the Debian packages a step
# needs when they are missing.
# shellcheck shell=bash
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck disable=SC2034 # read by the scripts that source this file
jobs=${DEMO_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The presets hold no job counts: Ninja builds on every core by itself, and
# CTest runs as many tests at once as CTEST_PARALLEL_LEVEL says: here the
# cores, or DEMO_JOBS, unless the caller set it. DEMO_JOBS caps builds too.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$jobs}
if [ -n "${DEMO_JOBS:-}" ]; then
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$DEMO_JOBS}
fi

# usage SCRIPT: prints the opening comment block of SCRIPT (after its #! line)
# without the comment marks: the script's --help text.
usage() {
    awk 'NR == 1 && /^#!/ { next }
         /^#/ { sub(/^# ?/, ""); print; next }
         { exit }' "$1"
}

# declared_programs: prints the programs that programs.cmake declares, one a
# line, in its order. CMake reads the file (cmake/ListPrograms.cmake), as the
# build does, so a call that is indented, wrapped or commented out counts
# exactly as it does there. Needs cmake on PATH; fails when none is declared.
declared_programs() {
    cmake -P "$root/cmake/ListPrograms.cmake"
}

# need_packages PKG[=COMMAND]...: installs, with apt-get, those of the Debian
# packages that are missing. PKG=COMMAND counts as present when COMMAND is on
# PATH (whoever installed it); otherwise dpkg decides. apt-get update runs at
# most once per run of scripts/test.sh: the file named by DEMO_APT_MARKER
# (which test.sh makes in its temporary folder and exports) records that it
# was tried, whatever its outcome; without DEMO_APT_MARKER, at most once per
# process. Fails when an install fails, or when there is neither root nor sudo
# (the message then gives the command to run as root).
need_packages() {
    local missing=() spec package command
    for spec in "$@"; do
        package=${spec%%=*}
        command=
        [ "$package" = "$spec" ] || command=${spec#*=}
        if [ -n "$command" ] && command -v "$command" >/dev/null 2>&1; then
            continue
        fi
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
                grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    local as_root="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "missing packages, and no apt-get to install them: ${missing[*]}" >&2
        return 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "missing packages: ${missing[*]}; neither root nor sudo to install them." >&2
            echo "Run as root: $as_root" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "installing ${missing[*]}"
    if ! need_packages_updated; then
        need_packages_mark_updated
        "${sudo[@]}" apt-get update -qq || {
            echo "apt-get update failed; to retry, run as root: $as_root" >&2
            return 1
        }
    fi
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" >/dev/null || {
        echo "installing ${missing[*]} failed; to retry, run as root: $as_root" >&2
        return 1
    }
}

# need_packages_updated: whether apt-get update was tried in this run.
need_packages_updated() {
    if [ -n "${DEMO_APT_MARKER:-}" ]; then
        [ -e "$DEMO_APT_MARKER" ]
    else
        [ -n "${need_packages_update_tried:-}" ]
    fi
}

# need_packages_mark_updated: records that apt-get update was tried.
need_packages_mark_updated() {
    need_packages_update_tried=1
    if [ -n "${DEMO_APT_MARKER:-}" ]; then
        : >"$DEMO_APT_MARKER"
    fi
}

# Builds the release explore that node's tests hold the page's modules to,
# in build/page-node, and exports EXPLORE; a build that made none fails.
node_explore() {
    local build=build/page-node
    cmake --preset release -B "$build" >/dev/null
    cmake --build "$build" --target explore
    export EXPLORE=$PWD/$build/explorer/explore
    if [ ! -x "$EXPLORE" ]; then
        echo "the build made no $EXPLORE"
        return 1
    fi
}
