#!/usr/bin/env bash
# What mosak costs on a desktop next to two paint programs a user might pick
# instead (Debian's grafx2 and mtpaint), all under one Xvfb and measured the
# same way, interleaved, ROUNDS times:
#   - launch to window mapped: $EPOCHREALTIME (microseconds, no fork) just
#     before the launch, and the wall clock of the same resolution read by
#     desktop_peers.c, a small X client already listening on the root window,
#     as the MapNotify of the program's first window of real size arrives;
#   - CPU % over IDLE_S idle, MOVE_S of pointer motion across the canvas and
#     MOVE_S of drawing with the button held (utime + stime of the process,
#     every thread, plus its children, from /proc/PID/stat);
#   - wake-ups a second when idle: voluntary + nonvoluntary context switches
#     of every thread (/proc/PID/task/*/status);
#   - peak RSS: VmHWM from /proc/PID/status at the end.
# The peers' windows are given the size mosak opens at on the desktop (the
# largest whole multiple of 320 x 200 that fits), and each sweep stays
# inside the program's canvas at that size.
# Prints one table of medians and mosak's ratio to the better peer per row.
#
# Usage: bench/desktop_peers.sh     (env: DESKTOP=1024x768 ROUNDS=5 IDLE_S=10 MOVE_S=5
#        MOSAK_BUILD=build, the Release build folder, configured when missing;
#        PROGRAMS="mosak grafx2 mtpaint"; VERBOSE=1 adds every round's figures;
#        SDL_RENDER_DRIVER=opengl and the like reach mosak, to compare renderers)
# Installs what it lacks with apt-get; run as root on Debian.
set -euo pipefail

DESKTOP=${DESKTOP:-1024x768}
[[ $DESKTOP =~ ^([0-9]+)x([0-9]+)$ ]] || { printf 'DESKTOP must be WIDTHxHEIGHT, not %s\n' "$DESKTOP" >&2; exit 2; }
desktop_w=${BASH_REMATCH[1]} desktop_h=${BASH_REMATCH[2]}
((desktop_w >= 320 && desktop_h >= 200)) || { printf 'DESKTOP must be at least 320x200\n' >&2; exit 2; }
# mosak's window on this desktop, which the peers' windows are given too.
window_scale=$((desktop_w / 320 < desktop_h / 200 ? desktop_w / 320 : desktop_h / 200))
window_w=$((320 * window_scale)) window_h=$((200 * window_scale))
ROUNDS=${ROUNDS:-5}
IDLE_S=${IDLE_S:-10}
MOVE_S=${MOVE_S:-5}
MOVES_PER_S=100
SETTLE_S=2
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${MOSAK_BUILD:-$source_dir/build}
[[ $build_dir = /* ]] || build_dir=$source_dir/$build_dir
read -r -a programs <<<"${PROGRAMS:-mosak grafx2 mtpaint}"  # a subset for a quick look

say() { printf '%s\n' "$*" >&2; }

# --- what the measurement needs ------------------------------------------------
# The build's own packages, then the peers and the X tools the script uses.
"$source_dir/scripts/install-deps.sh" >&2
"$source_dir/scripts/install-deps.sh" x11-utils libx11-dev grafx2 mtpaint >&2

# Configured once as Release; brought up to date every run.
if [[ ! -f $build_dir/CMakeCache.txt ]]; then
    say "configuring a Release build in $build_dir"
    generator=()
    ! command -v ninja >/dev/null || generator=(-G Ninja)
    cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >&2
fi
cmake --build "$build_dir" --target mosak font_file -j "$(nproc)" >&2
if grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build_dir/CMakeCache.txt" 2>/dev/null; then :; else
    say "warning: $build_dir is not a Release build"
fi

# --- one X server for everyone -------------------------------------------------
work=$(mktemp -d /tmp/desktop-peers.XXXXXX)
display_number=$((90 + RANDOM % 400))
while [[ -e /tmp/.X$display_number-lock ]]; do display_number=$((display_number + 1)); done
export DISPLAY=:$display_number
Xvfb "$DISPLAY" -screen 0 "${DESKTOP}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
program_pid=
cleanup() {
    [[ -n $program_pid ]] && kill -KILL "$program_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
map_wait=$work/map_wait
gcc -std=c11 -O2 -Wall -Wextra -D_DEFAULT_SOURCE "$source_dir/bench/desktop_peers.c" -lX11 -o "$map_wait"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
xwininfo -root >/dev/null 2>&1 || { say "Xvfb did not start"; cat "$work/xvfb.log" >&2; exit 1; }

# --- /proc readings --------------------------------------------------------------
now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# The process and every live descendant.
family() {
    local all=("$1") i=0 p stat rest
    declare -A parent=()
    for stat in /proc/[0-9]*/stat; do
        read -r rest 2>/dev/null <"$stat" || continue
        p=${stat#/proc/}; p=${p%/stat}
        rest=${rest##*) }
        set -- $rest
        parent[$p]=$2
    done
    while ((i < ${#all[@]})); do
        for p in "${!parent[@]}"; do [[ ${parent[$p]} = "${all[i]}" ]] && all+=("$p"); done
        i=$((i + 1))
    done
    echo "${all[@]}"
}

# CPU clock ticks used so far: utime + stime of every thread, and of the
# children already waited for.
cpu_ticks() {
    local total=0 p rest
    for p in $(family "$1"); do
        read -r rest 2>/dev/null <"/proc/$p/stat" || continue
        rest=${rest##*) }
        set -- $rest
        total=$((total + ${12} + ${13} + ${14} + ${15}))
    done
    echo "$total"
}

context_switches() {
    local total=0 p f key value
    for p in $(family "$1"); do
        for f in /proc/"$p"/task/*/status; do
            while read -r key value _; do
                case $key in
                    voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) total=$((total + value)) ;;
                esac
            done 2>/dev/null <"$f" || true
        done
    done
    echo "$total"
}

peak_rss_kib() {
    local best=0 p key value
    for p in $(family "$1"); do
        while read -r key value _; do
            [[ $key = VmHWM: ]] && ((value > best)) && best=$value
        done 2>/dev/null <"/proc/$p/status" || true
    done
    echo "$best"
}

clock_tick=$(getconf CLK_TCK)
# percent of one core: ticks over microseconds
cpu_percent() { awk -v t="$1" -v us="$2" -v hz="$clock_tick" 'BEGIN { printf "%.1f", 100 * t / hz / (us / 1e6) }'; }

# --- windows and the pointer -------------------------------------------------------
# The program's largest visible window: id x y w h.
main_window() {
    local best="" area=0 w x y ww wh
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        read -r x y ww wh < <(xwininfo -id "$w" | awk '
            /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
        ((ww * wh > area)) && { area=$((ww * wh)); best="$w $x $y $ww $wh"; }
    done
    echo "$best"
}

# Where each program's canvas lies in its window of w x h: the part
# (left top right bottom, window pixels) and the box swept inside it, in
# hundredths of that part. The peers open a new 640 x 480 image.
canvas_box() {
    local w=$2 h=$3 iw ih l t
    case $1 in
        mosak) echo 0 0 "$w" "$h" 5 15 55 80 ;;  # the pattern grid, which grows with the window
        grafx2)  # the image at the top left, above the tool bar along the bottom
            iw=$((w < 640 ? w : 640)) ih=$((h < 480 ? h : 480))
            echo 0 0 "$iw" "$ih" 10 10 90 65 ;;
        mtpaint)  # the image centred right of the palette, between the tool bars and the status bar
            iw=$((w - 90 < 640 ? w - 90 : 640)) ih=$((h - 86 < 480 ? h - 86 : 480))
            l=$((90 + (w - 90 - iw) / 2)) t=$((66 + (h - 86 - ih) / 2))
            if ((w < 700)); then echo 0 0 "$w" "$h" 20 30 90 85  # the default window: the old box
            else echo "$l" "$t" $((l + iw)) $((t + ih)) 5 5 95 95; fi ;;
    esac
}

# xdotool commands for MOVE_S of sweeps across the box, MOVES_PER_S a second.
sweep_commands() {
    local x y w h pl pt pr pb l t r b
    read -r _ x y w h <<<"$2"
    read -r pl pt pr pb l t r b < <(canvas_box "$1" "$w" "$h")
    awk -v n=$((MOVE_S * MOVES_PER_S)) -v rate=$MOVES_PER_S \
        -v x0=$((x + pl + (pr - pl) * l / 100)) -v x1=$((x + pl + (pr - pl) * r / 100)) \
        -v y0=$((y + pt + (pb - pt) * t / 100)) -v y1=$((y + pt + (pb - pt) * b / 100)) 'BEGIN {
        rows = 8; per_row = n / rows
        for (i = 0; i < n; i++) {
            row = int(i / per_row); f = (i % per_row) / (per_row - 1)
            if (row % 2) f = 1 - f
            printf "mousemove %d %d sleep %.3f ", x0 + f * (x1 - x0), y0 + row * (y1 - y0) / (rows - 1), 1 / rate
        }
    }'
}

launch() {
    local name=$1 run=$work/run-$name
    rm -rf "$run"
    mkdir -p "$run/home"
    if [[ $name = mosak ]]; then
        cp "$build_dir/MOSAK.MNU" "$build_dir/6X6.BLF" "$run/"
        (cd "$run" && HOME=$run/home exec "$build_dir/mosak" >"$run/out.log" 2>&1) &
    else
        (cd "$run" && HOME=$run/home exec "$name" >"$run/out.log" 2>&1) &
    fi
    program_pid=$!
}

finish() {
    kill -TERM "$program_pid" 2>/dev/null || true
    for _ in $(seq 40); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

# Runs one phase of `seconds` (or of the xdotool commands given) and prints
# "cpu_ticks elapsed_us switches x_server_ticks".
measure() {
    local pid=$1 seconds=$2
    shift 2
    local c0 s0 x0 t0 c1 s1 x1 t1
    c0=$(cpu_ticks "$pid"); s0=$(context_switches "$pid"); x0=$(cpu_ticks "$xvfb_pid"); t0=$(now_us)
    if (($#)); then xdotool "$@"; else sleep "$seconds"; fi
    t1=$(now_us); c1=$(cpu_ticks "$pid"); s1=$(context_switches "$pid"); x1=$(cpu_ticks "$xvfb_pid")
    echo $((c1 - c0)) $((t1 - t0)) $((s1 - s0)) $((x1 - x0))
}

declare -A results=()  # "program metric" -> space-separated values of the rounds
record() { results["$1 $2"]+="$3 "; }

run_one() {
    local name=$1 t0 t1 window wid wx wy ww wh cx cy line
    coproc watcher { exec "$map_wait" 20; }
    read -r line <&"${watcher[0]}"
    [[ $line = ready ]] || { say "the map watcher did not start"; exit 1; }
    t0=$(now_us)
    launch "$name"
    read -r t1 _ <&"${watcher[0]}" || { say "$name showed no window"; cat "$work/run-$name/out.log" >&2; exit 1; }
    wait "$watcher_PID" 2>/dev/null || true
    record "$name" mapped_ms "$(awk -v us=$((t1 - t0)) 'BEGIN { printf "%.1f", us / 1000 }')"

    sleep 0.5
    window=$(main_window "$program_pid")
    [[ -n $window ]] || { say "$name: no window"; exit 1; }
    read -r wid wx wy ww wh <<<"$window"
    # grafx2 opens on a splash box that a click takes away.
    [[ $name = grafx2 ]] && { xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2)); sleep 0.3; xdotool click 1; }
    if [[ $name != mosak ]] && ((ww != window_w || wh != window_h)); then
        # No window manager places it: put it where mosak's would be.
        xdotool windowsize "$wid" "$window_w" "$window_h" windowmove "$wid" \
            $(((desktop_w - window_w) / 2)) $(((desktop_h - window_h) / 2))
        sleep 1
        window=$(main_window "$program_pid")
        read -r wid wx wy ww wh <<<"$window"
        ((ww == window_w && wh == window_h)) || say "$name: window is ${ww}x$wh, not ${window_w}x$window_h"
    fi
    cx=$((wx + ww / 2)); cy=$((wy + wh / 2))
    # Idle with the pointer resting on the canvas, as a user looking at it.
    xdotool mousemove $((cx - ww / 8)) $cy
    sleep "$SETTLE_S"

    local ticks us sw xt
    read -r ticks us sw xt < <(measure "$program_pid" "$IDLE_S")
    record "$name" idle_cpu "$(cpu_percent "$ticks" "$us")"
    record "$name" idle_wakeups "$(awk -v n="$sw" -v us="$us" 'BEGIN { printf "%.1f", n / (us / 1e6) }')"
    record "$name" idle_xcpu "$(cpu_percent "$xt" "$us")"

    local moves
    moves=$(sweep_commands "$name" "$window")
    # shellcheck disable=SC2086
    read -r ticks us sw xt < <(measure "$program_pid" 0 $moves)
    record "$name" move_cpu "$(cpu_percent "$ticks" "$us")"
    record "$name" move_xcpu "$(cpu_percent "$xt" "$us")"
    sleep 0.5

    local first
    first=$(awk '{print $2, $3; exit}' <<<"$moves")
    # shellcheck disable=SC2086
    read -r ticks us sw xt < <(measure "$program_pid" 0 mousemove $first mousedown 1 $moves mouseup 1)
    record "$name" draw_cpu "$(cpu_percent "$ticks" "$us")"
    record "$name" draw_xcpu "$(cpu_percent "$xt" "$us")"
    sleep 0.5

    record "$name" rss_mib "$(awk -v k="$(peak_rss_kib "$program_pid")" 'BEGIN { printf "%.1f", k / 1024 }')"
    finish
}

for round in $(seq "$ROUNDS"); do
    # A different program goes first each round.
    first=$(((round - 1) % ${#programs[@]}))
    order=("${programs[@]:first}" "${programs[@]:0:first}")
    for name in "${order[@]}"; do
        say "round $round/$ROUNDS: $name"
        run_one "$name"
    done
done

# --- the table ---------------------------------------------------------------------
median() { tr ' ' '\n' | { grep -v '^$' || true; } | sort -g | awk '{ v[NR] = $1 } END { if (!NR) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

rows=(
    "mapped_ms|launch to window mapped (ms)"
    "idle_cpu|CPU idle, ${IDLE_S} s (%)"
    "idle_wakeups|wake-ups a second, idle"
    "move_cpu|CPU pointer moving, ${MOVE_S} s (%)"
    "draw_cpu|CPU drawing, button held, ${MOVE_S} s (%)"
    "rss_mib|peak RSS (MiB)"
    "idle_xcpu|X server CPU while idle (%)"
    "move_xcpu|X server CPU while moving (%)"
    "draw_xcpu|X server CPU while drawing (%)"
)

cpu_model=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
printf '\nmachine: %s, nproc %s; Xvfb %sx24, no window manager; windows %sx%s; median of %s interleaved rounds\n' \
    "$cpu_model" "$(nproc)" "$DESKTOP" "$window_w" "$window_h" "$ROUNDS"
printf 'mosak %s (%s build); Debian grafx2 %s, mtpaint %s\n' \
    "$(git -C "$source_dir" rev-parse --short HEAD 2>/dev/null || echo '?')" \
    "$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build_dir/CMakeCache.txt" 2>/dev/null)" \
    "$(dpkg-query -W -f='${Version}' grafx2)" "$(dpkg-query -W -f='${Version}' mtpaint)"
printf '\n'
printf '| %-40s | %8s | %8s | %8s | %s |\n' "" mosak grafx2 mtpaint "mosak / best peer"
printf '|%s|%s|%s|%s|%s|\n' "------------------------------------------" "---------:" "---------:" "---------:" "------------------:"
for row in "${rows[@]}"; do
    key=${row%%|*}
    label=${row#*|}
    m=$(median <<<"${results[mosak $key]:-}")
    g=$(median <<<"${results[grafx2 $key]:-}")
    t=$(median <<<"${results[mtpaint $key]:-}")
    ratio=$(awk -v m="$m" -v g="$g" -v t="$t" 'BEGIN {
        best = g == "-" ? t : t == "-" ? g : (g + 0 < t + 0 ? g : t)
        if (m == "-" || best == "-") print "-"
        else if (best > 0) printf "%.2f", m / best; else if (m == 0) print "equal (0)"; else print "n/a (best 0)"
    }')
    printf '| %-40s | %8s | %8s | %8s | %18s |\n' "$label" "$m" "$g" "$t" "$ratio"
done
if [[ -n ${VERBOSE:-} ]]; then
    printf '\nevery round:\n'
    for key in "${!results[@]}"; do printf '  %-22s %s\n' "$key" "${results[$key]}"; done | sort
fi
