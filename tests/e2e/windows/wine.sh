# The steps of ../lib.sh for the Windows program under Wine: the same private Xvfb and openbox, the
# same xdotool and xclip, with the program started by tools/wine-run.sh in the Windows build's own
# prefix. Set by tests/e2e/windows/CMakeLists.txt besides lib.sh's own: E2E_WINEPREFIX and
# E2E_WINDOW_TEXTS (the helper that lists the foreground window, WindowTexts.cpp).
#
#   source "$(dirname "$0")/wine.sh"
#   e2e_begin "$1"                          # as in lib.sh, under Wine
#   e2e_windows_path "$file"                # Z:\... as the program sees it
#   e2e_type_text "中文"                     # the focused control's text replaced by typing
#   e2e_read_message_box "注意！"            # "title|text", read with the helper, then OK
#   e2e_expect_focus ClearButton            # the control that has the keyboard focus
#   e2e_shown InputArea                     # its live text, the focus left where it is
#   e2e_watch_until HashField "$digest" 10  # waits for that text; prints the texts on the way
#   e2e_wine program.exe args...            # another Windows program in the same prefix

: "${E2E_WINEPREFIX:?set by the Windows e2e CMakeLists}"
: "${E2E_SOURCE_DIR:?set by the e2e CMakeLists}"
# A new prefix links its user folders (Desktop, Documents, ...) into HOME. Made here, before the
# journey's private home (removed when it ends) takes HOME's place, they stay valid for later runs;
# otherwise the file dialogs and shortcuts of every later journey open a folder that is gone.
(VELORIN_WINEPREFIX=$E2E_WINEPREFIX; . "$E2E_SOURCE_DIR/tools/wine-env.sh") ||
    { echo "[wine] the Wine prefix could not be set up" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

: "${E2E_WINDOW_TEXTS:?set by the Windows e2e CMakeLists}"
: "${E2E_WATCH_CONTROL:?set by the Windows e2e CMakeLists}"
E2E_LAUNCHER=("$E2E_SOURCE_DIR/tools/wine-run.sh" --prefix "$E2E_WINEPREFIX")

e2e_wine() { "${E2E_LAUNCHER[@]}" "$@"; }

# An absolute path as Windows programs under Wine name it: the prefix's drive Z: is the root.
# (winepath stops at 260 characters.)
e2e_windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Wine's desktop process serves the clipboard on the X display it was started on, and stays about
# a second after the last program of the prefix has ended. A journey on a new display waits until
# no such process of an earlier display is left, so that the next one starts on its own.
e2e_no_foreign_desktop() {
    local pid environment
    for pid in $(pgrep -f 'explorer.exe /desktop' || true); do
        environment=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null) || continue
        grep -qxF "WINEPREFIX=$E2E_WINEPREFIX" <<<"$environment" || continue
        grep -qxF "DISPLAY=$DISPLAY" <<<"$environment" || return 1
    done
}

e2e_begin() {
    e2e_start_display
    e2e_until 20 e2e_no_foreign_desktop || e2e_fail "Wine's desktop of another display stayed"
    e2e_start_program "$1"
}

# Replaces the focused control's text by typing it, line by line, and checks that it arrived.
e2e_type_text() {
    local line first=1
    e2e_key ctrl+a
    while IFS= read -r line; do
        [ "$first" = 1 ] || e2e_key Return
        first=0
        e2e_type "$line"
    done <<<"$1"
    e2e_expect_eq "typed text arrived whole" "$1" "$(e2e_read_focused)"
}

# The foreground window as the helper lists it: its title, then "id<TAB>class<TAB>text" for each
# child, then "focus<TAB>id".
e2e_window_texts() { e2e_wine "$E2E_WINDOW_TEXTS" 2>/dev/null | tr -d '\r'; }

# True once the foreground dialog's file name box (an edit, or the edit of its combo box) shows
# this name.
e2e_dialog_name_is() {
    e2e_window_texts | NAME=$1 awk -F'\t' '($2 == "Edit" || $2 == "ComboBox") && $3 == ENVIRON["NAME"] {found = 1}
        END {exit !found}'
}

# Enters a name into the foreground file dialog, typed when it is ASCII (typed Chinese loses
# characters in Wine's dialog), else pasted; Return only once the dialog shows the whole name.
# Wine learns of a new X clipboard owner a moment later, and a paste before that may give the text
# before: the paste is tried again until the name shows.
e2e_enter_file_name() {
    local try
    if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
        xdotool type --delay 30 -- "$1"
    else
        e2e_set_clipboard "$1"
        for try in 1 2 3 4 5; do
            e2e_key ctrl+a ctrl+v
            e2e_until 2 e2e_dialog_name_is "$1" && break
        done
    fi
    e2e_until 10 e2e_dialog_name_is "$1" ||
        e2e_fail "the dialog's name box did not take [$1]: $(e2e_window_texts | grep -P '\t(Edit|ComboBox)\t')"
    e2e_key Return
}

# A control's identifier, from the tests' own table of the window.
e2e_control_id() {
    local id
    id=$(awk -F'\t' -v name="$1" '$2 == name {print $1}' "$E2E_SOURCE_DIR/tests/MainWindow.tsv")
    [ -n "$id" ] || e2e_fail "no control '$1' in the window table"
    echo "$id"
}

# A control's live text, line breaks as "\n", read without moving the focus (e2e_read clicks the
# control, and a click into InputArea digests what changed there); fails when it gives no answer.
e2e_shown() {
    local text
    text=$(e2e_wine "$E2E_WATCH_CONTROL" "$E2E_TITLE" "$(e2e_control_id "$1")" 2>/dev/null | tr -d '\r') ||
        e2e_fail "$1 gave no answer"
    printf '%s' "$text"
}

# Waits until a control shows the text, without moving the focus; prints every text it showed on
# the way, one a line.
e2e_watch_until() {
    local lines
    lines=$(e2e_wine "$E2E_WATCH_CONTROL" "$E2E_TITLE" "$(e2e_control_id "$1")" "$2" "${3:-20}" 2>/dev/null | tr -d '\r') ||
        e2e_fail "$1 did not come to [$2]; it showed: $(tr '\n' '|' <<<"$lines")"
    printf '%s' "$lines"
}

# A control's live text, asked of the control itself: "focused" or the control's name; of the main
# window also while a dialog is open. Fails when there is no such control or the window does not
# answer (a hung program's field is not empty).
e2e_control_text() {
    local which=$1 text
    [ "$which" = focused ] || which=$(e2e_control_id "$which")
    text=$(e2e_wine "$E2E_WINDOW_TEXTS" "$which" | tr -d '\r') ||
        e2e_fail "no answer reading control $1"
    printf '%s' "$text"
}

# Reads as lib.sh's do, clicking first; the text comes from the control instead of a copy.
e2e_read_focused() { e2e_control_text focused; }
e2e_read() {
    e2e_click "$1"
    e2e_control_text "$1"
}

e2e_expect_focus() {
    local expected=$1 listing focused
    listing=$(e2e_window_texts)
    # The listing is of the foreground window: a dialog's focus is none of the main window's.
    e2e_expect_eq "the main window is in the foreground" "$E2E_TITLE" "$(head -n 1 <<<"$listing")"
    focused=$(awk -F'\t' '$1 == "focus" {print $2}' <<<"$listing")
    if [ "$1" = none ]; then
        e2e_expect_eq "${2:-no control has the focus}" -1 "$focused"
    else
        e2e_expect_eq "${2:-$expected has the focus}" "$(e2e_control_id "$expected")" "$focused"
    fi
}

# Wine's message box copies nothing on Ctrl+C, so the helper reads it: "title|text" of the active
# message box (its title matching the pattern, if given), which must have one button and show no
# icon; then OK.
e2e_read_message_box() {
    local listing buttons
    e2e_wait_dialog "${1:-.*}" >/dev/null
    listing=$(e2e_window_texts)
    buttons=$(awk -F'\t' 'NR > 1 && $2 == "Button"' <<<"$listing" | wc -l)
    [ "$buttons" = 1 ] || e2e_fail "the message box has $buttons buttons: $listing"
    e2e_expect_eq "no icon in the message box" 0 \
        "$(awk -F'\t' '$1 == "icons" {print $2}' <<<"$listing")"
    e2e_key Return
    e2e_until 10 e2e_active_window_is "$E2E_WINDOW" || e2e_fail "the message box stayed"
    printf '%s|%s' "$(head -n1 <<<"$listing")" \
        "$(awk -F'\t' 'NR > 1 && $2 == "Static" && $3 != "" {print $3}' <<<"$listing")"
}
