#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, play and test the game; does nothing when they
# are all present already.
set -euo pipefail

packages=(
    build-essential
    clang           # .ci/run builds with both compilers
    cmake
    ninja-build
    pkg-config
    libsdl2-dev
    libsdl2-mixer-dev
    libx11-dev
    libcairo2-dev
    libfreetype-dev
    nlohmann-json3-dev
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    python3         # the test that play.json matches the match drawings (scripts/art)
    xvfb
    xauth
    xdotool
    x11-utils
    fonts-dejavu-core
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if ((EUID != 0)); then
    sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
