#!/bin/sh
# Peak memory of a whole qorvel process that opens the wizard and cancels it
# on an empty store, against a bare ncurses program that opens one window and
# exits. Both run in a tmux terminal of 80x24 (the terminal back end); qorvel
# also runs headless (the script back end). Figures come from /usr/bin/time -v.
#
#   bench/process_memory.sh BUILD_DIR
set -eu

build=${1:?usage: process_memory.sh BUILD_DIR}
qorvel=$build/host/qorvel
[ -x "$qorvel" ] || { echo "no $qorvel: build the host first" >&2; exit 2; }
command -v tmux > /dev/null || { echo "tmux is needed for the terminal runs" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed" >&2; exit 2; }

work=$(mktemp -d)
socket=$work/tmux
trap 'tmux -S "$socket" kill-server 2> /dev/null || true; rm -rf "$work"' EXIT

cat > "$work/bare.c" << 'C'
#include <curses.h>
#include <locale.h>
int main(void) {
    setlocale(LC_ALL, "");
    initscr();
    WINDOW* w = newwin(10, 40, 5, 20);
    box(w, 0, 0);
    mvwaddstr(w, 1, 2, "One window");
    wrefresh(w);
    delwin(w);
    endwin();
    return 0;
}
C
cc -O2 -o "$work/bare" "$work/bare.c" $(pkg-config --cflags --libs ncursesw)

# Runs a command line in an 80x24 tmux terminal under /usr/bin/time -v; prints peak KiB.
in_terminal() {
    name=$1
    shift
    tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 24 \
        "env LC_ALL=C.UTF-8 TERM=tmux-256color /usr/bin/time -v -o '$work/$name.time' $*; \
         touch '$work/$name.done'; sleep 5"
    tries=0
    until [ -e "$work/$name.done" ]; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "$name did not end" >&2; exit 1; }
        sleep 0.1
        # The wizard waits for a key: Escape cancels it.
        tmux -S "$socket" send-keys Escape 2> /dev/null || true
    done
    tmux -S "$socket" kill-server 2> /dev/null || true
    peak "$work/$name.time"
}

peak() {
    sed -n 's/.*Maximum resident set size (kbytes): *//p' "$1"
}

bare=$(in_terminal bare "$work/bare")
terminal=$(in_terminal qorvel \
    "env QORVEL_UI=terminal QORVEL_WBT_KEYBOARD_TYPE=4 $qorvel --registry $work/t.sqlite new")
: > "$work/events"
QORVEL_UI=script:$work/events QORVEL_WBT_KEYBOARD_TYPE=4 \
    /usr/bin/time -v -o "$work/headless.time" "$qorvel" --registry "$work/h.sqlite" new || true
headless=$(peak "$work/headless.time")

echo "peak resident memory (KiB)"
echo "  bare ncurses program, one window:   $bare"
echo "  qorvel, terminal, open and cancel:  $terminal"
echo "  qorvel, headless, open and cancel:  $headless"
awk -v b="$bare" -v t="$terminal" -v h="$headless" 'BEGIN {
    printf "  terminal / bare: %.2f  (aim: at most 2)\n", t / b
    printf "  terminal: %.1f MiB, headless: %.1f MiB  (aim: under 10 MiB)\n", t / 1024, h / 1024
}'
