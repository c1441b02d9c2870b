#!/usr/bin/env bash
# Checks that no window keeps memory behind: each window is opened and closed 200 times in a
# process of its own, and the last 100 cycles must add less than 100 kB of resident memory. Runs
# on the offscreen platform, and on a private X server too when Xvfb is installed. Prints the
# figures; exits non-zero when a window fails.
#
#   bench/memory.sh [BUILD_FOLDER]      (default: build; needs the target window_memory)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
program=$build/bench/window_memory
limit_kb=100
[[ -x $program ]] || { echo "missing $program: build the target window_memory" >&2; exit 2; }

work=$(mktemp -d)
server=
cleanup() {
    [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

platforms=(offscreen)
if command -v Xvfb >/dev/null; then
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    # the number is complete once its line ends
    for _ in $(seq 100); do (($(wc -l <"$work/display") > 0)) && break; sleep 0.05; done
    export DISPLAY=:$(cat "$work/display")
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
    platforms+=(xcb)
fi

failed=0
printf '%-10s %-8s %14s %14s %12s\n' platform window "first 100 kB" "last 100 kB" "end kB"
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
