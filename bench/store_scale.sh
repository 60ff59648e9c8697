#!/usr/bin/env bash
# The store at scale: 10,000 TN5250 display connections (each as the wizard
# stores it, about 95 values) imported from one .reg file, then list, export,
# show, delete and a new connection through the wizard, each beside the same
# command on a store of one connection. Also two shapes that must stay linear:
# keys 512 levels deep and 100,000 values in one key. Each command runs several
# times (RUNS, 7 unless set; a third of that for the large ones), each time on
# the same state of its store; the figures are the median wall time in
# milliseconds (the shell's microsecond clock around the run), the median CPU
# time (user and system, which a busy machine disturbs less) and the largest
# peak memory from /usr/bin/time -v. fdatasync calls come from strace when it
# is installed.
#
#   bench/store_scale.sh BUILD_DIR [CONNECTIONS]
set -euo pipefail

build=${1:?usage: store_scale.sh BUILD_DIR [CONNECTIONS]}
count=${2:-10000}
qorvel=$(realpath "$build/host/qorvel")
[[ -x $qorvel ]] || { echo "no $qorvel: build the host first" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed" >&2; exit 2; }

work=$(mktemp -d)
# KEEP=1 leaves the stores and files for a profiler, and says where.
if [[ ${KEEP:-} == 1 ]]; then
    trap 'echo "files kept in $work" >&2' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
export QORVEL_WBT_KEYBOARD_TYPE=4 QORVEL_UI=

new_connection() { # NAME: the events of a new connection from the first page to Finish
    printf 'type %s\nkey Enter\nkey Enter\ntype host.example\nkey Enter\nkey Enter\n' "$1"
}

runs=${RUNS:-7}
few=$(((runs + 2) / 3))
export LC_ALL=C # the clock's decimal point

# Copies a settled store (no -wal or -shm beside it) over another, on the disk
# before the run, which would otherwise wait for the copy at its first sync.
copy_store() { # FROM TO
    rm -f "$2" "$2-wal" "$2-shm"
    cp "$1" "$2"
    sync "$2"
}

# The CPU time of this shell's finished children so far, in milliseconds, from
# the shell's times builtin (to the millisecond) written to FILE: times in a
# command substitution would count the substitution's children only.
children_cpu() { # FILE
    awk 'NR == 2 { s = 0
                   for (i = 1; i <= 2; ++i) { split($i, p, "m"); s += p[1] * 60 + p[2] }
                   printf "%.3f", s * 1000 }' "$1"
}

ratio_free_difference() { # A B: B - A
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'
}

# Runs qorvel N times under /usr/bin/time -v, each after the command PREPARE
# (untimed; ":" for nothing); prints "median-ms median-cpu-ms peak-MiB".
measure_runs() { # N PREPARE STORE ARGS...
    local n=$1 prepare=$2 store=$3
    shift 3
    local i start end
    : > "$work/runs"
    for ((i = 0; i < n; ++i)); do
        eval "$prepare"
        times > "$work/cpu0"
        start=$EPOCHREALTIME
        /usr/bin/time -v -o "$work/time" "$qorvel" --registry "$store" "$@" > "$work/out" \
            2> "$work/err" || { echo "qorvel $* failed:" >&2; cat "$work/err" >&2; exit 1; }
        end=$EPOCHREALTIME
        times > "$work/cpu1"
        awk -v ms="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) * 1000 }')" \
            -v cpu="$(ratio_free_difference "$(children_cpu "$work/cpu0")" "$(children_cpu "$work/cpu1")")" \
            '/Maximum resident set size/ { print ms, cpu, $NF }' "$work/time" >> "$work/runs"
    done
    awk '{ ms[NR] = $1; cpu[NR] = $2; if ($3 > kb) kb = $3 }
         function median(a, n,    i, j, t) {
             for (i = 2; i <= n; ++i)
                 for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
             return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
         END { printf "%.1f %.1f %.1f", median(ms, NR), median(cpu, NR), kb / 1024 }' "$work/runs"
}
measure() { # STORE ARGS...: a command that leaves its store as it was
    measure_runs "$runs" : "$@"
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

# An import into a store that does not exist yet; one that writes into a copy
# of the settled store PATTERN.sqlite, which stays as it was.
fresh() { # N STORE ARGS...
    local n=$1 store=$2
    shift 2
    measure_runs "$n" "rm -f '$store' '$store-wal' '$store-shm'" "$store" "$@"
}
on_copy() { # PATTERN ARGS...
    local pattern=$1
    shift
    measure_runs "$runs" "copy_store '$work/$pattern.sqlite' '$work/copy.sqlite'" \
        "$work/copy.sqlite" "$@"
}
row() { # WHAT SMALL BIG: each "ms cpu-ms MiB"; then the ratios of the wall and CPU times
    local what=$1 small=($2) big=($3)
    printf '%-34s %8s ms %7s cpu %5s MiB  %8s ms %7s cpu %5s MiB  x %s / %s\n' "$what" \
        "${small[0]}" "${small[1]}" "${small[2]}" "${big[0]}" "${big[1]}" "${big[2]}" \
        "$(ratio "${small[0]}" "${big[0]}")" "$(ratio "${small[1]}" "${big[1]}")"
}
ratio() { # SMALL BIG
    awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "%.1f", b / a; else printf "-" }'
}

echo "$count connections of $values values each ($(du -h "$work/many.reg" | cut -f1) .reg file)"
echo "median of $runs runs ($few for the large ones); load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %32s  %32s  %s\n' "" "one connection" "$count connections" "wall / cpu"
row "import" "$(fresh "$runs" "$work/one.sqlite" import "$work/one.reg")" \
    "$(fresh "$few" "$work/many.sqlite" import "$work/many.reg")"
for store in one many; do
    sqlite3 "$work/$store.sqlite" "PRAGMA wal_checkpoint(TRUNCATE)" > /dev/null 2>&1 || true
done
one_size=$(stat -c %s "$work/one.sqlite")
many_size=$(stat -c %s "$work/many.sqlite")
printf '%-34s %28d B  %28d B  (%d B a connection)\n' "store size" "$one_size" "$many_size" \
    $((many_size / count))
row "list" "$(measure "$work/one.sqlite" list)" "$(measure "$work/many.sqlite" list)"
row "export of the whole store" "$(measure "$work/one.sqlite" export -o "$work/e1.reg")" \
    "$(measure_runs "$few" : "$work/many.sqlite" export -o "$work/e2.reg")"
row "show of one" "$(measure "$work/one.sqlite" show C00000)" \
    "$(measure "$work/many.sqlite" show C00000)"
new_connection New > "$work/new.events"
export QORVEL_UI=script:$work/new.events
row "a new connection, open to Finish" "$(on_copy one new)" "$(on_copy many new)"
# The store's first write after it was settled also starts its log: the
# Finish counted is a later one.
for store in one many; do
    "$qorvel" --registry "$work/$store.sqlite" new > /dev/null
done
new_connection Newer > "$work/newer.events"
export QORVEL_UI=script:$work/newer.events
printf '%-34s %30s  %30s\n' "fdatasync calls in one Finish" "$(syncs "$work/one.sqlite" new)" \
    "$(syncs "$work/many.sqlite" new)"
export QORVEL_UI=
row "delete of one" "$(on_copy one delete C00000)" "$(on_copy many delete C00000)"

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
printf '%-34s %32s  %32s\n' "" "a tenth" "the whole"
row "import of keys 512 levels deep" "$(fresh "$runs" "$work/d1.sqlite" import "$work/deep1.reg")" \
    "$(fresh "$few" "$work/d2.sqlite" import "$work/deep2.reg")"
row "import of 100,000 values in a key" "$(fresh "$runs" "$work/w1.sqlite" import "$work/wide1.reg")" \
    "$(fresh "$few" "$work/w2.sqlite" import "$work/wide2.reg")"
