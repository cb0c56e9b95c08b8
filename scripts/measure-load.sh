#!/usr/bin/env bash
# How much of a core the windowed game takes while it waits for the player: the process's user +
# system time over a stretch of wall time (/proc/PID/stat), under a virtual display with no window
# manager, on the start screen at rest, on the play screen between kicks, paused (focus lost, window
# hidden), and on the play screen of a 1920 × 1080 window that fills the screen.
#
#   scripts/measure-load.sh [--runs N] [--seconds S] [BINARY ...]
#
# Each BINARY (default: build/release/shootout, so build the release preset first) is measured
# N times (default 3), the binaries taking turns so that a busy machine weighs on all of them alike;
# the table gives the median of the runs in per cent of one core. To compare a change, build the
# branch it starts from in a folder of its own (git archive main | tar -x -C /tmp/base, then the
# release preset there) and pass both executables.
#
# Needs xvfb-run and xdotool (scripts/install-deps.sh installs both). The game goes through its
# intro (12.5 s) before the start screen, so one run of one binary takes about a minute.
set -euo pipefail

screen_default=1280x1024
screen_full=1920x1080
title="Penalty shoot-out"
# Where "Jugar" sits on the start screen, in stage points, and the stage's size.
jugar_x=254
jugar_y=297
stage_width=320
stage_height=480
intro_seconds=14

# --- inside one virtual display: start the game, take it through the scenes, print "scene %" -----

# User + system time of process $1 so far, in clock ticks.
cpu_ticks() {
    local line
    read -r line <"/proc/$1/stat"
    local rest=${line##*) }  # past the command name, which may hold spaces
    # shellcheck disable=SC2086
    set -- $rest
    echo $((${12} + ${13}))
}

# Prints "$2 PERCENT": the share of one core process $1 used over the next $3 seconds.
measure() {
    local pid=$1 scene=$2 seconds=$3
    local t0 c0 t1 c1
    t0=$(date +%s.%N)
    c0=$(cpu_ticks "$pid")
    sleep "$seconds"
    c1=$(cpu_ticks "$pid")
    t1=$(date +%s.%N)
    awk -v scene="$scene" -v c="$((c1 - c0))" -v hz="$(getconf CLK_TCK)" -v t0="$t0" -v t1="$t1" \
        'BEGIN { printf "%s %.2f\n", scene, 100 * c / hz / (t1 - t0) }'
}

# Clicks the stage point $2 $3 in window $1, the stage letterboxed in the middle of the window as
# the game lays it out, then takes the pointer off the window's buttons.
click_stage() {
    local window=$1 x=$2 y=$3
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
    read -r wx wy < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v sw="$stage_width" -v sh="$stage_height" \
        -v x="$x" -v y="$y" 'BEGIN {
            s = w / sw < h / sh ? w / sw : h / sh
            printf "%d %d\n", (w - sw * s) / 2 + x * s, (h - sh * s) / 2 + y * s }')
    xdotool mousemove --window "$window" "$wx" "$wy" click 1
    sleep 0.2
    xdotool mousemove --window "$window" 1 1
}

inside() {
    local session=$1 binary=$2 seconds=$3
    "$binary" 2>/dev/null &
    local pid=$!
    local window
    window=$(timeout 20 xdotool search --sync --name "$title" | head -n 1)
    if [[ -z "$window" ]]; then
        echo "measure-load: $binary opened no window" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    if [[ "$session" == full ]]; then
        # No window manager to ask for full screen: the window is simply made as large as the screen.
        xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" "${screen_full%x*}" "${screen_full#*x}"
    fi
    sleep "$intro_seconds"
    if [[ "$session" == default ]]; then
        measure "$pid" start-at-rest "$seconds"
    fi
    click_stage "$window" "$jugar_x" "$jugar_y"
    sleep 2
    if [[ "$session" == full ]]; then
        measure "$pid" play-1920x1080 "$seconds"
    else
        measure "$pid" play "$seconds"
        xdotool windowfocus "$(xwininfo -root | awk '/Window id/ { print $4 }')"
        sleep 1
        measure "$pid" paused-focus-lost "$seconds"
        xdotool windowfocus "$window" windowunmap --sync "$window"
        sleep 1
        measure "$pid" paused-hidden "$seconds"
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

if [[ "${1:-}" == --inside ]]; then
    shift
    inside "$@"
    exit
fi

# --- outside: runs, turns and medians ------------------------------------------------------------

runs=3
seconds=10
binaries=()
while (($#)); do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        -h | --help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "measure-load: unknown option $1" >&2; exit 2 ;;
        *) binaries+=("$1"); shift ;;
    esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
((${#binaries[@]})) || binaries=("$root/build/release/shootout")
for binary in "${binaries[@]}"; do
    if [[ ! -x "$binary" ]]; then
        echo "measure-load: no executable $binary (cmake --preset release && cmake --build --preset release)" >&2
        exit 2
    fi
done
for tool in xvfb-run xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "measure-load: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

results=$(mktemp)
trap 'rm -f "$results"' EXIT
self=$(realpath "$0")
for ((run = 1; run <= runs; run++)); do
    for index in "${!binaries[@]}"; do
        binary=$(realpath "${binaries[$index]}")
        echo "run $run/$runs: $binary" >&2
        for session in default full; do
            size=$screen_default
            [[ "$session" == full ]] && size=$screen_full
            xvfb-run -a -s "-screen 0 ${size}x24" "$self" --inside "$session" "$binary" "$seconds" |
                sed "s|^|$index |" | tee -a "$results" >&2
        done
    done
done

# One row per scene, one column per binary: the median of the runs.
printf '%-20s' "% of a core"
for index in "${!binaries[@]}"; do printf '  %-12s' "#$((index + 1))"; done
printf '\n'
for scene in start-at-rest play paused-focus-lost paused-hidden play-1920x1080; do
    printf '%-20s' "$scene"
    for index in "${!binaries[@]}"; do
        median=$(awk -v i="$index" -v s="$scene" '$1 == i && $2 == s { print $3 }' "$results" | sort -g |
            awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
                                      else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
        printf '  %-12s' "$median"
    done
    printf '\n'
done
for index in "${!binaries[@]}"; do echo "#$((index + 1)): ${binaries[$index]}"; done
