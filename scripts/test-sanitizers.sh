#!/usr/bin/env bash
# Builds the library and the unit tests twice more with clang, once with AddressSanitizer +
# UndefinedBehaviorSanitizer (build-asan/) and once with ThreadSanitizer (build-tsan/, every
# source compiled on its own rather than in its target's batch), and runs every unit test in each. The address build carries libFuzzer's coverage as well, so
# that scripts/fuzz.sh links its targets in the same tree instead of compiling everything a
# fourth time. Any report fails the run: the sanitizers stop at the first
# one, leaks included. The suppression files in tests/sanitizers/ list findings in third-party
# code only, each with its reason.
#
#   scripts/test-sanitizers.sh [--build-only] [address|thread ...]   (both by default)
#
# While one tree's tests run, the next tree builds in the background at the lowest CPU priority:
# it takes only the CPU time the tests leave idle (waits for timers, the X server, the disk), so
# the tests keep the cores whenever they want them. The build in front of the next tests then
# finds it done, or finishes it and reports its errors.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
build_only=0
if [ "${1:-}" = "--build-only" ]; then
    build_only=1
    shift
fi
kinds=("$@")
[ ${#kinds[@]} -eq 0 ] && kinds=(address thread)
for kind in "${kinds[@]}"; do
    case "$kind" in
        address | thread) ;;
        *) echo "unknown sanitizer '$kind' (address or thread)"; exit 2 ;;
    esac
done

export CCACHE_BASEDIR="$root"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp"

tree() {
    if [ "$1" = address ]; then echo "$root/build-asan"; else echo "$root/build-tsan"; fi
}

build_tree() {
    local kind="$1" build extra targets
    build="$(tree "$kind")"
    # The thread tree compiles every source on its own, not in its target's batch, so that a
    # source that compiles only thanks to an earlier source's includes fails the run here.
    if [ "$kind" = address ]; then
        extra=(-DBRIMVALE_FUZZ=ON)
        targets=(brimvale_unit_tests brimvale_fuzz_targets)
    else
        extra=(-DBRIMVALE_BATCHES=OFF)
        targets=(brimvale_unit_tests)
    fi
    echo "== $kind sanitizer build in $build"
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBRIMVALE_BUILD_TESTS=ON -DBRIMVALE_WERROR=ON -DBRIMVALE_SANITIZE="$kind" "${extra[@]}" >/dev/null
    # The unit-test runners only: the bundle and the host test load code the way a host does,
    # which an instrumented build cannot. The address tree builds the fuzz targets in the same
    # run; scripts/fuzz.sh then finds them built.
    cmake --build "$build" --target "${targets[@]}" --parallel "$jobs"
}

if [ "$build_only" -eq 1 ]; then
    for kind in "${kinds[@]}"; do
        build_tree "$kind"
    done
    exit 0
fi

# The background build runs in a session of its own, so that a failing run ends it whole.
background=""
trap '[ -z "$background" ] || kill -- -"$background" 2>/dev/null || true' EXIT

build_tree "${kinds[0]}"
for i in "${!kinds[@]}"; do
    kind="${kinds[$i]}"
    next="${kinds[$((i + 1))]:-}"
    # The real-time suites run before the next tree starts building: their audio and message
    # threads wait on each other by design, and at every wait an idle-priority compile takes the
    # core and its caches, which stretched them from half a minute to five on two cores.
    (cd "$(tree "$kind")" && xvfb-run -a ctest -L real_time --output-on-failure --parallel "$jobs")
    if [ -n "$next" ]; then
        setsid chrt --idle 0 "$root/scripts/test-sanitizers.sh" --build-only "$next" \
            >"$(tree "$kind")/next-tree-build.log" 2>&1 &
        background=$!
    fi
    (cd "$(tree "$kind")" && xvfb-run -a ctest -L unit -LE real_time --output-on-failure --parallel "$jobs")
    if [ -n "$next" ]; then
        wait "$background" || true
        background=""
        build_tree "$next"
    fi
done
