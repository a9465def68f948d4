#!/usr/bin/env bash
# Sets a fresh Debian machine up for Brimvale: packages, a Release build, the
# bundle installed where Linux hosts look for VST3 plug-ins (~/.vst3) and the
# factory patches in the all-users data folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"

"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_TESTS=OFF
cmake --build "$build" --target Brimvale_VST3 factory_patches

bundle="$build/Brimvale_artefacts/Release/VST3/Brimvale.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Brimvale.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Brimvale.vst3"

factory="${XDG_DATA_HOME:-$HOME/.local/share}/Velmora/Brimvale/Factory Patches"
mkdir -p "$factory"
cp "$build/factory/Factory Patches/"*.Brimvale "$factory/"
echo "Installed the factory patches into $factory"
