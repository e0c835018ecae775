#!/usr/bin/env bash
# Files reach the digest for real: dragged from another program and dropped onto the window (a GBK
# name too), and typed into the open dialog. HashField is read back and checked against md5sum and
# sha1sum. The window is closed while a large file is digested.
source "$(dirname "$0")/lib.sh"

digest_of_file() { "$1sum" "$2" | cut -d' ' -f1 | tr a-f A-F; }

mkdir -p "$E2E_TMP/files/子目录"
dropped="$E2E_TMP/files/子目录/dropped file.bin"
picked="$E2E_TMP/files/picked.bin"
head -c 300000 /dev/urandom >"$dropped"
head -c 123457 /dev/urandom >"$picked"

e2e_begin "$1"

e2e_expect_eq "drop taken as a copy" "copy" "$(e2e_drop_files "$dropped")"
e2e_expect_control "digest of the dropped file" HashField "$(digest_of_file md5 "$dropped")"
e2e_click InputArea
description=$(e2e_read_focused)
e2e_expect_eq "path line" "$dropped" "$(sed -n 1p <<<"$description")"
e2e_expect_eq "size line" "文件大小：300000字节" "$(sed -n 2p <<<"$description")"
[[ $(sed -n 3p <<<"$description") == 创建日期：* ]] || e2e_fail "no creation date line"
e2e_screenshot dropped

# A GBK name, as archives made on Chinese Windows leave them, is digested like any other; each of
# its bytes that is no character shows as "?".
gbk="$E2E_TMP/files/$(printf '\xd6\xd0\xce\xc4').bin"
head -c 4567 /dev/urandom >"$gbk"
e2e_click Md5Option # InputArea's focus goes first, or leaving it would digest the description
e2e_drop_files "$gbk" >/dev/null
e2e_expect_control "digest of the GBK-named file" HashField "$(digest_of_file md5 "$gbk")"
e2e_expect_eq "GBK name shown" "$E2E_TMP/files/????.bin" "$(e2e_read InputArea | sed -n 1p)"

# Two files at once are refused.
E2E_DROP_TARGET=HashField e2e_drop_files "$dropped" "$picked" >/dev/null
e2e_expect_control "two files refused" HashField "注意：本程序只支持单文件拖放验证哈希值！"

# The open dialog, answered by typing the path and Enter.
e2e_click Sha1Option
e2e_click PickFileButton
e2e_wait_dialog "请选择你要计算哈希值的文件" >/dev/null
e2e_screenshot open-dialog
xdotool type --delay 30 -- "$picked"
sleep 0.3
e2e_key Return
e2e_expect_control "digest of the picked file" HashField "$(digest_of_file sha1 "$picked")"
e2e_expect_eq "picked file described" "$picked" "$(e2e_read InputArea | sed -n 1p)"

e2e_close_during_digest
