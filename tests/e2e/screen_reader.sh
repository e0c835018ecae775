#!/usr/bin/env bash
# The window as a screen reader sees it: the real program on the accessibility bus (at-spi2-core) of
# the journey's own D-Bus session, read from outside through AT-SPI. Every control's name, role and
# states against the tests' own table (tests/AccessibleNames.tsv); each result in HashField (a digest
# of typed text, the busy text and a dropped file's digest, the single-file notice) reaches a reader
# that follows HashField and, as Orca 43 hears it, a reader that follows the focus elsewhere.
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

# What a reader hears, in order: texts inserted into the fields, and new descriptions of the focused
# control, which is how Orca 43 hears of a result in a field that has not the focus.
# It listens longer than reader's bound allows; the journey's end stops it.
timeout 120 /usr/bin/python3 "$(dirname "$0")/accessible_tree.py" watch "$E2E_PID" 110 >"$E2E_TMP/heard" 2>&1 &
E2E_PIDS+=($!)
e2e_until 10 grep -qx listening "$E2E_TMP/heard" || e2e_fail "no listener: $(cat "$E2E_TMP/heard")"
heard_once() { [ "$(grep -cxF "$1" "$E2E_TMP/heard")" = 1 ]; }
expect_heard() {
    e2e_until 10 heard_once "$2" || e2e_fail "$1: expected [$2] once; heard:"$'\n'"$(cat "$E2E_TMP/heard")"
    e2e_log "ok: $1"
}
# The field's texts as its users read them, and its label, which leads each one.
busy="正在计算哈希值，请稍候。。。"
single_file_notice="注意：本程序只支持单文件拖放验证哈希值！"
told_at_reference=$'description\t参照值：\t哈希值：'

digest=$(e2e_digest md5 abc)
e2e_click InputArea
e2e_key ctrl+a
e2e_type abc
e2e_click ReferenceField
expect_heard "the digest as HashField's new text" $'insert\t哈希值：\t'"$digest"
expect_heard "the digest told where the focus is" "$told_at_reference$digest"
e2e_expect_eq "HashField through the text interface" "$digest" \
    "$(reader text "$E2E_PID" HashField "$WINDOW_TABLE")"

# Dropped from a program that leaves the focus here, as a panel or a dock does.
mkdir -p "$E2E_TMP/files"
dropped="$E2E_TMP/files/dropped.bin"
head -c 300000 /dev/urandom >"$dropped"
E2E_DRAG_WITHOUT_FOCUS=1 e2e_drop_files "$dropped" >/dev/null
expect_heard "the busy text told" "$told_at_reference$busy"
expect_heard "the dropped file's digest told" "$told_at_reference$(e2e_file_digest md5 "$dropped")"
busy_line=$(grep -nxF "$told_at_reference$busy" "$E2E_TMP/heard" | cut -d: -f1)
digest_line=$(grep -nxF "$told_at_reference$(e2e_file_digest md5 "$dropped")" "$E2E_TMP/heard" | cut -d: -f1)
[ "$busy_line" -lt "$digest_line" ] || e2e_fail "the digest was told before the busy text"
E2E_DRAG_WITHOUT_FOCUS=1 e2e_drop_files "$dropped" "$dropped" >/dev/null
expect_heard "the single-file notice told" "$told_at_reference$single_file_notice"

# Dropped from a file manager, which holds the focus meanwhile: the latest text is told once the
# focus is back.
other="$E2E_TMP/files/other.bin"
head -c 5000 /dev/urandom >"$other"
e2e_drop_files "$other" >/dev/null
e2e_until 10 e2e_active_window_is "$E2E_WINDOW" || e2e_click ReferenceField
expect_heard "a result that came while the focus was away, told on its return" \
    "$told_at_reference$(e2e_file_digest md5 "$other")"
expect_heard "the busy text, gone before the focus came back, not told again" "$told_at_reference$busy"

e2e_close_and_expect_exit 0
