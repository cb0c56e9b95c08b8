#!/usr/bin/env bash
# Resident memory of the real window under a virtual display: on the start screen, and after ten kicks
# played with the pointer (Jugar, then Tirar and Prepararse ten times). Prints VmRSS and VmHWM in MB.
#
#   scripts/window-memory.sh [EXECUTABLE] [SCREEN_WIDTHxHEIGHT] [-- GAME OPTIONS...]
#
# e.g. scripts/window-memory.sh build/release/shootout 1280x1024
#      scripts/window-memory.sh build/release/shootout 1920x1600 -- --scale 3
# Needs xvfb-run and xdotool. The window opens at its default size (80 % of the screen's height)
# unless the game options say otherwise; the buttons are found from the window's size.
set -euo pipefail
exe=${1:-build/release/shootout}
screen=${2:-1280x1024}
shift $(( $# >= 2 ? 2 : $# ))
[[ ${1:-} == -- ]] && shift
if [[ ${INSIDE_XVFB:-} != 1 ]]; then
    exec env INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 ${screen}x24" "$0" "$exe" "$screen" -- "$@"
fi

SDL_AUDIODRIVER=dummy "$exe" "$@" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=""
for _ in $(seq 50); do
    window=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { echo "no window" >&2; exit 1; }

memory() {  # label
    awk -v label="$1" '/^VmRSS|^VmHWM/ { printf "%s %s %.1f MB\n", label, $1, $2 / 1024 }' "/proc/$pid/status"
}
# Stage points to window coordinates: the stage (320 × 480) fills the window's height, centred.
read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
click() {  # stage x, stage y
    local x y
    x=$(awk -v w="$width" -v h="$height" -v sx="$1" 'BEGIN { s = h / 480; if (w / 320 < s) s = w / 320; printf "%d", (w - 320 * s) / 2 + sx * s }')
    y=$(awk -v w="$width" -v h="$height" -v sy="$2" 'BEGIN { s = h / 480; if (w / 320 < s) s = w / 320; printf "%d", (h - 480 * s) / 2 + sy * s }')
    xdotool mousemove --window "$window" "$x" "$y" click 1
}

sleep 15  # the loading screen and the intro
memory start
click 254 297  # Jugar
sleep 2
for kick in $(seq 10); do
    click 55 364   # Tirar
    sleep 3.5
    click 160 364  # Prepararse
    sleep 1
done
memory kicks
