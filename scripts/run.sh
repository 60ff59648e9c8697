#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds, and runs the wizard on the
# default store. Arguments go to qorvel (for example: edit Main).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" >&2
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$root/build/release" -j "$(nproc)" >&2
exec "$root/build/release/host/qorvel" "$@"
