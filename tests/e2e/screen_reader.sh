#!/usr/bin/env bash
# The window as a screen reader sees it: the real program on the accessibility bus (at-spi2-core) of
# the journey's own D-Bus session, read from outside through AT-SPI. Every control's name, role and
# states against the tests' own table (tests/AccessibleNames.tsv); a digest reaches a reader that
# follows HashField, and HashField's text through the text interface is the digest.
if [ -z "${E2E_OWN_DBUS_SESSION:-}" ]; then
    E2E_OWN_DBUS_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset NO_AT_BRIDGE
WINDOW_TABLE="$E2E_SOURCE_DIR/tests/MainWindow.tsv"
NAMES_TABLE="$E2E_SOURCE_DIR/tests/AccessibleNames.tsv"

# The system's Python, whose gi has AT-SPI's bindings; every read bounded.
reader() { timeout 20 /usr/bin/python3 "$(dirname "$0")/accessible_tree.py" "$@"; }

e2e_begin "$1"
e2e_until 20 reader text "$E2E_PID" HashField "$WINDOW_TABLE" ||
    e2e_fail "the window did not come onto the accessibility bus: $(reader text "$E2E_PID" HashField "$WINDOW_TABLE" 2>&1)"

tree=$(reader check "$E2E_PID" "$WINDOW_TABLE" "$NAMES_TABLE") ||
    e2e_fail "the window as AT-SPI shows it differs from the table:"$'\n'"$tree"
e2e_log "ok: every control's name, role and states"

# A reader that follows the field hears the digest arrive.
reader watch "$E2E_PID" 18 >"$E2E_TMP/heard" 2>&1 &
E2E_PIDS+=($!)
e2e_until 10 grep -qx listening "$E2E_TMP/heard" || e2e_fail "no listener: $(cat "$E2E_TMP/heard")"
digest=$(e2e_digest md5 abc)
e2e_click InputArea
e2e_key ctrl+a
e2e_type abc
e2e_click ReferenceField
heard_digest() { grep -qxF "哈希值："$'\t'"$digest" "$E2E_TMP/heard"; }
e2e_until 10 heard_digest || e2e_fail "the digest was not announced; heard: $(cat "$E2E_TMP/heard")"
e2e_log "ok: the digest announced as HashField's new text"
e2e_expect_eq "HashField through the text interface" "$digest" \
    "$(reader text "$E2E_PID" HashField "$WINDOW_TABLE")"

e2e_close_and_expect_exit 0
