#!/usr/bin/env bash
# The PostgreSQL store beside the SQLite one, in one run: saves per second with
# 1 and with 32 clients saving at once (each save one wizard call of the
# stand-in wizard, through the host's callbacks), and list of N connections.
# Starts a throwaway cluster of its own (scripts/pg-cluster.sh) and removes it.
#
#   bench/store_backends.sh BUILD_DIR [CONNECTIONS] [SAVES]
set -euo pipefail

build=${1:?usage: store_backends.sh BUILD_DIR [CONNECTIONS] [SAVES]}
count=${2:-10000}
saves=${3:-320}
root=$(cd "$(dirname "$0")/.." && pwd)
qorvel=$(realpath "$build/host/qorvel")
fake=$(realpath "$build/host/qorvel_fake_wizard")
for program in "$qorvel" "$fake"; do
    [[ -x $program ]] || { echo "no $program: build the host and the tests first" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed" >&2; exit 2; }

work=$(mktemp -d)
cluster=$(mktemp -u /tmp/qorvel-bench-pg.XXXXXX)
trap 'bash "$root/scripts/pg-cluster.sh" stop "$cluster"; rm -rf "$work"' EXIT
bash "$root/scripts/pg-cluster.sh" start "$cluster" > /dev/null
export QORVEL_WBT_KEYBOARD_TYPE=4 QORVEL_UI= HOME=$work QORVEL_BUSY_TIMEOUT_MS=120000

new_store() { # KIND: a new empty store's name
    if [[ $1 == sqlite ]]; then
        mktemp -u "$work/store.XXXXXX.sqlite"
        return
    fi
    local database
    database=bench_$(basename "$(mktemp -u "$work/XXXXXXXX")" | tr 'A-Z' 'a-z')
    psql -X -q "postgresql:///postgres?host=$cluster&user=qorvel_admin" \
        -c "CREATE DATABASE $database" > /dev/null
    local uri="postgresql:///$database?host=$cluster&user=qorvel_admin"
    "$qorvel" --registry "$uri" store init > /dev/null
    echo "$uri"
}

# Saves per second: CLIENTS processes, each saving SAVES/CLIENTS connections one
# call after another.
saves_per_second() { # KIND CLIENTS
    local store each start end
    store=$(new_store "$1")
    each=$((saves / $2))
    start=$(date +%s.%N)
    for ((c = 0; c < $2; ++c)); do
        (for ((i = 0; i < each; ++i)); do
            "$fake" --registry "$store" "/e\"S$c.$i\"" > /dev/null 2>> "$work/errors" || exit 1
        done) &
    done
    wait
    end=$(date +%s.%N)
    awk -v n=$((each * $2)) -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", n / (e - s) }'
}

# Wall time and peak memory of one qorvel command: "seconds MiB".
measure() {
    /usr/bin/time -v -o "$work/time" "$qorvel" "$@" > /dev/null 2> "$work/err" ||
        { echo "qorvel $* failed:" >&2; cat "$work/err" >&2; exit 1; }
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0
                                           for (i = 1; i <= n; ++i) s = s * 60 + t[i] }
                /Maximum resident set size/ { kb = $2 }
                END { printf "%.3f s %.1f MiB", s, kb / 1024 }' "$work/time"
}

# N connections as the stand-in wizard saves them, from one pattern.
pattern=$(new_store sqlite)
"$fake" --registry "$pattern" '/e"Pattern"' > /dev/null
"$qorvel" --registry "$pattern" export Pattern --utf8 -o "$work/pattern.reg"
awk -v n="$count" 'NR == 1 { print; next }
                   { body = body $0 "\n" }
                   END { for (i = 0; i < n; ++i) {
                             name = sprintf("C%05d", i); text = body
                             gsub(/Pattern/, name, text)
                             sub(/"Local Port"="[0-9]*"/, "\"Local Port\"=\"" 35600 + i "\"", text)
                             printf "%s", text } }' "$work/pattern.reg" > "$work/many.reg"

printf '%-38s %22s %22s\n' "" "SQLite" "PostgreSQL"
printf '%-38s %22s %22s\n' "saves per second, 1 client" \
    "$(saves_per_second sqlite 1)" "$(saves_per_second postgres 1)"
printf '%-38s %22s %22s\n' "saves per second, 32 clients at once" \
    "$(saves_per_second sqlite 32)" "$(saves_per_second postgres 32)"
sqlite_store=$(new_store sqlite)
postgres_store=$(new_store postgres)
printf '%-38s %22s %22s\n' "import of $count connections" \
    "$(measure --registry "$sqlite_store" import "$work/many.reg")" \
    "$(measure --registry "$postgres_store" import "$work/many.reg")"
printf '%-38s %22s %22s\n' "list of $count connections" \
    "$(measure --registry "$sqlite_store" list)" "$(measure --registry "$postgres_store" list)"
if [[ -s $work/errors ]]; then
    echo "some saves failed:" >&2
    head -n 5 "$work/errors" >&2
    exit 1
fi
