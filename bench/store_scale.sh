#!/usr/bin/env bash
# The store at scale: 10,000 TN5250 display connections (each as the wizard
# stores it, about 95 values) imported from one .reg file, then list, export,
# show, delete and a new connection through the wizard, each beside the same
# command on a store of one connection. Also two shapes that must stay linear:
# keys 512 levels deep and 100,000 values in one key. Wall time and peak memory
# come from /usr/bin/time -v; fdatasync calls from strace when it is installed.
#
#   bench/store_scale.sh BUILD_DIR [CONNECTIONS]
set -euo pipefail

build=${1:?usage: store_scale.sh BUILD_DIR [CONNECTIONS]}
count=${2:-10000}
qorvel=$(realpath "$build/host/qorvel")
[[ -x $qorvel ]] || { echo "no $qorvel: build the host first" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QORVEL_WBT_KEYBOARD_TYPE=4 QORVEL_UI=

new_connection() { # NAME: the events of a new connection from the first page to Finish
    printf 'type %s\nkey Enter\nkey Enter\ntype host.example\nkey Enter\nkey Enter\n' "$1"
}

# Runs qorvel under /usr/bin/time -v; prints "seconds peak-MiB".
measure() {
    local store=$1
    shift
    /usr/bin/time -v -o "$work/time" "$qorvel" --registry "$store" "$@" > "$work/out" 2> "$work/err" ||
        { echo "qorvel $* failed:" >&2; cat "$work/err" >&2; exit 1; }
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0
                                           for (i = 1; i <= n; ++i) s = s * 60 + t[i] }
                /Maximum resident set size/ { kb = $2 }
                END { printf "%.3f %.1f", s, kb / 1024 }' "$work/time"
}

# fdatasync and fsync calls of one qorvel run, or "-" without strace.
syncs() {
    local store=$1
    shift
    if ! command -v strace > /dev/null; then
        echo "-"
        return
    fi
    strace -f -qq -c -e trace=fdatasync,fsync -o "$work/strace" "$qorvel" --registry "$store" "$@" \
        > /dev/null 2>&1 || true
    awk '$NF == "fdatasync" || $NF == "fsync" { n += $4 } END { print n + 0 }' "$work/strace"
}

# One connection made by the wizard is the pattern of every connection.
QORVEL_UI=script:<(new_connection Pattern) "$qorvel" --registry "$work/pattern.sqlite" new > /dev/null
"$qorvel" --registry "$work/pattern.sqlite" export Pattern --utf8 -o "$work/pattern.reg"
values=$(grep -c '^"' "$work/pattern.reg")

# The file: the pattern once a connection, with its own name and Local Port.
make_file() { # N FILE
    awk -v n="$1" 'NR == 1 { print; next }
                   { body = body $0 "\n" }
                   END { for (i = 0; i < n; ++i) {
                             name = sprintf("C%05d", i)
                             text = body
                             gsub(/Pattern/, name, text)
                             sub(/"Local Port"="[0-9]*"/, "\"Local Port\"=\"" 35600 + i "\"", text)
                             printf "%s", text } }' "$work/pattern.reg" > "$2"
}
make_file "$count" "$work/many.reg"
make_file 1 "$work/one.reg"

row() { # WHAT SMALL BIG
    local what=$1 small=($2) big=($3)
    printf '%-34s %9s s %7s MiB   %9s s %7s MiB\n' "$what" "${small[0]}" "${small[1]}" \
        "${big[0]}" "${big[1]}"
}

echo "$count connections of $values values each ($(du -h "$work/many.reg" | cut -f1) .reg file)"
printf '%-34s %24s   %24s\n' "" "one connection" "$count connections"
row "import" "$(measure "$work/one.sqlite" import "$work/one.reg")" \
    "$(measure "$work/many.sqlite" import "$work/many.reg")"
for store in one many; do
    sqlite3 "$work/$store.sqlite" "PRAGMA wal_checkpoint(TRUNCATE)" > /dev/null 2>&1 || true
done
one_size=$(stat -c %s "$work/one.sqlite")
many_size=$(stat -c %s "$work/many.sqlite")
printf '%-34s %18d B     %18d B   (%d B a connection)\n' "store size" "$one_size" "$many_size" \
    $((many_size / count))
row "list" "$(measure "$work/one.sqlite" list)" "$(measure "$work/many.sqlite" list)"
row "export of the whole store" "$(measure "$work/one.sqlite" export -o "$work/e1.reg")" \
    "$(measure "$work/many.sqlite" export -o "$work/e2.reg")"
row "show of one" "$(measure "$work/one.sqlite" show C00000)" \
    "$(measure "$work/many.sqlite" show C00000)"
new_connection New > "$work/new.events"
export QORVEL_UI=script:$work/new.events
row "a new connection, open to Finish" "$(measure "$work/one.sqlite" new)" \
    "$(measure "$work/many.sqlite" new)"
new_connection Newer > "$work/newer.events"
export QORVEL_UI=script:$work/newer.events
printf '%-34s %18s       %18s\n' "fdatasync calls in one Finish" "$(syncs "$work/one.sqlite" new)" \
    "$(syncs "$work/many.sqlite" new)"
export QORVEL_UI=
row "delete of one" "$(measure "$work/one.sqlite" delete C00000)" \
    "$(measure "$work/many.sqlite" delete C00000)"

# Keys 512 levels deep, and 100,000 values in one key, against a tenth of each.
deep() { # LEVELS FILE
    awk -v n="$1" 'BEGIN { print "REGEDIT4"; path = "HKEY_CURRENT_USER"
                           for (i = 0; i < n; ++i) { path = path "\\k" i; print "[" path "]"
                                                     print "\"v\"=\"" i "\"" } }' > "$2"
}
wide() { # VALUES FILE
    awk -v n="$1" 'BEGIN { print "REGEDIT4"; print "[HKEY_CURRENT_USER\\Wide]"
                           for (i = 0; i < n; ++i) printf "\"value %d\"=\"%d\"\n", i, i }' > "$2"
}
deep 51 "$work/deep1.reg"
deep 512 "$work/deep2.reg"
wide 10000 "$work/wide1.reg"
wide 100000 "$work/wide2.reg"
printf '%-34s %24s   %24s\n' "" "a tenth" "the whole"
row "import of keys 512 levels deep" "$(measure "$work/d1.sqlite" import "$work/deep1.reg")" \
    "$(measure "$work/d2.sqlite" import "$work/deep2.reg")"
row "import of 100,000 values in a key" "$(measure "$work/w1.sqlite" import "$work/wide1.reg")" \
    "$(measure "$work/w2.sqlite" import "$work/wide2.reg")"
