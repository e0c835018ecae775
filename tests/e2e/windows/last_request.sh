#!/usr/bin/env bash
# A small file dropped while a large one is digested keeps its description and digest: the large
# file's worker writes nothing more and stops reading. Reads leave the focus where it is.
source "$(dirname "$0")/wine.sh"

busy_notice="正在计算哈希值，请稍候。。。"
large="$E2E_TMP/large.bin"
small="$E2E_TMP/small.txt"
medium="$E2E_TMP/medium.bin"
truncate -s 8G "$large"
printf 'a small file\n' >"$small"
head -c $((4 << 20)) /dev/urandom >"$medium"

e2e_begin "$1"

# The Linux process Wine runs the program in: the one of this display.
program_process() {
    local pid
    for pid in $(pgrep -f "$(basename "$1")" || true); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" || continue
        [ -r "/proc/$pid/io" ] && echo "$pid" && return 0
    done
    return 1
}
process=$(program_process "$1") || e2e_fail "no process of the program found"
threads() { ls "/proc/$process/task" | wc -l; }
threads_at_most() { [ "$(threads)" -le "$1" ]; }
bytes_read() { awk '$1 == "rchar:" {print $2}' "/proc/$process/io"; }

# Once, so that what a drop and a digest with its progress start for good is in the baseline.
e2e_drop_files "$medium" >/dev/null
e2e_watch_until HashField "$(e2e_file_digest md5 "$medium")" 20 >/dev/null
baseline=$(threads)

e2e_drop_files "$large" >/dev/null
e2e_watch_until HashField "$busy_notice" 20 >/dev/null
e2e_drop_files "$small" >/dev/null
e2e_watch_until HashField "$(e2e_file_digest md5 "$small")" 20 >/dev/null
e2e_until 60 threads_at_most "$baseline" || e2e_fail "the large file's worker still runs"
[ "$(bytes_read)" -lt $((4 << 30)) ] || e2e_fail "the large file was read on: $(bytes_read) bytes"
e2e_log "ok: the large file's reading stopped after $(bytes_read) bytes read in all"
e2e_expect_eq "the small file still described" "$(e2e_windows_path "$small")" \
    "$(e2e_shown InputArea | sed -n 1p)"
e2e_expect_eq "the small file's digest stays" "$(e2e_file_digest md5 "$small")" "$(e2e_shown HashField)"
e2e_screenshot small-after-large

e2e_close_and_expect_exit 0
