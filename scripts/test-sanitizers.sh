#!/usr/bin/env bash
# Builds the library and the unit tests twice more with clang, once with AddressSanitizer +
# UndefinedBehaviorSanitizer (build-asan/) and once with ThreadSanitizer (build-tsan/), and
# runs every unit test in each. The address build carries libFuzzer's coverage as well, so
# that scripts/fuzz.sh links its targets in the same tree instead of compiling everything a
# fourth time. Any report fails the run: the sanitizers stop at the first
# one, leaks included. The suppression files in tests/sanitizers/ list findings in third-party
# code only, each with its reason.
#
#   scripts/test-sanitizers.sh [address|thread ...]   (both by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(address thread)

export CCACHE_BASEDIR="$root"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp"

for kind in "${kinds[@]}"; do
    case "$kind" in
        address) build="$root/build-asan"; extra=(-DBRIMVALE_FUZZ=ON); targets=(brimvale_unit_tests brimvale_fuzz_targets) ;;
        thread) build="$root/build-tsan"; extra=(); targets=(brimvale_unit_tests) ;;
        *) echo "unknown sanitizer '$kind' (address or thread)"; exit 2 ;;
    esac
    echo "== $kind sanitizer build in $build"
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBRIMVALE_BUILD_TESTS=ON -DBRIMVALE_WERROR=ON -DBRIMVALE_SANITIZE="$kind" "${extra[@]}" >/dev/null
    # The unit-test runners only: the bundle and the host test load code the way a host does,
    # which an instrumented build cannot. The address tree builds the fuzz targets in the same
    # run, whose few sources and links fill the cores that the runners' last links leave idle;
    # scripts/fuzz.sh then finds them built.
    cmake --build "$build" --target "${targets[@]}" --parallel "$jobs"
    (cd "$build" && xvfb-run -a ctest -L unit --output-on-failure --parallel "$jobs")
done
