#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds, and runs every test:
# a plain build, a sanitizer build, and each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
fuzz_seconds=${QORVEL_FUZZ_SECONDS:-30}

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
    shopt -s nullglob
    for f in build/fuzz/fuzz/fuzz_*; do
        [[ -x $f ]] || continue
        name=$(basename "$f")
        corpus=build/fuzz/corpus/$name
        mkdir -p "$corpus"
        seeds=()
        [[ -d fuzz/corpus/${name#fuzz_} ]] && seeds=("fuzz/corpus/${name#fuzz_}")
        echo "-- $name"
        log=build/fuzz/$name.log
        if ! "$f" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
            "$corpus" "${seeds[@]}" >"$log" 2>&1; then
            tail -n 60 "$log"
            echo "$name found a fault"
            exit 1
        fi
        tail -n 2 "$log"
    done
fi
echo "all tests passed"
