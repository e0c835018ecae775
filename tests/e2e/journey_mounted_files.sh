#!/usr/bin/env bash
# Files on a mount of the tests' own file system (FUSE), dropped onto the window in every kind: the
# file served whole shows its digest (Python's hashlib), the file whose read fails in the middle
# shows the failure result. A program started from the window after those digests (the home
# page's stand-in browser) begins with SIGIO at its default disposition.
source "$(dirname "$0")/lib.sh"

if [ ! -c /dev/fuse ] || [ ! -x "${E2E_TEST_FS:-}" ]; then
    e2e_log "SKIPPED: no /dev/fuse or no test file system; files on a FUSE mount are not tested"
    exit 77
fi

mount="$E2E_TMP/mount"
mkdir -p "$mount"
# Unmounted before the temporary folder goes, also when a step fails.
trap 'umount -l "$mount" 2>/dev/null; e2e_cleanup' EXIT
"$E2E_TEST_FS" "$mount" 2>"$E2E_TMP/test-fs.log" &
E2E_PIDS+=($!)
e2e_until 10 test -e "$mount/whole.bin" || e2e_fail "the test file system did not mount"

# The stand-in browser writes down the signals it began with ignored (SigIgn, a hex mask).
E2E_OPENED="$E2E_TMP/browser-status"
mkdir -p "$E2E_TMP/bin"
printf '#!/bin/sh\ngrep "^SigIgn:" /proc/$$/status >"%s"\n' "$E2E_OPENED" >"$E2E_TMP/bin/xdg-open"
chmod +x "$E2E_TMP/bin/xdg-open"
export PATH="$E2E_TMP/bin:$PATH" BROWSER="$E2E_TMP/bin/xdg-open"

e2e_begin "$1"

for kind in md5 sha1 crc32 sha256; do
    case $kind in
    md5) option=Md5Option failure="" ;;
    sha1) option=Sha1Option failure="" ;;
    crc32) option=Crc32Option failure="00000000" ;;
    sha256) option=Sha256Option failure="" ;;
    esac
    # The focus leaves InputArea first: leaving it later would digest the description as a text.
    e2e_click "$option"
    e2e_drop_files "$mount/whole.bin" >/dev/null
    e2e_expect_control "$kind of the file served whole" HashField \
        "$(e2e_file_digest "$kind" "$mount/whole.bin")"
    e2e_drop_files "$mount/fails.bin" >/dev/null
    e2e_expect_control "$kind of the file whose read fails" HashField "$failure"
done
e2e_screenshot failed-read

e2e_click HomePageButton
e2e_until 10 test -s "$E2E_OPENED" || e2e_fail "the browser was not started"
ignored=$(cut -f2 "$E2E_OPENED")
e2e_expect_eq "SIGIO not ignored in a program started from the window" 0 \
    "$(((0x$ignored >> ($(kill -l SIGIO) - 1)) & 1))"

e2e_close_and_expect_exit 0
