#!/usr/bin/env bash
# Installs the Debian packages that building and testing Brimvale need. Runs
# apt only when something is missing, so repeated runs cost nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache git
    juce-modules-source
    libflac-dev libvorbis-dev libogg-dev libmpg123-dev libpng-dev libjpeg-dev zlib1g-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev libcurl4-openssl-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev
    libxrandr-dev libxrender-dev libgl1-mesa-dev
    libgl1-mesa-dri imagemagick
    groff xdg-utils
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev llvm-14 clang-format-14 clang-tidy-14 python3
    xvfb xauth openbox
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# The UI font comes from the npm registry; any npm will do (Node.js packages
# from elsewhere bring their own), so only a missing command installs Debian's.
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
