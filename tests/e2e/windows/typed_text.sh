#!/usr/bin/env bash
# Typed text in the Windows program under Wine: ASCII and Chinese in each kind, digested when the
# focus leaves InputArea and checked against digests of the text's code page 936 bytes made here;
# two lines as CR LF; characters code page 936 lacks as "?", look-alikes too; a kind chosen by the
# click that takes the focus from InputArea; the clear button; the home-page button, with the
# browser that Wine would start replaced by a stand-in that records the address.
source "$(dirname "$0")/wine.sh"

e2e_record_browser
opened=$E2E_OPENED

# Replaces InputArea's text by typing, then clicks into ReferenceField.
type_text_and_leave() {
    e2e_click InputArea
    e2e_type_text "$1"
    e2e_click ReferenceField
}

e2e_begin "$1"

# kind | digest | text; MD5 is the kind at start.
while IFS='|' read -r option kind text; do
    [ -n "$option" ] && e2e_click "$option"
    type_text_and_leave "$text"
    e2e_expect_control "$kind over '$text'" HashField "$(e2e_digest "$kind" "$text")"
done <<'EOF'
|md5|abcd
Sha256Option|sha256|abc
Md5Option|md5|中文
Sha1Option|sha1|Velorin 1.7 hash
Sha1Option|sha1|哈希值
Sha256Option|sha256|中文字符串
Crc32Option|crc32|The quick brown fox
Crc32Option|crc32|中文字符串
Md5Option|md5|哈希值计算 mixed 文本
EOF
e2e_expect_eq "MD5 of 中文 (known value)" "BCCE109775E8E1972E9F5FCDA3E12895" "$(e2e_digest md5 中文)"
e2e_expect_eq "SHA256 of abc (FIPS 180-4)" \
    "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD" "$(e2e_digest sha256 abc)"

text=$(printf 'first line\n第二行')
type_text_and_leave "$text"
e2e_expect_control "two lines over their CR LF bytes" HashField "$(e2e_digest md5 "$text")"
e2e_screenshot typed

# Characters code page 936 lacks are digested as "?", one each, also where it has a look-alike
# ("2" for "²", "à" for "À").
type_text_and_leave "ab한글²À"
e2e_expect_control "Hangul and look-alikes as ?" HashField "$(e2e_digest md5 "ab????")"
# A plain Tab is typed into InputArea; it does not move the focus on.
e2e_click InputArea
e2e_key ctrl+a
e2e_type a
e2e_key Tab
e2e_type b
e2e_click ReferenceField
e2e_expect_control "a tab typed into InputArea" HashField "$(e2e_digest md5 "$(printf 'a\tb')")"
# InputArea has no length limit: a pasted text past the rich edit's default limit of 32767
# characters is taken whole, and typing goes on after it (Wine limits only typing).
long_text=$(head -c 33000 /dev/zero | tr '\0' 'x')
e2e_click InputArea
e2e_paste "$long_text"
e2e_key ctrl+End
e2e_type y
e2e_click ReferenceField
e2e_expect_control "a text of 33001 characters whole" HashField "$(e2e_digest md5 "${long_text}y")"

# A kind chosen later waits for a new text, also when the click on it takes the focus from
# InputArea: the text is digested before the option is selected.
type_text_and_leave "$text"
e2e_click InputArea
e2e_click Sha1Option
e2e_expect_control "unchanged text keeps its MD5" HashField "$(e2e_digest md5 "$text")"
e2e_click InputArea
e2e_key ctrl+End
xdotool type --delay 30 " more"
e2e_click Crc32Option
e2e_expect_control "new text in the kind selected before the click" HashField \
    "$(e2e_digest sha1 "$text more")"

# The clear button empties the three fields; the same text then gives a digest again.
e2e_click ReferenceField
xdotool type --delay 30 "some reference"
e2e_click ClearButton
e2e_expect_control "InputArea cleared" InputArea ""
e2e_expect_control "HashField cleared" HashField ""
e2e_expect_control "ReferenceField cleared" ReferenceField ""
type_text_and_leave "$text"
e2e_expect_control "the same text after a clear, in CRC32" HashField "$(e2e_digest crc32 "$text")"

e2e_click HomePageButton
e2e_until 10 test -s "$opened" || e2e_fail "no address was opened"
e2e_expect_eq "home page address" "$E2E_HOME_PAGE" "$(cat "$opened")"

e2e_close_and_expect_exit 0
