#!/usr/bin/env bash
# Reports of the Windows program under Wine, saved through the real save dialog with either filter
# and checked byte for byte against bytes built here with iconv; names that must not be written
# (device names, a read-only file) and a cancelled dialog; the comparison's message boxes, their
# titles and texts read back.
source "$(dirname "$0")/wine.sh"

reports="$E2E_TMP/reports"
mkdir -p "$reports"
md5_abc=900150983CD24FB0D6963F7D28E17F72

# Answers the save dialog with a name; "all" picks the second filter first.
save_as() {
    local name=$1 filter=${2:-txt}
    e2e_click SaveButton
    e2e_wait_dialog "请选择要保存到的文件" >/dev/null
    if [ "$filter" = all ]; then
        e2e_key alt+t Down alt+n
        # 1136: the file type box of the common dialog.
        e2e_expect_eq "second filter chosen" "所有文件 (*.*)" \
            "$(e2e_window_texts | awk -F'\t' '$1 == 1136 && $2 == "ComboBox" {print $3}')"
    fi
    e2e_enter_file_name "$name"
    e2e_until 10 e2e_active_window_is "$E2E_WINDOW" || e2e_fail "the save dialog stayed open"
}

# The report a file must hold, from its UTF-8 text.
report_bytes() { printf "$1" "${@:2}" | iconv -f UTF-8 -t CP936; }

e2e_begin "$1"

# Right after start-up HashField shows its hint: no dialog. The program handles the button's click
# before it takes the next one, and a modal dialog would keep that next click from InputArea.
input_area_focused() {
    [ "$(e2e_window_texts | awk -F'\t' '$1 == "focus" {print $2}')" = "$(e2e_control_id InputArea)" ]
}
e2e_click SaveButton
e2e_click InputArea
e2e_until 10 input_area_focused || e2e_fail "a dialog opened while HashField showed its hint"
e2e_expect_focus InputArea "no dialog opened while HashField showed its hint"

# abc in MD5: the worked example of 58 bytes, ".txt" added for the first filter.
e2e_type_text abc
e2e_click ReferenceField
e2e_expect_control "digest of abc" HashField "$md5_abc"
save_as "$(e2e_windows_path "$reports/abc")"
report_bytes '字符串：abc\r\n哈希值(MD5)：%s' "$md5_abc" >"$E2E_TMP/expected-abc"
e2e_expect_eq "worked example size" 58 "$(stat -c %s "$E2E_TMP/expected-abc")"
e2e_expect_file_bytes "report of abc (.txt added)" "$E2E_TMP/expected-abc" "$reports/abc.txt"

# Two lines with Chinese in CRC32, under a Chinese name that ends in .txt already.
text=$(printf '中文\nline 2')
e2e_click Crc32Option
e2e_click InputArea
e2e_type_text "$text"
e2e_click ReferenceField
crc=$(e2e_digest crc32 "$text")
e2e_expect_control "CRC32 of two lines" HashField "$crc"
save_as "$(e2e_windows_path "$reports/报告.txt")"
report_bytes '字符串：中文\r\nline 2\r\n哈希值(CRC32)：%s' "$crc" >"$E2E_TMP/expected-two"
e2e_expect_file_bytes "report of two lines (.txt added again)" "$E2E_TMP/expected-two" \
    "$reports/报告.txt.txt"

# The second filter keeps the name as typed; an existing file, a hidden one too, is replaced
# without a question.
printf 'old' >"$reports/plain"
printf 'old' >"$reports/.hidden"
save_as "$(e2e_windows_path "$reports/plain")" all
e2e_expect_file_bytes "report under a name without extension" "$E2E_TMP/expected-two" "$reports/plain"
save_as "$(e2e_windows_path "$reports/.hidden")" all
e2e_expect_file_bytes "report onto a hidden file" "$E2E_TMP/expected-two" "$reports/.hidden"
e2e_screenshot saved

# Device names (NUL.txt is the NUL device as well) make no file in the folder, whatever is written
# to the device itself (nothing here can see that: the unit tests check that no report is written
# there); a read-only file is not written; a cancelled dialog writes nothing.
printf 'keep' >"$reports/locked.txt"
chmod 444 "$reports/locked.txt"
listing() { ls -la --time-style=full-iso "$reports"; md5sum "$reports"/* "$reports"/.hidden; }
before=$(listing)
save_as NUL
save_as CON all
save_as "$(e2e_windows_path "$reports/locked.txt")" all
e2e_click SaveButton
e2e_wait_dialog "请选择要保存到的文件" >/dev/null
e2e_cancel_dialog
e2e_until 10 e2e_active_window_is "$E2E_WINDOW" || e2e_fail "the cancelled dialog stayed open"
e2e_expect_eq "no file made for a device name, the read-only file kept" "$before" "$(listing)"
e2e_expect_eq "no message box" "$E2E_WINDOW" "$(xdotool getactivewindow)"

e2e_compare_references "$crc"

e2e_close_and_expect_exit 0
