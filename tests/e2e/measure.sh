#!/usr/bin/env bash
# Prints the program's start-up figures under Xvfb: time from start to window shown, resident
# memory after start, and CPU time used over 10 s of waiting. Not a test: nothing is asserted.
#   E2E_SOURCE_DIR=. E2E_ARTIFACTS=/tmp bash tests/e2e/measure.sh build/velorin-hash
source "$(dirname "$0")/lib.sh"

e2e_start_display
program=$(realpath -- "$1")
started=$(date +%s%N)
(cd "$E2E_TMP" && exec "$program") >"$E2E_TMP/program.log" 2>&1 &
E2E_PID=$!
until [ -n "$(e2e_find_window "$E2E_PID" "$E2E_TITLE")" ]; do
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended: $(cat "$E2E_TMP/program.log")"
    sleep 0.005
done
shown=$(date +%s%N)
echo "start to window shown: $(((shown - started) / 1000000)) ms"
sleep 2
echo "resident memory after start: $(awk '/VmRSS/ {print $2, $3}' "/proc/$E2E_PID/status")"
ticks() { awk '{print $14 + $15}' "/proc/$E2E_PID/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
echo "CPU time over 10 s idle: $(((after - before) * 1000 / $(getconf CLK_TCK))) ms"
