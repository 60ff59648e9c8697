#!/usr/bin/env bash
# Sets up everything on a fresh machine, builds qorvel (and only what it
# needs), and runs the connection manager on the default store. Arguments go to
# qorvel (for example: new, or edit Main).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" >&2
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$root/build/release" -j "$(nproc)" --target qorvel >&2
# The bash completion of qorvel's commands and connection names, where
# bash-completion looks for a user's own.
completions="${XDG_DATA_HOME:-$HOME/.local/share}/bash-completion/completions"
if mkdir -p "$completions" 2>/dev/null; then
    cp "$root/host/qorvel.bash" "$completions/qorvel" 2>/dev/null || true
fi
exec "$root/build/release/host/qorvel" "$@"
