#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds, and runs every test:
# a plain build, a sanitizer build, and each fuzz target for a bounded time
# (all at once). For daily work, ctest -L quick runs the fast subset.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
fuzz_seconds=${QORVEL_FUZZ_SECONDS:-30}

# One throwaway PostgreSQL cluster for every test that needs a server, listening
# only on a Unix socket in its own folder; stopped and removed however the run
# ends. Tests that stop a server start one of their own.
pg_cluster=$(mktemp -u "${TMPDIR:-/tmp}/qorvel-test-pg.XXXXXX")
trap 'bash scripts/pg-cluster.sh stop "$pg_cluster"' EXIT
if bash scripts/pg-cluster.sh start "$pg_cluster" > /dev/null; then
    export QORVEL_TEST_PG_SOCKET=$pg_cluster
elif [[ -n ${CI:-} ]]; then
    echo "the PostgreSQL test cluster did not start" >&2
    exit 1
fi

echo "== plain build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVEL_WERROR=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQORVEL_WERROR=ON -DQORVEL_SANITIZE=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"

if ((fuzz_seconds > 0)); then
    echo "== fuzz targets, ${fuzz_seconds}s each"
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQORVEL_FUZZ=ON -DQORVEL_TESTS=OFF -DQORVEL_BENCH=OFF
    cmake --build build/fuzz -j "$jobs"
    # The targets run side by side, each for the same bounded time; a fault in
    # any of them fails the run once all have ended.
    shopt -s nullglob
    names=()
    pids=()
    for f in build/fuzz/fuzz/fuzz_*; do
        [[ -x $f ]] || continue
        name=$(basename "$f")
        corpus=build/fuzz/corpus/$name
        mkdir -p "$corpus"
        seeds=()
        [[ -d fuzz/corpus/${name#fuzz_} ]] && seeds=("fuzz/corpus/${name#fuzz_}")
        "$f" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
            "$corpus" "${seeds[@]}" >"build/fuzz/$name.log" 2>&1 &
        names+=("$name")
        pids+=("$!")
    done
    faults=0
    for i in "${!pids[@]}"; do
        name=${names[$i]}
        echo "-- $name"
        if wait "${pids[$i]}"; then
            tail -n 2 "build/fuzz/$name.log"
        else
            tail -n 60 "build/fuzz/$name.log"
            echo "$name found a fault"
            faults=1
        fi
    done
    ((faults == 0)) || exit 1
fi
echo "all tests passed"
