#!/usr/bin/env bash
# Chinese typed through a real input method: ibus with its pinyin engine, in a D-Bus session of
# the journey's own. Pinyin typed into InputArea and committed becomes its text, and its digest is
# the digest of the text's code page 936 bytes.
if [ -z "${E2E_OWN_DBUS_SESSION:-}" ]; then
    E2E_OWN_DBUS_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

engine_is_pinyin() { [ "$(ibus engine)" = libpinyin ]; }

# ibus on the journey's display, its pinyin engine selected; the program asks it for input.
start_input_method() {
    export NO_AT_BRIDGE=1 QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
    ibus-daemon -r --panel=disable --emoji-extension=disable >"$E2E_TMP/ibus.log" 2>&1 &
    ibus_daemon=$!
    E2E_PIDS+=("$ibus_daemon")
    e2e_until 30 ibus list-engine || e2e_fail "ibus did not answer: $(cat "$E2E_TMP/ibus.log")"
    # (Its exit status says failure even when the engine was set.)
    e2e_until 30 eval 'ibus engine libpinyin; engine_is_pinyin' || e2e_fail "no pinyin engine"
}

# ibus and the engines it started end before the journey's folder goes: they write into it.
stop_input_method() {
    local engines
    engines=$(pgrep -P "$ibus_daemon" | tr '\n' ' ' || true)
    ibus exit
    e2e_until 10 bash -c "! kill -0 $ibus_daemon $engines 2>/dev/null" || e2e_fail "ibus stayed"
}

e2e_start_display
start_input_method
e2e_start_program "$1"

# pinyin | committed with | text | its code page 936 bytes, as published for GB 2312
while IFS='|' read -r pinyin commit text bytes; do
    e2e_click InputArea
    e2e_key ctrl+a
    xdotool type --delay 120 "$pinyin"
    e2e_key "$commit"
    e2e_expect_eq "$pinyin committed" "$text" "$(e2e_read_focused)"
    e2e_click ReferenceField
    e2e_expect_control "MD5 of $text" HashField "$(printf "$bytes" | e2e_digest_of_bytes md5)"
done <<'EOF'
zhongwen|space|中文|\xd6\xd0\xce\xc4
ceshi|space|测试|\xb2\xe2\xca\xd4
EOF

e2e_close_and_expect_exit 0
stop_input_method
