#!/usr/bin/env bash
# Builds everything the tests need and runs them under a virtual display. The
# tests point HOME and the XDG folders at temporary folders of their own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tests"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"
# The C++ files follow the repository's .clang-format: a difference fails the run before anything builds.
"$root/scripts/check-format.sh"
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRIMVALE_BUILD_TESTS=ON -DBRIMVALE_WERROR=ON
cmake --build "$build" --parallel "$jobs"

# While these tests run, the address-sanitizer tree builds in the background at the lowest CPU
# priority, on the CPU time they leave idle (see scripts/test-sanitizers.sh, whose own build
# step then finds it done or finishes it). Its session of its own lets a failing run end it whole.
setsid chrt --idle 0 "$root/scripts/test-sanitizers.sh" --build-only address >"$build/asan-build.log" 2>&1 &
asan_build=$!
trap 'kill -- -"$asan_build" 2>/dev/null || true' EXIT

# One host test also saves a picture of the editor with the INIT patch (the README's).
(cd "$build" && BRIMVALE_EDITOR_SCREENSHOT="$build/editor.png" xvfb-run -a ctest --output-on-failure --parallel "$jobs")
wait "$asan_build" || true

# The unit tests again under AddressSanitizer + UndefinedBehaviorSanitizer and under
# ThreadSanitizer (clang, with the extra warnings clang gives as errors), then clang-tidy over
# our sources with the address-sanitizer tree's compile commands (its batches read JUCE's headers
# once for several sources), then every fuzz target for a
# minute (FUZZ_SECONDS to change it), with a fixed seed so that a failure can be repeated.
"$root/scripts/test-sanitizers.sh"
"$root/scripts/clang-tidy.sh" "$root/build-asan"
FUZZ_SEED="${FUZZ_SEED:-1}" "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"
