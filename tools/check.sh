#!/usr/bin/env bash
# `make check`: the behaviour and Qt-layer suites built and run under AddressSanitizer with
# UndefinedBehaviorSanitizer and under ThreadSanitizer, the fuzz targets for a bounded time, the
# Debian package installed on this machine, its program's hardening checked and the program started
# (needs root), then the release built twice in two folders and compared byte for byte. Stops at
# the first failure and prints how long each step took.
# Usage: tools/check.sh <build folder of `make package`> (FUZZ_SECONDS, UNIT_REPEAT, JOBS may be set)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-30}
unit_repeat=${UNIT_REPEAT:-5}
suppressions=$PWD/tools/sanitizers

times=()
step() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@"
    times+=("$(printf '%-28s %5d s' "$name" $((SECONDS - start)))")
}
summary() {
    echo "== make check, time per step"
    printf '%s\n' "${times[@]}"
}
trap summary EXIT

configure_sanitized() {
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DVELORIN_SANITIZE=$2" >/dev/null
    cmake --build "$1" --target check_suites -j "$jobs"
}

run_suites() {
    "$1/tests/unit_tests" --gtest_brief=1
    "$1/tests/read_fault_tests" --gtest_brief=1
    ctest --test-dir "$1/tests/qt" --output-on-failure -j "$jobs"
}

export ASAN_OPTIONS="detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A report makes the program end with 66 when it would have ended with 0. Qt, glib and the font
# libraries are not built for ThreadSanitizer: their locks are invisible to it, so what their own
# threads allocate and free looks racy. Accesses they make through it are left out; every access of
# our own code, also one made on the UI thread inside Qt's event dispatch, is still checked.
export TSAN_OPTIONS="suppressions=$suppressions/tsan.supp:second_deadlock_stack=1:ignore_noninstrumented_modules=1"

# Workers outlive the call that starts them: run in another order, a test must still see nothing
# of the one before.
step "Unit suite shuffled x$unit_repeat" \
    "$build/tests/unit_tests" --gtest_brief=1 --gtest_shuffle --gtest_repeat="$unit_repeat"
step "ASan+UBSan build" configure_sanitized "$build-asan" "address;undefined"
step "ASan+UBSan suites" run_suites "$build-asan"
step "TSan build" configure_sanitized "$build-tsan" "thread"
step "TSan suites" run_suites "$build-tsan"

fuzz() {
    local folder=$build-fuzz
    cmake -S fuzz -B "$folder" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    cmake --build "$folder" -j "$jobs"
    for target in fuzz_text_conversion fuzz_report; do
        # New inputs go to the first folder and are kept for the next run; the seeds stay as they are.
        mkdir -p "$folder/corpus/$target" "$folder/findings"
        "$folder/$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
            -artifact_prefix="$folder/findings/$target-" "$folder/corpus/$target" "fuzz/seeds/$target" \
            2>"$folder/$target.log" || { tail -n 40 "$folder/$target.log" >&2; return 1; }
        grep -E "^stat::number_of_executed_units|^Done" "$folder/$target.log" | sed "s/^/$target: /"
    done
}
step "Fuzz (${fuzz_seconds} s per target)" fuzz

step "Package install test" tests/package/test-package.sh "$(ls -t "$build"/velorin-hash_*.deb | head -n1)"
step "Release built twice, compared" env JOBS="$jobs" tools/check-reproducible.sh
