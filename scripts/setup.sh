#!/usr/bin/env bash
# Sets a fresh Debian machine up for Brimvale: packages, a Release build, the
# bundle installed where Linux hosts look for VST3 plug-ins (~/.vst3) and the
# factory content (patches, samples and the manuals) in the all-users data folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"

"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_TESTS=OFF
cmake --build "$build" --target Brimvale_VST3 factory_patches manual

bundle="$build/Brimvale_artefacts/Release/VST3/Brimvale.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Brimvale.vst3"
cp -r "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Brimvale.vst3"

# The build's factory folder mirrors the all-users data folder: copying it over
# renews the factory files and leaves the user's packs and everything else there.
common="${XDG_DATA_HOME:-$HOME/.local/share}/Velmora/Brimvale"
mkdir -p "$common"
cp -r "$build/factory/." "$common/"
echo "Installed the factory patches, samples and manuals into $common"
