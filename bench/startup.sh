#!/usr/bin/env bash
# Start-up of Tesmira against a minimal Qt Widgets program (one empty window), timed alternately
# in one run on a private X server: from the start of the process to its first window mapped, and
# to that window first drawn (the About window, for Tesmira). Prints the medians and the ratios.
# A busy machine makes single runs noisy, hence many alternating samples and medians.
#
# A third program, the minimal one showing a line of text, is timed with them for reference: the
# empty window never loads a font, and the difference is the share of the fonts.
#
#   bench/startup.sh [BUILD_FOLDER] [SAMPLES]      (defaults: build, 40)
#
# Needs Xvfb and a build with benchmarks (startup_watch, minimal_window, tesmira).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
samples=${2:-40}
watch=$build/bench/startup_watch
minimal=$build/bench/minimal_window
program=$build/tesmira
for tool in "$watch" "$minimal" "$program"; do
    [[ -x $tool ]] || { echo "missing $tool: build the targets startup_watch minimal_window tesmira" >&2; exit 2; }
done

work=$(mktemp -d)
server=
cleanup() {
    [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A private server, on the first free display number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
# the number is complete once its line ends
for _ in $(seq 100); do (($(wc -l <"$work/display") > 0)) && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
unset QT_QPA_PLATFORM

# One warm-up run each, so that both start from warm file caches.
"$watch" "$minimal" >/dev/null
"$watch" "$minimal" text >/dev/null
"$watch" "$program" >/dev/null

# Alternate the order in every round, so that none always runs right after another.
for ((i = 0; i < samples; ++i)); do
    if ((i % 2 == 0)); then
        "$watch" "$minimal" >>"$work/minimal"
        "$watch" "$program" >>"$work/program"
        "$watch" "$minimal" text >>"$work/text"
    else
        "$watch" "$minimal" text >>"$work/text"
        "$watch" "$program" >>"$work/program"
        "$watch" "$minimal" >>"$work/minimal"
    fi
done

median() {  # median of column $2 of file $1, in milliseconds
    cut -d' ' -f"$2" "$1" | sort -n | awk '{v[NR] = $1} END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}

echo "samples: $samples of each, alternating; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-22s %10s %10s\n' "" "mapped ms" "drawn ms"
printf '%-22s %10s %10s\n' "minimal Qt window" "$(median "$work/minimal" 1)" "$(median "$work/minimal" 2)"
printf '%-22s %10s %10s\n' "Tesmira About window" "$(median "$work/program" 1)" "$(median "$work/program" 2)"
awk -v m1="$(median "$work/minimal" 1)" -v m2="$(median "$work/minimal" 2)" \
    -v p1="$(median "$work/program" 1)" -v p2="$(median "$work/program" 2)" \
    'BEGIN { printf "%-22s %10.2f %10.2f\n", "ratio", p1 / m1, p2 / m2 }'
printf '%-22s %10s %10s\n' "minimal, with text" "$(median "$work/text" 1)" "$(median "$work/text" 2)"
awk -v m1="$(median "$work/text" 1)" -v m2="$(median "$work/text" 2)" \
    -v p1="$(median "$work/program" 1)" -v p2="$(median "$work/program" 2)" \
    'BEGIN { printf "%-22s %10.2f %10.2f\n", "ratio to that", p1 / m1, p2 / m2 }'
