#!/usr/bin/env bash
# Real input reaching the window: a drag and drop from another program (over the input area and
# over a label), the open dialog, the message box, typed Chinese and a typed tab.
source "$(dirname "$0")/lib.sh"

e2e_begin "$1"
file="$E2E_TMP/abc.txt"
printf 'abc' >"$file"
md5_abc=900150983CD24FB0D6963F7D28E17F72

e2e_expect_eq "drop taken as a copy" "copy" "$(e2e_drop_files "$file")"
e2e_expect_control "digest of the dropped file" HashField "$md5_abc"
e2e_expect_eq "file described, nothing inserted" "$file" "$(e2e_read InputArea | sed -n 1p)"

e2e_click ClearButton
E2E_DROP_TARGET=KindLabel e2e_drop_files "$file" >/dev/null
e2e_expect_control "drop over a label" HashField "$md5_abc"
e2e_screenshot after-drop

e2e_click ClearButton
e2e_click PickFileButton
e2e_wait_dialog "选择" >/dev/null
e2e_screenshot open-dialog
e2e_answer_file_dialog "$file"
e2e_expect_control "digest of the picked file" HashField "$md5_abc"

e2e_click ReferenceField
e2e_paste "${md5_abc,,}"
e2e_click CompareButton
e2e_expect_eq "message box" "恭喜！|哈希校验值相同！" "$(e2e_read_message_box)"

e2e_click InputArea
e2e_paste ""
e2e_type "中文"
e2e_key Tab
e2e_type "x"
e2e_expect_eq "typed text with a tab" "$(printf '中文\tx')" "$(e2e_read_focused)"

e2e_close_and_expect_exit 0
