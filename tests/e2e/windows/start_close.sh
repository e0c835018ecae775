#!/usr/bin/env bash
# The Windows program's start-up state read back from the real window under Wine; the keyboard:
# Tab and Shift+Tab go round the focus order, arrow keys on a button move nothing; then Alt+F4
# ends the program with exit code 0.
source "$(dirname "$0")/wine.sh"

e2e_begin "$1"
e2e_screenshot started

e2e_expect_eq "window title" "$E2E_TITLE" "$(xdotool getwindowname "$E2E_WINDOW")"
read -r width height < <(xwininfo -id "$E2E_WINDOW" | awk '/^ +Width:/ {w=$2} /^ +Height:/ {h=$2}
                                                      END {print w, h}')
e2e_expect_eq "client size" "320x191" "${width}x${height}"
e2e_expect_eq "stays on top" "yes" \
    "$(xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && echo yes || echo no)"

# Nothing has the focus: typing reaches no control.
e2e_expect_focus none
e2e_key x
e2e_expect_eq "HashField" "请直接拖放要计算哈希值的文件到本窗口即可" "$(e2e_read HashField)"
e2e_expect_eq "ReferenceField" "" "$(e2e_read ReferenceField)"
e2e_expect_eq "InputArea" "如果要计算字符串哈希值请直接写在这里" "$(e2e_read InputArea)"

# From InputArea, where a plain Tab is typed, Shift+Tab goes backwards round the focus order and
# back to InputArea; a plain Tab from the last stop wraps to the first. No arrow key moves the
# focus off a button, nor selects another option button.
order=(InputArea ClearButton HashField PickFileButton HomePageButton SaveButton
       Md5Option Sha1Option Crc32Option Sha256Option ReferenceField CompareButton)
e2e_expect_focus InputArea
for ((i = ${#order[@]} - 1; i >= 0; i--)); do
    e2e_key shift+Tab
    e2e_expect_focus "${order[i]}" "Shift+Tab to ${order[i]}"
    case ${order[i]} in
    *Button | *Option)
        e2e_key Up Down Left Right Home End
        e2e_expect_focus "${order[i]}" "arrow keys on ${order[i]} moved no focus"
        ;;
    esac
done
e2e_key shift+Tab Tab
e2e_expect_focus InputArea "Tab from CompareButton wraps to InputArea"
e2e_expect_eq "InputArea kept its text" "如果要计算字符串哈希值请直接写在这里" "$(e2e_read_focused)"

# Reaching an option button by Tab selects nothing, also when Sha256Option is the last one reached.
e2e_key shift+Tab shift+Tab shift+Tab shift+Tab Tab
e2e_expect_focus Sha256Option "Tab onto Sha256Option"
e2e_click InputArea
# MD5 is still the kind: the first digest is an MD5 one.
e2e_paste "abc"
e2e_click ReferenceField
e2e_expect_control "MD5 of abc" HashField 900150983CD24FB0D6963F7D28E17F72

e2e_close_and_expect_exit 0
