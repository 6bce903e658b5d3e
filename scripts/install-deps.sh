#!/usr/bin/env bash
# Installs the Debian packages the build, the game, the tests and the fuzz
# programs (clang with libFuzzer) need (only those that are missing).
set -euo pipefail

packages=(build-essential ccache cmake pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev zlib1g-dev
          libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth x11-utils imagemagick python3
          clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
