#!/bin/sh
# Time to the first drawn frame and peak memory of `qorvel new`, with the
# graphical back end in an X server of its own (Xvfb) beside the terminal
# back end in a tmux terminal of 80x24, in one run. The first frame is there
# when the wizard's window is mapped (xdotool) or its caption shows in the
# terminal (tmux capture-pane); Escape then cancels the wizard. Times are wall
# clock from the start of the process, in milliseconds; peak memory comes from
# /usr/bin/time -v, in KiB.
#
#   bench/gui_first_frame.sh BUILD_DIR [RUNS]
set -eu

build=${1:?usage: gui_first_frame.sh BUILD_DIR [RUNS]}
runs=${2:-5}
qorvel=$build/host/qorvel
[ -x "$qorvel" ] || { echo "no $qorvel: build the host first" >&2; exit 2; }
for tool in Xvfb xdotool tmux /usr/bin/time; do
    command -v "$tool" > /dev/null || { echo "$tool is needed (scripts/setup.sh)" >&2; exit 2; }
done

work=$(mktemp -d)
socket=$work/tmux
xvfb_pid=
cleanup() {
    tmux -S "$socket" kill-server 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to fd 3.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
tries=0
until [ -s "$work/display" ]; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
display=:$(head -n 1 "$work/display")

now_ms() { date +%s%3N; }
peak() { sed -n 's/.*Maximum resident set size (kbytes): *//p' "$1"; }

gui_run() {
    n=$1
    rm -f "$work/reg$n.sqlite"
    start=$(now_ms)
    DISPLAY=$display QORVEL_UI=gui QORVEL_WBT_KEYBOARD_TYPE=4 \
        /usr/bin/time -v -o "$work/gui$n.time" "$qorvel" --registry "$work/reg$n.sqlite" new \
        < /dev/null > /dev/null 2>&1 &
    pid=$!
    # Polled in short steps: xdotool's own --sync waits half a second between looks.
    tries=0
    until window=$(DISPLAY=$display xdotool search --onlyvisible --name 'Terminal Setup Wizard' 2> /dev/null); do
        tries=$((tries + 1))
        [ $tries -lt 3000 ] || { echo "no wizard window" >&2; exit 1; }
        sleep 0.005
    done
    shown=$(now_ms)
    window=$(echo "$window" | head -n 1)
    DISPLAY=$display xdotool windowfocus --sync "$window" key Escape
    wait $pid || true
    echo "$((shown - start)) $(peak "$work/gui$n.time")"
}

terminal_run() {
    n=$1
    rm -f "$work/reg$n.sqlite"
    start=$(now_ms)
    tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 24 \
        "env LC_ALL=C.UTF-8 TERM=tmux-256color QORVEL_WBT_KEYBOARD_TYPE=4 \
         /usr/bin/time -v -o '$work/term$n.time' '$qorvel' --registry '$work/reg$n.sqlite' new; \
         touch '$work/term$n.done'; sleep 5"
    until tmux -S "$socket" capture-pane -p 2> /dev/null | grep -q 'Terminal Setup Wizard'; do
        sleep 0.005
    done
    shown=$(now_ms)
    until [ -e "$work/term$n.done" ]; do
        tmux -S "$socket" send-keys Escape 2> /dev/null || true
        sleep 0.05
    done
    tmux -S "$socket" kill-server 2> /dev/null || true
    echo "$((shown - start)) $(peak "$work/term$n.time")"
}

printf '%-10s %5s %18s %14s\n' "back end" run "first frame (ms)" "peak (KiB)"
i=1
while [ $i -le "$runs" ]; do
    set -- $(gui_run $i)
    printf '%-10s %5d %18s %14s\n' gui $i "$1" "$2"
    set -- $(terminal_run $i)
    printf '%-10s %5d %18s %14s\n' terminal $i "$1" "$2"
    i=$((i + 1))
done
