# Shared steps of the end-to-end journeys: the real program on a private virtual X server with a
# light window manager, driven with real input (xdotool), read back through the clipboard (xclip).
#
# A journey is a bash script that ctest runs as `bash journey.sh PROGRAM`, with these set by
# tests/e2e/CMakeLists.txt (add_e2e_journey): E2E_SOURCE_DIR (the project's sources, for the
# tests' own table of the window, tests/MainWindow.tsv), E2E_VERSION (the project's version),
# E2E_HOME_PAGE (the home page address of the build),
# E2E_ARTIFACTS (screenshots and logs, kept), E2E_DRAG_SOURCE (helper program).
# E2E_LAUNCHER, set after sourcing this file, holds the words put before the program to start it
# (none: the program itself; windows/wine.sh puts Wine there).
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_begin "$1"                        # display + window manager + program, window active
#   e2e_expect_eq "hint shown" "如果要..." "$(e2e_read InputArea)"
#   e2e_click Sha1Option                  # any control by its name in the control table
#   e2e_click InputArea; e2e_type "中文"   # typed for real: Chinese as an input method commits it
#   e2e_paste "some text"                 # faster and exact: through the clipboard, ctrl+v
#   e2e_key Tab shift+Tab Return          # xdotool key names
#   e2e_drop_files "$file"                # a real drag and drop from a second program
#   e2e_wait_dialog "选择"                 # the active dialog, by title; then
#   e2e_answer_file_dialog "$path"        #   its name box answered (or e2e_cancel_dialog)
#   e2e_read_message_box                  # "title|text" of the open message box, then OK
#   e2e_screenshot after-drop             # $E2E_ARTIFACTS/<journey>-after-drop.png
#   e2e_close_and_expect_exit 0           # Alt+F4, then the exit code
#   e2e_close_during_digest               # Alt+F4 while a large file is digested
#
# Reading a control clicks it first (e2e_read), so it takes the keyboard focus: reading
# InputArea makes it report gaining the focus, like a user's click. e2e_read_focused reads
# whatever control has the focus without clicking. Texts come back as UTF-8, exactly as shown;
# InputArea's line breaks read as "\n". A read that gets no answer from the program fails; an
# empty text is read as "" only once the program has shown that it handled the copy keys.
# Every step fails the journey (exit 1) with a message when it cannot do its part, inside a
# command substitution too; all processes started here end on exit, whatever happens. (So a
# pipe reads a step's whole output: `e2e_read X | sed -n 1p`, not `head`, which cuts it short.)

set -Eeuo pipefail
shopt -s inherit_errexit

# A step that fails in a subshell ($(e2e_read ...)) would only end that subshell, and its caller
# would go on with an empty answer: it ends the journey instead.
E2E_MAIN_PID=$BASHPID
trap 'exit 1' USR1
e2e_end_journey() { [ "$BASHPID" = "$E2E_MAIN_PID" ] || kill -USR1 "$E2E_MAIN_PID"; }
# What a poll (e2e_until) tries may fail: that is "not yet", however deep in it.
e2e_step_failed() {
    [ -z "${E2E_POLLING:-}" ] || return 0
    e2e_log "FAIL: [$2] gave $1 at $3"
    e2e_end_journey
}
trap 'e2e_step_failed $? "$BASH_COMMAND" "${BASH_SOURCE[0]##*/}:$LINENO"' ERR

# The version is the project's, as CMake has it.
E2E_TITLE="Velorin哈希值计算工具${E2E_VERSION:?set by the e2e CMakeLists}"
E2E_NAME=$(basename "${0%.sh}")
: "${E2E_SOURCE_DIR:?set by the e2e CMakeLists}"
: "${E2E_ARTIFACTS:?set by the e2e CMakeLists}"
mkdir -p "$E2E_ARTIFACTS"

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/velorin-e2e.XXXXXX")
E2E_PIDS=()      # helpers to end on exit, newest last
E2E_LAUNCHER=()  # what starts the program, before its path
E2E_PID=""       # the program
E2E_WINDOW=""    # its main window
E2E_ORIGIN_X=0   # its client area's top-left on the screen
E2E_ORIGIN_Y=0

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }
e2e_fail() {
    e2e_log "FAIL: $*"
    e2e_screenshot "failure" || true
    e2e_end_journey
    exit 1
}

e2e_cleanup() {
    local pid
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill "$E2E_PID" 2>/dev/null || true
    fi
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${E2E_PIDS[i]}
        pkill -P "$pid" 2>/dev/null || true # what a helper started itself (input method engines)
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    [ -f "$E2E_TMP/program.log" ] && cp "$E2E_TMP/program.log" "$E2E_ARTIFACTS/$E2E_NAME-program.log"
    rm -rf "$E2E_TMP" 2>/dev/null || e2e_until 5 rm -rf "$E2E_TMP" || true
}
trap e2e_cleanup EXIT
trap "exit 143" TERM INT HUP

# A fresh private home, so no earlier run's settings (dialog history) reach the program.
export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/home/.config"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC

# Microseconds since the epoch.
e2e_now() { echo "${EPOCHREALTIME/./}"; }

# Microseconds from now until seconds (a decimal fraction too) have passed.
e2e_deadline() { echo $(($(e2e_now) + $(printf '%.0f' "${1}e6"))); }

# Waits until a command succeeds, trying every 50 ms; false once seconds (may be "0.5") passed.
e2e_until() {
    local deadline
    deadline=$(e2e_deadline "$1")
    shift
    until E2E_POLLING=1 "$@" >/dev/null 2>&1; do
        [ "$(e2e_now)" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}

# --- The desktop ---

# Xvfb on a free display (it picks the number itself), then openbox.
e2e_start_display() {
    local fifo="$E2E_TMP/displayfd"
    mkfifo "$fifo"
    # -noreset: without it the server resets when the probe below disconnects, and a client
    # connecting during the reset (openbox, often) is refused.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_PIDS+=($!)
    local number
    read -r -t 20 number <"$fifo" || e2e_fail "Xvfb did not start"
    export DISPLAY=":$number"
    e2e_until 10 xdpyinfo || e2e_fail "display $DISPLAY not ready"
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_until 10 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
    e2e_log "display $DISPLAY ready"
}

# The visible window of a process whose name matches the pattern; empty when none.
e2e_find_window() { xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1; }

# Waits for a visible window whose title matches and prints its id.
e2e_wait_window() {
    local pattern=$1 seconds=${2:-20} deadline=$((SECONDS + ${2:-20})) id
    while :; do
        id=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ "$SECONDS" -ge "$deadline" ] && e2e_fail "no window '$pattern' within ${seconds}s"
        sleep 0.05
    done
}

e2e_active_window_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# Top-left of a window's client area on the screen. (xdotool's own geometry counts the frame.)
e2e_client_origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             END {print x, y}'
}

# Starts the program and waits until its window is shown and active.
e2e_start_program() {
    local program
    program=$(realpath -- "$1")
    [ -x "$program" ] || e2e_fail "no program at $1"
    local started
    started=$(date +%s%N)
    (cd "$E2E_TMP" && exec ${E2E_LAUNCHER[@]+"${E2E_LAUNCHER[@]}"} "$program") \
        >"$E2E_TMP/program.log" 2>&1 &
    E2E_PID=$!
    local deadline=$((SECONDS + 20))
    until E2E_WINDOW=$(e2e_find_window "$E2E_PID" "$E2E_TITLE") && [ -n "$E2E_WINDOW" ]; do
        kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended before showing its window"
        [ "$SECONDS" -ge "$deadline" ] && e2e_fail "the window did not appear"
        sleep 0.05
    done
    e2e_log "window shown $((($(date +%s%N) - started) / 1000000)) ms after the start"
    e2e_until 10 e2e_active_window_is "$E2E_WINDOW" || xdotool windowactivate --sync "$E2E_WINDOW"
    # The window manager may still centre the frame once it knows it; let the place settle.
    sleep 0.3
    read -r E2E_ORIGIN_X E2E_ORIGIN_Y < <(e2e_client_origin "$E2E_WINDOW")
    e2e_log "program $E2E_PID, window $E2E_WINDOW at $E2E_ORIGIN_X,$E2E_ORIGIN_Y"
}

e2e_begin() {
    e2e_start_display
    e2e_start_program "$1"
}

# --- Controls, by their place in the control table ---

# "x y width height" of a control, from the tests' own table of the window (never the program's).
e2e_control_box() {
    local box
    box=$(awk -F'\t' -v name="$1" '$2 == name {print $4, $5, $6, $7}' "$E2E_SOURCE_DIR/tests/MainWindow.tsv")
    [ -n "$box" ] || e2e_fail "no control '$1' in the window table"
    echo "$box"
}

# Screen point of a control's middle.
e2e_control_point() {
    local x y w h
    read -r x y w h < <(e2e_control_box "$1")
    echo "$((E2E_ORIGIN_X + x + w / 2)) $((E2E_ORIGIN_Y + y + h / 2))"
}

# Moves the pointer there and waits until it is; --sync would wait for a move that never comes when
# the pointer is there already (a second click on the same control), for many seconds.
e2e_point_at() {
    local at
    at=$(xdotool getmouselocation | awk '{sub("x:", "", $1); sub("y:", "", $2); print $1, $2}')
    [ "$at" = "$1 $2" ] || xdotool mousemove --sync "$1" "$2"
}

e2e_click() {
    local x y
    read -r x y < <(e2e_control_point "$1")
    e2e_point_at "$x" "$y"
    xdotool click "${2:-1}"
    sleep 0.15
}

e2e_key() {
    local key
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.1
    done
}

# Characters that no key has (Chinese, ...) are typed as an input method gives them: committed
# through the program's X input method, from a compose table made here, in which each character of
# the journey's own text has a sequence of keypad keys: "/" and four digits. (xdotool's own way,
# binding a spare key to the character for a moment, races with Wine's reading of the changed key
# map and loses or repeats characters, with Qt too when the machine is busy.) The program's input
# method (Qt's compose input, Wine's X input method) reads the table when the program starts.
export XCOMPOSEFILE="$E2E_TMP/Compose"
declare -A E2E_COMPOSE_KEYS
e2e_composed=0
while IFS= read -r character; do
    E2E_COMPOSE_KEYS[$character]="KP_Divide $(printf '%04d' "$e2e_composed" | sed 's/./KP_& /g')"
    e2e_composed=$((e2e_composed + 1))
    printf '%s : "%s"\n' "$(sed -E 's/([A-Za-z_0-9]+)/<\1>/g' <<<"${E2E_COMPOSE_KEYS[$character]}")" \
        "$character" >>"$XCOMPOSEFILE"
done < <({ grep -oP '[^\x00-\x7f]' "$0" || true; } | sort -u)

# Types as a user does: ASCII on its keys, anything else through its compose sequence.
e2e_type() {
    local text=$1 ascii character
    while [ -n "$text" ]; do
        ascii=${text%%[^ -~]*}
        if [ -n "$ascii" ]; then
            xdotool type --delay 30 -- "$ascii"
            text=${text:${#ascii}}
            continue
        fi
        character=${text:0:1}
        [ -n "${E2E_COMPOSE_KEYS[$character]:-}" ] || e2e_fail "'$character' is not in the journey's text"
        xdotool key --delay 20 ${E2E_COMPOSE_KEYS[$character]}
        text=${text:1}
    done
    sleep 0.2
}


# The clipboard's text, up to a NUL: Wine's rich edit hands over a NUL and stray bytes after its
# text. Fails when its owner does not answer.
e2e_clipboard() {
    timeout 5 xclip -o -selection clipboard 2>/dev/null | head -z -n1 | tr -d '\0' ||
        e2e_fail "the clipboard's owner did not answer"
}

e2e_clipboard_is() { [ "$(e2e_clipboard)" = "$1" ]; }

# Puts text on the clipboard, and waits until it is there.
e2e_set_clipboard() {
    printf "%s" "$1" | xclip -i -selection clipboard >/dev/null 2>&1
    e2e_until 5 e2e_clipboard_is "$1" || e2e_fail "the clipboard did not take [$1]"
}

# Replaces the focused control's text with this one through the clipboard (ctrl+a, ctrl+v).
e2e_paste() {
    e2e_set_clipboard "$1"
    e2e_key ctrl+a ctrl+v
}

# True once the program has handled every X event sent to it so far. Qt answers a ping while it
# reads its X events and delivers the keys read with it right after: the second answer comes
# after that.
e2e_program_answers() {
    [ -x "${E2E_WINDOW_PING:-}" ] || e2e_fail "no window ping program"
    "$E2E_WINDOW_PING" "$E2E_WINDOW" 5000 && "$E2E_WINDOW_PING" "$E2E_WINDOW" 5000
}

# Copies the focused control's whole text (ctrl+a, ctrl+c) and prints it. An empty control
# copies nothing: the marker stays on the clipboard although the program has handled the keys.
e2e_read_focused() {
    local marker="e2e-nothing-copied-$RANDOM$RANDOM" text deadline
    e2e_set_clipboard "$marker"
    e2e_key ctrl+a ctrl+c
    e2e_program_answers || e2e_fail "the program did not answer a read"
    # An input method may hand the keys back a little later; then the copy comes later.
    deadline=$(e2e_deadline 2)
    while text=$(e2e_clipboard) && [ "$text" = "$marker" ]; do
        [ "$(e2e_now)" -ge "$deadline" ] && text="" && break
        sleep 0.05
    done
    printf '%s' "$text"
}

e2e_read() {
    e2e_click "$1"
    e2e_read_focused
}

# --- Drops and dialogs ---

# Drags these files from a second program and drops them onto a control (InputArea unless
# E2E_DROP_TARGET names another). Prints the drop action the source saw ("copy", "move", "none").
e2e_drop_files() {
    [ -x "${E2E_DRAG_SOURCE:-}" ] || e2e_fail "no drag source program"
    "$E2E_DRAG_SOURCE" "$@" >"$E2E_TMP/drag.out" 2>"$E2E_TMP/drag.log" &
    local source=$!
    E2E_PIDS+=("$source")
    local window
    window=$(e2e_wait_window "^e2e drag source\$")
    local sx sy tx ty
    read -r sx sy < <(e2e_client_origin "$window")
    sx=$((sx + 40)) sy=$((sy + 30))
    read -r tx ty < <(e2e_control_point "${E2E_DROP_TARGET:-InputArea}")
    xdotool mousemove --sync "$sx" "$sy" mousedown 1
    sleep 0.2
    local step
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove "$((sx + (tx - sx) * step / 10))" "$((sy + (ty - sy) * step / 10))"
        sleep 0.08
    done
    sleep 0.2
    xdotool mouseup 1
    # The target fetches the data after the release; the source ends once the drag is over.
    e2e_until 10 bash -c "! kill -0 $source" || e2e_fail "the drag did not end"
    wait "$source" 2>/dev/null || true
    cat "$E2E_TMP/drag.out"
}

e2e_wait_main_window_active() {
    e2e_until 10 e2e_active_window_is "$E2E_WINDOW" || e2e_fail "${1:-the dialog} stayed"
}

# Answers the active file dialog with a path (typed into its name box through the clipboard).
e2e_answer_file_dialog() {
    e2e_paste "$1"
    e2e_key Return
    e2e_wait_main_window_active "the file dialog"
}

e2e_cancel_dialog() { e2e_key Escape; e2e_wait_main_window_active; }

# The active window once it is another than the main window (a dialog or message box) and its
# title matches the pattern (any title by default); prints its id.
e2e_wait_dialog() {
    local pattern=${1:-.*} deadline=$((SECONDS + ${2:-20})) id
    while :; do
        id=$(xdotool getactivewindow 2>/dev/null || true)
        if [ -n "$id" ] && [ "$id" != "$E2E_WINDOW" ] &&
            xdotool getwindowname "$id" 2>/dev/null | grep -Eq -- "$pattern"; then
            echo "$id"
            return 0
        fi
        [ "$SECONDS" -ge "$deadline" ] && e2e_fail "no dialog '$pattern' became active"
        sleep 0.05
    done
}

# Prints "title|text" of the active message box (its title matching the pattern, if given),
# then closes it with OK (Return).
e2e_read_message_box() {
    local copied title text
    e2e_wait_dialog "${1:-.*}" >/dev/null
    e2e_set_clipboard "e2e-nothing-copied"
    e2e_key ctrl+c
    e2e_until 5 eval '! e2e_clipboard_is e2e-nothing-copied' || e2e_fail "the message box copied nothing"
    copied=$(e2e_clipboard)
    # Qt copies a message box as: dashes, title, dashes, text, dashes, buttons, dashes.
    title=$(printf '%s\n' "$copied" | awk '/^-+$/ {n++; next} n == 1')
    text=$(printf '%s\n' "$copied" | awk '/^-+$/ {n++; next} n == 2')
    e2e_key Return
    e2e_wait_main_window_active "the message box"
    printf '%s|%s' "$title" "$text"
}

# --- Expected values, from other tools than the program's ---

# The digest (md5, sha1 or crc32) of the bytes on standard input, as the program shows it.
e2e_digest_of_bytes() {
    python3 -c 'import sys, hashlib, zlib
data, kind = sys.stdin.buffer.read(), sys.argv[1]
print("%08X" % zlib.crc32(data) if kind == "crc32" else hashlib.new(kind, data).hexdigest().upper())' "$1"
}

# The digest a typed text must show: over its code page 936 bytes, each line break as CR LF.
e2e_digest() {
    printf '%s' "$2" | iconv -f UTF-8 -t CP936 | sed 's/$/\r/; $ s/\r$//' | e2e_digest_of_bytes "$1"
}

e2e_file_digest() { e2e_digest_of_bytes "$1" <"$2"; }

# --- Results ---

e2e_screenshot() {
    [ -n "${DISPLAY:-}" ] || return 0
    import -window root "$E2E_ARTIFACTS/$E2E_NAME-$1.png"
}

e2e_expect_eq() {
    if [ "$2" != "$3" ]; then
        e2e_fail "$1: expected [$2], got [$3]"
    fi
    e2e_log "ok: $1"
}

# Checks a file's bytes against a file of the bytes expected, waiting up to 10 s for them (the
# program may still be writing it); both shown in hex when they differ.
e2e_expect_file_bytes() {
    if ! e2e_until 10 cmp -s "$2" "$3"; then
        e2e_log "expected: $(od -An -tx1 "$2" | tr -d '\n')"
        e2e_log "written:  $(od -An -tx1 "$3" 2>/dev/null | tr -d '\n')"
        e2e_fail "$1: the bytes differ"
    fi
    e2e_log "ok: $1"
}

# Checks a control's text, reading it again for up to seconds (10) first: workers and the loop
# may still be at it. Every read must get an answer.
e2e_expect_control() {
    local what=$1 control=$2 expected=$3 actual deadline
    deadline=$(e2e_deadline "${4:-10}")
    until actual=$(e2e_read "$control") && [ "$actual" = "$expected" ]; do
        [ "$(e2e_now)" -ge "$deadline" ] && break
        sleep 0.2
    done
    e2e_expect_eq "$what" "$expected" "$actual"
}

# Waits up to seconds (10, a fraction too) for the program to end; its exit code in E2E_EXIT_CODE.
# Not in a subshell: only the program's parent shell learns its exit code.
e2e_wait_exit() {
    local seconds=${1:-10}
    e2e_until "$seconds" bash -c "! kill -0 $E2E_PID" ||
        e2e_fail "the program did not end within ${seconds}s"
    E2E_EXIT_CODE=0
    wait "$E2E_PID" || E2E_EXIT_CODE=$?
    E2E_PID=""
}

# Alt+F4, then the exit code within seconds (10).
e2e_close_and_expect_exit() {
    xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || true
    e2e_key alt+F4
    e2e_wait_exit "${2:-10}"
    e2e_expect_eq "exit code" "$1" "$E2E_EXIT_CODE"
}

# Files and folders of the journey's temporary folder (the private home too), with size and time;
# the helpers' own logs aside.
e2e_written_files() {
    find "$E2E_TMP" -mindepth 1 ! -path "$E2E_TMP/*.log" -printf '%P %s %T@\n' | sort
}

# Closes the window while a file is digested (a large sparse file dropped, the busy notice read
# back): the program must end at once, with exit code 0, and write nothing on its way out.
e2e_close_during_digest() {
    local large="$E2E_TMP/large.bin" before
    truncate -s 16G "$large"
    # The focus leaves InputArea first: leaving it later would digest the description as a text.
    e2e_click Md5Option
    e2e_drop_files "$large" >/dev/null
    e2e_expect_control "busy notice during a digest" HashField "正在计算哈希值，请稍候。。。"
    before=$(e2e_written_files)
    xdotool key alt+F4
    e2e_wait_exit 1
    e2e_expect_eq "exit code of a close during a digest" 0 "$E2E_EXIT_CODE"
    e2e_expect_eq "nothing written on the way out" "$before" "$(e2e_written_files)"
}

# A stand-in browser first on PATH (and as BROWSER), so no real one starts. It records each address
# it is asked to open in the file named by E2E_OPENED. Not in a subshell: it changes PATH.
e2e_record_browser() {
    E2E_OPENED="$E2E_TMP/opened-addresses"
    local opened=$E2E_OPENED
    mkdir -p "$E2E_TMP/bin"
    printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$opened" >"$E2E_TMP/bin/xdg-open"
    chmod +x "$E2E_TMP/bin/xdg-open"
    export PATH="$E2E_TMP/bin:$PATH" BROWSER="$E2E_TMP/bin/xdg-open"
}

# The three answers of the comparison for a shown digest: its lower case matches, with a prefix it
# does not, and no reference at all is asked for.
e2e_compare_references() {
    e2e_click ReferenceField
    xdotool type --delay 30 "${1,,}"
    e2e_click CompareButton
    e2e_screenshot message-box
    e2e_expect_eq "lower-case reference" "恭喜！|哈希校验值相同！" "$(e2e_read_message_box "恭喜！")"
    e2e_click ReferenceField
    e2e_key ctrl+a
    xdotool type --delay 30 "0x${1,,}"
    e2e_click CompareButton
    e2e_expect_eq "reference with a prefix" "注意！|哈希校验值不同！" "$(e2e_read_message_box "注意！")"
    e2e_click ReferenceField
    e2e_key ctrl+a BackSpace
    e2e_click CompareButton
    e2e_expect_eq "no reference" "注意！|请输入参照哈希值！" "$(e2e_read_message_box "注意！")"
}
