#!/usr/bin/env bash
# The box and HashField stay a pair: a small file dropped while a large one is digested keeps its
# description and digest (the large file's reading stops); a text dragged onto the box is refused;
# the program's own description is not digested when the focus comes back to it, the user's edit of
# it is.
source "$(dirname "$0")/lib.sh"

busy="正在计算哈希值，请稍候。。。"
large="$E2E_TMP/large.bin"
small="$E2E_TMP/small.txt"
medium="$E2E_TMP/medium.bin"
truncate -s 8G "$large"
printf 'a small file\n' >"$small"
head -c $((4 << 20)) /dev/urandom >"$medium"
md5_abc=900150983CD24FB0D6963F7D28E17F72

# Threads of the program, and the bytes it has read so far (the kernel's counts).
threads() { ls "/proc/$E2E_PID/task" | wc -l; }
bytes_read() { awk '$1 == "rchar:" {print $2}' "/proc/$E2E_PID/io"; }
threads_at_most() { [ "$(threads)" -le "$1" ]; }

e2e_begin "$1"

# Once, so that what a drop and a digest with its progress start for good is in the baseline.
e2e_click Md5Option
e2e_drop_files "$medium" >/dev/null
e2e_expect_control "digest of a medium file" HashField "$(e2e_file_digest md5 "$medium")"
baseline=$(threads)

# A large file dropped, then a small one.
e2e_drop_files "$large" >/dev/null
e2e_expect_control "busy with the large file" HashField "$busy"
e2e_drop_files "$small" >/dev/null
e2e_expect_control "the small file's digest" HashField "$(e2e_file_digest md5 "$small")"
# The large file's worker ends at once, long before it could have read its 8 GiB.
e2e_until 60 threads_at_most "$baseline" || e2e_fail "the large file's worker still runs"
[ "$(bytes_read)" -lt $((4 << 30)) ] || e2e_fail "the large file was read on: $(bytes_read) bytes"
e2e_log "ok: the large file's reading stopped after $(bytes_read) bytes read in all"
e2e_expect_eq "the small file still described" "$small" "$(e2e_read InputArea | sed -n 1p)"
e2e_expect_control "the small file's digest stays" HashField "$(e2e_file_digest md5 "$small")"
e2e_screenshot small-after-large

# Text dragged onto the box from another program is refused; box and digest stay a pair.
e2e_click InputArea
e2e_paste "abc"
e2e_click Md5Option
e2e_expect_control "digest of the typed text" HashField "$md5_abc"
e2e_expect_eq "a text drag refused" none "$(E2E_DRAG_TEXT=xyz e2e_drop_files "$small")"
e2e_expect_eq "the box kept its text" "abc" "$(e2e_read InputArea)"
e2e_expect_control "the typed text's digest stays" HashField "$md5_abc"

# Typed text, the focus left in the box, a file dragged from another program: the focus coming back
# to the box with the window (the click on a label activates it) digests nothing.
e2e_click InputArea
e2e_paste "abc"
e2e_drop_files "$small" >/dev/null
e2e_click ReferenceLabel
e2e_expect_control "the file's digest after the window's return" HashField \
    "$(e2e_file_digest md5 "$small")"
e2e_click InputArea
xdotool windowminimize --sync "$E2E_WINDOW"
xdotool windowactivate --sync "$E2E_WINDOW"
e2e_expect_control "the file's digest after deactivation" HashField "$(e2e_file_digest md5 "$small")"
# One character typed at the end of the description, the box left: the edited text's digest.
description=$(e2e_read InputArea)
e2e_expect_eq "the description shown" "$small" "$(sed -n 1p <<<"$description")"
e2e_key ctrl+End
xdotool type --delay 30 x
e2e_click Md5Option
e2e_expect_control "the edited description's digest" HashField "$(e2e_digest md5 "${description}x")"

e2e_close_and_expect_exit 0
