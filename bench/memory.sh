#!/usr/bin/env bash
# Checks that no window keeps memory behind: each window is opened and closed 400 times in a
# process of its own, and the last 200 cycles must add less than 100 kB of resident memory. Runs
# on the offscreen platform, and on the X server it is given too (the argument, or DISPLAY), used
# as it is, with or without a window manager. Prints the figures; exits non-zero when a window
# fails.
#
#   bench/memory.sh [--display DISPLAY] [BUILD_FOLDER]   (default: build; needs target window_memory)
set -euo pipefail
cd "$(dirname "$0")/.."

display=${DISPLAY:-}
if [[ ${1:-} == --display ]]; then
    display=${2:?--display needs a display name}
    shift 2
fi
build=${1:-build}
program=$build/bench/window_memory
limit_kb=100
[[ -x $program ]] || { echo "missing $program: build the target window_memory" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

platforms=(offscreen)
if [[ -n $display ]]; then
    export DISPLAY=$display
    if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
        export XDG_RUNTIME_DIR=$work/runtime
        mkdir -m 700 "$XDG_RUNTIME_DIR"
    fi
    platforms+=(xcb)
fi

failed=0
printf '%-10s %-8s %14s %14s %12s\n' platform window "first 200 kB" "last 200 kB" "end kB"
for platform in "${platforms[@]}"; do
    for window in Fosko Celvatine Pilune Dova Sirelo Ardix Uvo Nerla About; do
        QT_QPA_PLATFORM=$platform "$program" --benchmark_filter="/$window/" \
            --benchmark_format=json 2>/dev/null >"$work/out.json"
        read -r first last end < <(python3 -c '
import json, sys
run = json.load(open(sys.argv[1]))["benchmarks"][0]
if run.get("error_occurred"):
    sys.exit(run.get("error_message", "error"))
print(int(run["rss_first_half_kB"]), int(run["rss_second_half_kB"]), int(run["rss_end_kB"]))
' "$work/out.json")
        verdict=ok
        if ((last >= limit_kb)); then verdict="FAILS (limit $limit_kb kB)"; failed=1; fi
        printf '%-10s %-8s %14s %14s %12s  %s\n' "$platform" "$window" "$first" "$last" "$end" "$verdict"
    done
done
exit $failed
