#!/usr/bin/env bash
# The store at scale: 10,000 TN5250 display connections (each as the wizard
# stores it, about 80 values) imported from one .reg file, then list, export,
# show, delete and a new connection through the wizard, each beside the same
# command on a store of one connection. Also two shapes that must stay linear:
# keys 512 levels deep and 100,000 values in one key. Each command runs several
# times (RUNS, 7 unless set; a third of that for the big side of the large ones,
# the import and export of the whole store and the imports of the two shapes;
# NEW_RUNS, 21 unless set, for both sides of a new connection, whose ratio is
# held to at most 2), each time on the same state of its store, under
# /usr/bin/time -v. The two sides of a row take turns, one run of the small side
# and then one of the big side, each after its own preparation, so that a load
# on the machine that comes and goes falls on both alike; where one side runs
# fewer times, its runs are spread evenly among the turns of the other, centred
# (3 of 7: in the 2nd, 4th and 6th), so that on average they run at the same
# time as the other's. The figures are the median wall time and the median CPU
# time (user and system, which a busy machine disturbs less) of qorvel itself
# in milliseconds, and the largest peak memory; where both sides run as often,
# also the median of the ratios of the two runs of each turn, which a load that
# comes and goes between turns moves less than the ratio of the medians. The
# times are the ones /usr/bin/time takes of qorvel, which it prints only to the
# hundredth of a second: bench/child_rusage.c, loaded into it, writes them to
# the microsecond, the wall time from its fork of qorvel to the return of its
# wait and the CPU time from the rusage of qorvel's process. So
# /usr/bin/time's own start, report and exit are not in them; what is, is the
# cost of being started by its fork (the copy of /usr/bin/time that the exec
# replaces, and a processor the child often starts cold on), some tenths of a
# millisecond that grow with the program started. That is measured the same
# way before the table, on qorvel --version, which does nothing but start: its
# median times under /usr/bin/time -v less those of it run alone (spawned by
# Python, without a fork's copy), and taken off every figure. Counted so, the
# CPU time is that of perf stat's task-clock of qorvel alone, to the noise of
# the machine. fdatasync calls come from strace when it is installed.
#
#   bench/store_scale.sh BUILD_DIR [CONNECTIONS]
set -euo pipefail

build=${1:?usage: store_scale.sh BUILD_DIR [CONNECTIONS]}
count=${2:-10000}
qorvel=$(realpath "$build/host/qorvel")
[[ -x $qorvel ]] || { echo "no $qorvel: build the host first" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed" >&2; exit 2; }
command -v cc > /dev/null || { echo "a C compiler (cc) is needed" >&2; exit 2; }

work=$(mktemp -d)
# KEEP=1 leaves the stores and files for a profiler, and says where.
if [[ ${KEEP:-} == 1 ]]; then
    trap 'echo "files kept in $work" >&2' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
export QORVEL_WBT_KEYBOARD_TYPE=4 QORVEL_UI=
cc -O2 -shared -fPIC -o "$work/child_rusage.so" "$(dirname "$0")/child_rusage.c" -ldl

# The cost of being started by /usr/bin/time: "wall-us cpu-us", never below 0.
launch_cost() {
    python3 - "$work" "$qorvel" <<'EOF'
import os, statistics, sys, time
work = sys.argv[1]
noop = [sys.argv[2], "--version"]
times = os.path.join(work, "times")
wrapped = dict(os.environ, LD_PRELOAD=os.path.join(work, "child_rusage.so"),
               CHILD_RUSAGE_FILE=times)
quiet = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)]

def run(argv, env):
    start = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=quiet)
    _, status, usage = os.wait4(pid, 0)
    if status:
        sys.exit(f"{argv[0]} failed")
    return (time.perf_counter_ns() - start) / 1000, (usage.ru_utime + usage.ru_stime) * 1e6

alone, under_time = [], []
for _ in range(61):
    open(times, "w").close()
    run(["/usr/bin/time", "-v", "-o", os.path.join(work, "time")] + noop, wrapped)
    under_time.append([int(field) for field in open(times).read().split()])
    alone.append(run(noop, os.environ))
median = lambda runs, i: statistics.median(run[i] for run in runs)
print(*(max(0, round(median(under_time, i) - median(alone, i))) for i in (0, 1)))
EOF
}
read -r launch_wall launch_cpu <<< "$(launch_cost)"

new_connection() { # NAME: the events of a new connection from the first page to Finish
    printf 'type %s\nkey Enter\nkey Enter\ntype host.example\nkey Enter\nkey Enter\n' "$1"
}

runs=${RUNS:-7}
few=$(((runs + 2) / 3))
new_runs=${NEW_RUNS:-21}
export LC_ALL=C # the clock's decimal point

# Copies a settled store (no -wal or -shm beside it) over another, on the disk
# before the run, which would otherwise wait for the copy at its first sync.
copy_store() { # FROM TO
    rm -f "$2" "$2-wal" "$2-shm"
    cp "$1" "$2"
    sync "$2"
}

# One run of qorvel under /usr/bin/time -v, appended to RUNS as
# "wall-us cpu-us peak-KiB".
run_once() { # RUNS STORE ARGS...
    local runs_file=$1 store=$2
    shift 2
    : > "$work/times"
    LD_PRELOAD=$work/child_rusage.so CHILD_RUSAGE_FILE=$work/times \
        /usr/bin/time -v -o "$work/time" "$qorvel" --registry "$store" "$@" > "$work/out" \
        2> "$work/err" || { echo "qorvel $* failed:" >&2; cat "$work/err" >&2; exit 1; }
    [[ -s $work/times ]] || { echo "no times from /usr/bin/time's fork and wait" >&2; exit 1; }
    awk -v times="$(cat "$work/times")" \
        '/Maximum resident set size/ { print times, $NF }' "$work/time" >> "$runs_file"
}
# "median-ms median-cpu-ms peak-MiB" of the runs in RUNS, the times less the
# cost of being started by /usr/bin/time.
medians() { # RUNS
    awk -v start_us="$launch_wall" -v start_cpu_us="$launch_cpu" \
        '{ ms[NR] = ($1 - start_us) / 1000; cpu[NR] = ($2 - start_cpu_us) / 1000; if ($3 > kb) kb = $3 }
         function median(a, n,    i, j, t) {
             for (i = 2; i <= n; ++i)
                 for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
             return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
         END { printf "%.2f %.2f %.1f", median(ms, NR), median(cpu, NR), kb / 1024 }' "$1"
}

# One run of a side of a row, on the store SIDE.sqlite, after its preparation:
# "fresh" removes the store first (an import into a store that does not exist
# yet), "copy" writes into a copy of the settled store, which stays as it was,
# and "same" is for a command that leaves its store as it was. An @ in ARGS
# stands for SIDE.
side_run() { # HOW SIDE ARGS...
    local how=$1 side=$2
    shift 2
    local store=$work/$side.sqlite
    case $how in
        fresh) rm -f "$store" "$store-wal" "$store-shm" ;;
        copy)
            copy_store "$store" "$work/copy.sqlite"
            store=$work/copy.sqlite
            ;;
        same) ;;
        *) echo "side_run: no preparation $how" >&2; exit 1 ;;
    esac
    run_once "$work/runs.$side" "$store" "${@//@/$side}"
}
# Whether a side of N runs in TURNS turns has one in turn TURN: counting both
# from 0, its k-th run is in the turn where (k + 1/2) * TURNS / N falls, so that
# the runs done by the end of turn t are (t + 1) * N / TURNS rounded half down.
runs_in_turn() { # N TURN TURNS
    local n=$1 turn=$2 turns=$3
    (((2 * n * (turn + 1) + turns - 1) / (2 * turns) > (2 * n * turn + turns - 1) / (2 * turns)))
}
# A row of the table: the command run SMALL_N times on the store SMALL and
# BIG_N times on BIG, the two sides by turns.
compare() { # WHAT SMALL_N BIG_N HOW SMALL BIG ARGS...
    local what=$1 small_n=$2 big_n=$3 how=$4 small=$5 big=$6
    shift 6
    local turns=$((small_n > big_n ? small_n : big_n)) turn
    : > "$work/runs.$small"
    : > "$work/runs.$big"
    for ((turn = 0; turn < turns; ++turn)); do
        if runs_in_turn "$small_n" "$turn" "$turns"; then
            side_run "$how" "$small" "$@"
        fi
        if runs_in_turn "$big_n" "$turn" "$turns"; then
            side_run "$how" "$big" "$@"
        fi
    done
    row "$what" "$(medians "$work/runs.$small")" "$(medians "$work/runs.$big")" \
        "$( ((small_n == big_n)) && paired_ratios "$work/runs.$small" "$work/runs.$big")"
}
# The median of the ratios of the runs of one turn, wall and CPU: a load that
# comes and goes within the row moves each turn's two runs alike, where it can
# move the two medians apart.
paired_ratios() { # SMALL_RUNS BIG_RUNS
    paste -d' ' "$1" "$2" | awk -v w="$launch_wall" -v c="$launch_cpu" '
        function median(a, n,    i, j, t) {
            for (i = 2; i <= n; ++i)
                for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
            return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
        $1 > w && $2 > c { ++n; wall[n] = ($4 - w) / ($1 - w); cpu[n] = ($5 - c) / ($2 - c) }
        END { if (n > 0) printf "%.2f / %.2f", median(wall, n), median(cpu, n) }'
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

row() { # WHAT SMALL BIG [PAIRED]: each "ms cpu-ms MiB"; then the ratios of the wall and CPU
    # times, and where given the median of the ratios of each turn's runs
    local what=$1 small=($2) big=($3) paired=${4:-}
    printf '%-34s %8s ms %7s cpu %5s MiB  %8s ms %7s cpu %5s MiB  x %s / %s%s\n' "$what" \
        "${small[0]}" "${small[1]}" "${small[2]}" "${big[0]}" "${big[1]}" "${big[2]}" \
        "$(ratio "${small[0]}" "${big[0]}")" "$(ratio "${small[1]}" "${big[1]}")" \
        "${paired:+, by turns x $paired}"
}
ratio() { # SMALL BIG
    awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "%.2f", b / a; else printf "-" }'
}

echo "$count connections of $values values each ($(du -h "$work/many.reg" | cut -f1) .reg file)"
echo "median of $runs runs ($few for the large ones, $new_runs for a new connection), less $(awk -v w="$launch_wall" -v c="$launch_cpu" \
    'BEGIN { printf "%.2f ms %.2f cpu", w / 1000, c / 1000 }') for the start by /usr/bin/time;" \
    "load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %32s  %32s  %s\n' "" "one connection" "$count connections" "wall / cpu"
compare "import" "$runs" "$few" fresh one many import "$work/@.reg"
for store in one many; do
    sqlite3 "$work/$store.sqlite" "PRAGMA wal_checkpoint(TRUNCATE)" > /dev/null 2>&1 || true
done
one_size=$(stat -c %s "$work/one.sqlite")
many_size=$(stat -c %s "$work/many.sqlite")
printf '%-34s %28d B  %28d B  (%d B a connection)\n' "store size" "$one_size" "$many_size" \
    $((many_size / count))
compare "list" "$runs" "$runs" same one many list
compare "export of the whole store" "$runs" "$few" same one many export -o "$work/@-export.reg"
compare "show of one" "$runs" "$runs" same one many show C00000
new_connection New > "$work/new.events"
export QORVEL_UI=script:$work/new.events
compare "a new connection, open to Finish" "$new_runs" "$new_runs" copy one many new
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
compare "delete of one" "$runs" "$runs" copy one many delete C00000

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
compare "import of keys 512 levels deep" "$runs" "$few" fresh deep1 deep2 import "$work/@.reg"
compare "import of 100,000 values in a key" "$runs" "$few" fresh wide1 wide2 import "$work/@.reg"
