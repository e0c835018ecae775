#!/usr/bin/env bash
# Prints the program's figures under Xvfb: time from start to window shown, resident memory after
# start, CPU time used over 10 s of waiting, and the most resident memory seen while a 1 GiB file
# dropped onto the window is digested, for each kind. Not a test: nothing is asserted.
#   E2E_SOURCE_DIR=. E2E_ARTIFACTS=/tmp E2E_DRAG_SOURCE=build/tests/e2e/e2e_drag_source \
#   E2E_WINDOW_PING=build/tests/e2e/e2e_window_ping bash tests/e2e/measure.sh build/velorin-hash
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

# Resident memory sampled every 5 ms while each kind digests a file too large to be held.
[ -x "${E2E_DRAG_SOURCE:-}" ] || exit 0
E2E_WINDOW=$(e2e_find_window "$E2E_PID" "$E2E_TITLE")
read -r E2E_ORIGIN_X E2E_ORIGIN_Y < <(e2e_client_origin "$E2E_WINDOW")
large=$E2E_TMP/large.bin
head -c 1G /dev/urandom >"$large"
for kind in md5 sha1 crc32 sha256; do
    case $kind in
    md5) option=Md5Option expected=$(md5sum "$large") ;;
    sha1) option=Sha1Option expected=$(sha1sum "$large") ;;
    sha256) option=Sha256Option expected=$(sha256sum "$large") ;;
    crc32) option=Crc32Option expected=$(python3 -c 'import sys, zlib
crc = 0
with open(sys.argv[1], "rb") as f:
    while block := f.read(1 << 20):
        crc = zlib.crc32(block, crc)
print("%08X" % crc)' "$large") ;;
    esac
    expected=${expected%% *}
    e2e_click "$option"
    (
        peak=0
        while rss=$(awk '/VmRSS/ {print $2}' "/proc/$E2E_PID/status" 2>/dev/null); do
            [ "$rss" -gt "$peak" ] && peak=$rss && echo "$peak" >"$E2E_TMP/peak"
            sleep 0.005
        done
    ) &
    sampler=$!
    E2E_PIDS+=("$sampler")
    e2e_drop_files "$large" >/dev/null
    e2e_expect_control "$kind of the large file" HashField "${expected^^}" 30
    kill "$sampler"
    echo "resident memory while digesting 1 GiB, $kind: at most $(cat "$E2E_TMP/peak") kB"
done
