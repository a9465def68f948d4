#!/usr/bin/env bash
# Builds everything the tests need and runs them under a virtual display. The
# tests point HOME and the XDG folders at temporary folders of their own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tests"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_TESTS=ON
cmake --build "$build" --parallel "$jobs"

cd "$build"
xvfb-run -a ctest --output-on-failure --parallel "$jobs"
