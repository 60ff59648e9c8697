#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev lld lld-16 pkg-config libgtest-dev
          libgmock-dev libbenchmark-dev libsqlite3-dev nlohmann-json3-dev libncurses-dev tmux postgresql libpq-dev
          unicode-data)
# The graphical back end, its fonts, and the X server and tools of its end-to-end test.
packages+=(libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core xvfb xdotool x11-apps
           imagemagick)
# The emulators that qorvel start runs, which its tests run against a fixture host.
packages+=(c3270 s3270 pr3287)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO=sudo
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
