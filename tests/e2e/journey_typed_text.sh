#!/usr/bin/env bash
# Typed text digested when the focus leaves InputArea, read back from HashField and checked
# against digests computed here over the text's code page 936 bytes; the clear button; the
# home-page button with the browser replaced by a stand-in that records the address.
source "$(dirname "$0")/lib.sh"

# Qt opens web addresses through xdg-open on a desktop without a session.
e2e_record_browser
opened=$E2E_OPENED

# The digest a text must show: its code page 936 bytes, line breaks as CR LF.
digest_of() {
    local tool=$1 text=$2
    case $tool in
    crc32) printf '%s' "$text" | iconv -f UTF-8 -t CP936 | sed 's/$/\r/; $ s/\r$//' |
        python3 -c 'import sys, zlib; print("%08X" % zlib.crc32(sys.stdin.buffer.read()))' ;;
    *) printf '%s' "$text" | iconv -f UTF-8 -t CP936 | sed 's/$/\r/; $ s/\r$//' | "${tool}sum" |
        cut -d' ' -f1 | tr a-f A-F ;;
    esac
}

# ASCII goes at a brisk pace; anything else at the pace an input of Chinese needs.
type_line() {
    if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
        xdotool type --delay 30 -- "$1"
    else
        e2e_type "$1"
    fi
}

# A click at a hand's pace: the button comes up a moment after it went down.
slow_click() {
    local x y
    read -r x y < <(e2e_control_point "$1")
    xdotool mousemove --sync "$x" "$y" mousedown 1
    sleep 0.12
    xdotool mouseup 1
    sleep 0.15
}

# Replaces InputArea's text by typing, reads it back, then clicks into ReferenceField.
type_text_and_leave() {
    e2e_click InputArea
    e2e_key ctrl+a
    local line first=1
    while IFS= read -r line; do
        [ "$first" = 1 ] || e2e_key Return
        first=0
        [ -n "$line" ] && type_line "$line"
    done <<<"$1"
    e2e_expect_eq "typed text arrived whole" "$1" "$(e2e_read_focused)"
    e2e_click ReferenceField
}

e2e_begin "$1"

# kind | digest tool | text
while IFS='|' read -r option tool text; do
    e2e_click "$option"
    type_text_and_leave "$text"
    e2e_expect_control "$option over '$text'" HashField "$(digest_of "$tool" "$text")"
done <<'EOF'
Sha256Option|sha256|abc
Md5Option|md5|abcd
Sha1Option|sha1|Velorin 1.7 hash
Crc32Option|crc32|中文
Sha256Option|sha256|中文字符串
Md5Option|md5|哈希值计算 mixed 文本
EOF
e2e_expect_eq "SHA256 of abc (FIPS 180-4)" \
    "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD" "$(digest_of sha256 abc)"
e2e_expect_eq "MD5 of 中文 (known value)" "BCCE109775E8E1972E9F5FCDA3E12895" \
    "$(digest_of md5 中文)"

text=$(printf 'first line\n第二行')
type_text_and_leave "$text"
e2e_expect_control "two lines over their CR LF bytes" HashField "$(digest_of md5 "$text")"
e2e_screenshot typed

# A kind chosen later waits for a new text, also when the click on it takes the focus from
# InputArea: the text is digested before the option is selected.
e2e_click InputArea
slow_click Sha1Option
e2e_expect_control "unchanged text keeps its MD5" HashField "$(digest_of md5 "$text")"
e2e_click InputArea
e2e_key ctrl+End
type_line " more"
slow_click Crc32Option
e2e_expect_control "new text in the kind selected before the click" HashField \
    "$(digest_of sha1 "$text more")"
e2e_click Sha1Option

# The clear button empties the three fields.
e2e_click ReferenceField
type_line "some reference"
e2e_click ClearButton
e2e_expect_control "InputArea cleared" InputArea ""
e2e_expect_control "HashField cleared" HashField ""
e2e_expect_control "ReferenceField cleared" ReferenceField ""
type_text_and_leave "$text"
e2e_expect_control "the same text after a clear, in SHA1" HashField "$(digest_of sha1 "$text")"

# The home page goes to the desktop's browser, here the stand-in.
e2e_click HomePageButton
e2e_until 10 test -s "$opened" || e2e_fail "no address was opened"
e2e_expect_eq "home page address" "$E2E_HOME_PAGE" "$(cat "$opened")"

e2e_close_and_expect_exit 0
