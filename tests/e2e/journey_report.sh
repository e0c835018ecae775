#!/usr/bin/env bash
# A typed text saved through the real save dialog (the report's bytes checked against bytes
# built here with iconv), and the digest compared with references typed in lower case and
# wrongly, the message box read back.
source "$(dirname "$0")/lib.sh"

# Answers the active save dialog by typing a path and Enter.
save_as() {
    e2e_click SaveButton
    e2e_wait_dialog "请选择要保存到的文件" >/dev/null
    xdotool type --delay 30 -- "$1"
    e2e_key Return
    e2e_wait_main_window_active "the save dialog"
}

mkdir -p "$E2E_TMP/reports"

e2e_begin "$1"

# abc in MD5: the worked example of 58 bytes.
e2e_click InputArea
e2e_key ctrl+a
xdotool type --delay 30 abc
e2e_click ReferenceField
md5_abc=900150983CD24FB0D6963F7D28E17F72
e2e_expect_control "digest of abc" HashField "$md5_abc"
save_as "$E2E_TMP/reports/abc"
printf '字符串：abc\r\n哈希值(MD5)：%s' "$md5_abc" | iconv -f UTF-8 -t CP936 >"$E2E_TMP/expected-abc"
e2e_expect_eq "worked example size" 58 "$(stat -c %s "$E2E_TMP/expected-abc")"
e2e_expect_file_bytes "report of abc (.txt added)" "$E2E_TMP/expected-abc" "$E2E_TMP/reports/abc.txt"

# Two lines with Chinese in CRC32, saved under a name that already ends in .txt.
e2e_click Crc32Option
e2e_click InputArea
e2e_key ctrl+a
e2e_type "中文"
e2e_key Return
xdotool type --delay 30 "line 2"
e2e_expect_eq "typed text arrived whole" "$(printf '中文\nline 2')" "$(e2e_read_focused)"
e2e_click ReferenceField
crc=$(printf '中文\r\nline 2' | iconv -f UTF-8 -t CP936 |
    python3 -c 'import sys, zlib; print("%08X" % zlib.crc32(sys.stdin.buffer.read()))')
e2e_expect_control "CRC32 of two lines" HashField "$crc"
save_as "$E2E_TMP/reports/two.txt"
printf '字符串：中文\r\nline 2\r\n哈希值(CRC32)：%s' "$crc" | iconv -f UTF-8 -t CP936 \
    >"$E2E_TMP/expected-two"
e2e_expect_file_bytes "report of two lines (.txt added again)" "$E2E_TMP/expected-two" \
    "$E2E_TMP/reports/two.txt.txt"
e2e_screenshot saved

e2e_compare_references "$crc"

e2e_close_and_expect_exit 0

# The save dialogs left nothing behind in the home folder (openbox's own log aside): no history
# kept between runs.
e2e_expect_eq "files in the home folder" "" \
    "$(find "$HOME" -type f ! -path "$HOME/.cache/openbox/*")"
