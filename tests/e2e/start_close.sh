#!/usr/bin/env bash
# Start-up state read back from the real window, then Alt+F4 ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

e2e_begin "$1"
e2e_screenshot started

e2e_expect_eq "window title" "$E2E_TITLE" "$(xdotool getwindowname "$E2E_WINDOW")"
read -r _ _ width height < <(xwininfo -id "$E2E_WINDOW" | awk '/^ +Width:/ {w=$2} /^ +Height:/ {h=$2}
                                                         END {print 0, 0, w, h}')
e2e_expect_eq "client size" "320x191" "${width}x${height}"
e2e_expect_eq "stays on top" "yes" \
    "$(xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && echo yes || echo no)"

# Nothing has the focus: typing reaches no control.
e2e_key x
e2e_expect_eq "HashField" "请直接拖放要计算哈希值的文件到本窗口即可" "$(e2e_read HashField)"
e2e_expect_eq "ReferenceField" "" "$(e2e_read ReferenceField)"
e2e_expect_eq "InputArea" "如果要计算字符串哈希值请直接写在这里" "$(e2e_read InputArea)"

e2e_close_and_expect_exit 0
