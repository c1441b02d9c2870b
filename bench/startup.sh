#!/usr/bin/env bash
# Start-up of Tesmira against minimal Qt Widgets programs, timed round by round in one run on the
# X server it is given: from the start of each process to its first window mapped, and to that
# window first drawn (the About window, for Tesmira). The floor is the minimal window showing one
# line of text, since a window that writes anything pays for loading the fonts; the empty window is
# timed beside it for reference. Every round runs each program once, in an order that rotates from
# round to round, so that none always runs right after another.
#
# Prints, for each program, the median and the quartiles of both times, and the ratio of
# Tesmira's time to the floor's: the ratio of the medians, and the median and quartiles of the
# ratios within each round. A busy machine makes single runs noisy, hence the many rounds.
#
#   bench/startup.sh [--display DISPLAY] [BUILD_FOLDER] [ROUNDS]    (defaults: $DISPLAY, build, 40)
#
# The display is used as it is, with or without a window manager: start one beside a virtual
# server to time both cases, e.g.
#   Xvfb :7 -screen 0 1280x800x24 -nolisten tcp &  bench/startup.sh --display :7
#   DISPLAY=:7 openbox &                           bench/startup.sh --display :7
# Needs a build with benchmarks (startup_watch, minimal_window, tesmira).
set -euo pipefail
cd "$(dirname "$0")/.."

display=${DISPLAY:-}
if [[ ${1:-} == --display ]]; then
    display=${2:?--display needs a display name}
    shift 2
fi
[[ -n $display ]] || { echo "no display: pass --display :N or set DISPLAY" >&2; exit 2; }
build=${1:-build}
rounds=${2:-40}
watch=$build/bench/startup_watch
minimal=$build/bench/minimal_window
program=$build/tesmira
for tool in "$watch" "$minimal" "$program"; do
    [[ -x $tool ]] || { echo "missing $tool: build the targets startup_watch minimal_window tesmira" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DISPLAY=$display
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

names=(empty text program)
commands=("$minimal" "$minimal text" "$program")
run() {  # run program $1 once, its times appended to its file
    # shellcheck disable=SC2086 # the command holds its argument
    "$watch" ${commands[$1]} >>"$work/${names[$1]}"
}

# One warm-up run each, so that all start from warm file caches.
for p in 0 1 2; do run "$p"; done
rm -f "$work/empty" "$work/text" "$work/program"

for ((i = 0; i < rounds; ++i)); do
    for step in 0 1 2; do run $(((i + step) % 3)); done
done

# Median and quartiles of column $2 of file $1, divided by $3 (default 1000: microseconds to
# milliseconds), with $4 decimals (default 1): "median p25 p75".
stats() {
    cut -d' ' -f"$2" "$1" | sort -g | awk -v d="${3:-1000}" -v f="%.${4:-1}f" '
        function at(q,  pos, low) { pos = 1 + (NR - 1) * q; low = int(pos)
            return (v[low] + (pos - low) * (v[low + 1 < NR ? low + 1 : NR] - v[low])) / d }
        {v[NR] = $1} END { printf f " " f " " f "\n", at(0.5), at(0.25), at(0.75) }'
}
row() {  # label, file
    read -r m1 a1 b1 < <(stats "$2" 1)
    read -r m2 a2 b2 < <(stats "$2" 2)
    printf '%-26s %7s (%5s-%-5s) %7s (%5s-%-5s)\n' "$1" "$m1" "$a1" "$b1" "$m2" "$a2" "$b2"
}

echo "display $DISPLAY; $rounds rounds, each program once per round in rotating order"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-26s %21s %21s\n' "" "mapped ms (quartiles)" "drawn ms (quartiles)"
row "minimal window, empty" "$work/empty"
row "minimal window, one line" "$work/text"
row "Tesmira, About window" "$work/program"
read -r tm1 _ _ < <(stats "$work/text" 1)
read -r tm2 _ _ < <(stats "$work/text" 2)
read -r pm1 _ _ < <(stats "$work/program" 1)
read -r pm2 _ _ < <(stats "$work/program" 2)
awk -v t1="$tm1" -v t2="$tm2" -v p1="$pm1" -v p2="$pm2" \
    'BEGIN { printf "%-26s %7.2f %13s %7.2f\n", "Tesmira / one line", p1 / t1, "", p2 / t2 }'
# The same ratio taken within each round.
paste -d' ' "$work/program" "$work/text" | awk '{ print $1 / $3, $2 / $4 }' >"$work/ratio"
read -r m1 a1 b1 < <(stats "$work/ratio" 1 1 2)
read -r m2 a2 b2 < <(stats "$work/ratio" 2 1 2)
printf '%-26s %7s (%5s-%-5s) %7s (%5s-%-5s)\n' "  within each round" "$m1" "$a1" "$b1" "$m2" "$a2" "$b2"
