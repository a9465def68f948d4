#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in the
# address-sanitizer tree build-asan/ (configured as scripts/test-sanitizers.sh does, so the
# library built for the unit tests is reused), writes their seed corpora with the project's own
# code and runs each target for a bounded time. The corpora grow in build-asan/fuzz-corpus/ from
# run to run; a crashing input is left in build-asan/fuzz-findings/<target>/ and fails the run.
# Before the runs, a target in which a function of ours lacks the fuzzer's coverage (but for those
# fuzz/coverage-ignorelist.txt names) fails it too (scripts/check-fuzz-coverage.py).
#
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
#
# Targets: state_blob, patch_file, sample_file, state_tree, pack_install (all by default).
# FUZZ_PARALLEL=N runs N targets at a time (default: one per core); FUZZ_FLAGS adds libFuzzer
# flags (e.g. "-fork=1 -ignore_crashes=1" for a
# long run that goes on past a crash and collects every one); FUZZ_SEED fixes libFuzzer's random
# seed, so that a run on a fresh corpus can be repeated input for input.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(state_blob patch_file sample_file state_tree pack_install)
parallel="${FUZZ_PARALLEL:-$(nproc)}"

export CCACHE_BASEDIR="$root"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBRIMVALE_BUILD_TESTS=ON -DBRIMVALE_WERROR=ON -DBRIMVALE_SANITIZE=address -DBRIMVALE_FUZZ=ON >/dev/null
cmake --build "$build" --target brimvale_fuzz_targets --parallel "$(nproc)"
for target in "${targets[@]}"; do
    [ -x "$build/fuzz/fuzz_$target" ] || { echo "no fuzz target '$target'"; exit 2; }
done

# Every function of ours in the targets carries the fuzzer's coverage, but for the kick's render
# and the voices that fuzz/coverage-ignorelist.txt names: a reader without it would be fuzzed blind.
python3 "$root/scripts/check-fuzz-coverage.py" "$root/fuzz/coverage-ignorelist.txt" \
    "${targets[@]/#/$build/fuzz/fuzz_}"

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/fuzz/brimvale_fuzz_seeds" "$seeds"

# Leaks are the unit tests' business (they run under LeakSanitizer): checking after every input
# would cost a full heap scan each time, as the state keeps caches that grow with what it saw.
export ASAN_OPTIONS="detect_leaks=0:quarantine_size_mb=64"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/sanitizers/ubsan.supp"

run_target() {
    local target="$1"
    local corpus="$build/fuzz-corpus/$target" findings="$build/fuzz-findings/$target"
    local log="$build/fuzz-logs/$target.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    local before
    before="$(find "$findings" -type f | wc -l)"
    local status=0
    # shellcheck disable=SC2086 # FUZZ_FLAGS is a list of flags
    # The length cap lets inputs grow to the hostile seeds' size (deep nesting, long names) and
    # beyond; the time limit turns an input that makes a reader hang into a finding (a text of a
    # few MiB takes some seconds under the sanitizers, which is no finding). libFuzzer would also
    # write every input slower than 10 s into the findings, so slow inputs are reported only at
    # the time limit: on a loaded machine a big tree's load passes 10 s without hanging.
    local timeout="${FUZZ_TIMEOUT:-60}"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=3072 -print_final_stats=1 \
        -max_len="${FUZZ_MAX_LEN:-2097152}" -timeout="$timeout" -report_slow_units="$timeout" \
        -artifact_prefix="$findings/" -seed="${FUZZ_SEED:-0}" ${FUZZ_FLAGS:-} "$corpus" "$seeds/$target" \
        >"$log" 2>&1 || status=$?
    # In fork mode the run goes on past a crash and exits 0; its findings tell.
    local found=$(( $(find "$findings" -type f | wc -l) - before ))
    local runs
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    [ -n "$runs" ] || runs="$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -n 1)"
    if [ "$status" -eq 0 ] && [ "$found" -eq 0 ]; then
        echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no crash"
        return 0
    fi
    echo "fuzz $target: FAILED after ${runs:-?} inputs, $found new finding(s) in $findings/; see $log"
    grep -E "ERROR|runtime error|SUMMARY" "$log" | sort | uniq -c | head -5
    return 1
}

failed=0
running=0
for target in "${targets[@]}"; do
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
