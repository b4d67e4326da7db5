#!/usr/bin/env bash
# Compares SDL's renderers for the host under Xvfb: CPU time of a program
# idling, with the pointer moving and while drawing, and its memory.
# Usage: tools/measure_renderers.sh PROGRAM [renderer...], where a renderer
# is an SDL render driver name, optionally with ",fb0" to keep SDL from
# probing OpenGL for the window surface.
set -eu
program=$1; shift
renderers=("${@:-software opengl}")
display=:97
Xvfb $display -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display

cpu_ms() { awk '{print ($14 + $15) * 10}' /proc/$1/stat; }  # 100 ticks a second
phase() {  # name pid seconds command...
    local name=$1 pid=$2 secs=$3; shift 3
    local before x_before start
    before=$(cpu_ms "$pid"); x_before=$(cpu_ms "$xvfb"); start=$(date +%s%N)
    local end=$((SECONDS + secs))
    while [ $SECONDS -lt $end ]; do "$@"; done
    local ms=$(( ($(date +%s%N) - start) / 1000000 ))
    echo "  $name: program $(( ($(cpu_ms "$pid") - before) * 1000 / ms )) ms, X server" \
         "$(( ($(cpu_ms "$xvfb") - x_before) * 1000 / ms )) ms CPU per second"
}
wiggle() { for x in $(seq 200 20 1700); do xdotool mousemove $x $((300 + x / 4)); done; }

for r in ${renderers[@]}; do
    fb=1; [[ $r == *,fb0 ]] && fb=0
    SDL_RENDER_DRIVER=${r%,fb0} SDL_FRAMEBUFFER_ACCELERATION=$fb "$program" &
    pid=$!
    sleep 2
    echo "$r:"
    xdotool mousemove 960 540
    phase idle $pid 5 sleep 1
    phase "pointer moving" $pid 5 wiggle
    xdotool mousedown 1
    phase drawing $pid 5 wiggle
    xdotool mouseup 1
    echo "  threads: $(ls /proc/$pid/task | wc -l)"
    grep -E 'VmHWM|VmRSS' /proc/$pid/status | sed 's/^/  /'
    kill $pid; wait $pid 2>/dev/null || true
done
