#!/usr/bin/env bash
# On a Wayland desktop that offers an X server through XWayland (weston, headless), the window
# comes up as an X11 window, centred on the screen; a platform the user names still wins.
#
# weston is its own X window manager there, and it knows no "above" state (its _NET_SUPPORTED
# lists fullscreen and maximised only) nor keeps any window above others: stays-on-top is checked
# only where the window manager offers it. Where weston shows a window comes from its scene graph.
source "$(dirname "$0")/lib.sh"

# weston on a socket of its own, with its debug protocol for the scene graph; XWayland on the
# first free display, which its log names.
wayland_start_desktop() {
    export WAYLAND_DISPLAY="velorin-e2e-$$"
    weston --debug --backend=headless-backend.so --xwayland --socket="$WAYLAND_DISPLAY" \
        >"$E2E_TMP/weston.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_until 20 grep -q "xserver listening on display" "$E2E_TMP/weston.log" ||
        e2e_fail "weston offered no X server: $(tail -n 5 "$E2E_TMP/weston.log")"
    DISPLAY=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_TMP/weston.log")
    export DISPLAY XDG_SESSION_TYPE=wayland
    e2e_until 20 xdpyinfo || e2e_fail "XWayland on $DISPLAY not ready"
    e2e_log "weston on $WAYLAND_DISPLAY, XWayland on $DISPLAY"
}

# "x1 y1 x2 y2 role" of the program's top-level window as weston shows it (decorations
# included), by its title; "xdg_toplevel" is the role of a native Wayland window. weston names the
# process of a Wayland window only (pass its pid to require it). Empty when there is none.
wayland_shown_window() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        awk -v pid="${1:+PID $1,}" -v title="'$E2E_TITLE'" '
        index($0, title) && index($0, pid) {
            match($0, /role [^,]*/)
            role = substr($0, RSTART + 5, RLENGTH - 5)
            found = 1
            next
        }
        found && /position:/ { gsub(/[(),>-]/, " "); print $2, $3, $4, $5, role; exit }'
}

# Starts the program as a user's session would (the environment set above), with the platform
# named in QT_QPA_PLATFORM when one is given.
wayland_start_program() {
    local program
    program=$(realpath -- "$1")
    (cd "$E2E_TMP" && exec env ${2:+QT_QPA_PLATFORM="$2"} "$program") \
        >>"$E2E_TMP/program.log" 2>&1 &
    E2E_PID=$!
}

wayland_start_desktop
read -r screen_width screen_height < <(xdpyinfo |
    awk '/dimensions:/ {split($2, s, "x"); print s[1], s[2]}')

# No platform named: an X11 window on XWayland.
wayland_start_program "$1"
deadline=$((SECONDS + 20))
until E2E_WINDOW=$(e2e_find_window "$E2E_PID" "$E2E_TITLE") && [ -n "$E2E_WINDOW" ]; do
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended before showing its window"
    [ "$SECONDS" -ge "$deadline" ] &&
        e2e_fail "no X11 window on XWayland; weston shows: $(wayland_shown_window)"
    sleep 0.05
done
e2e_log "ok: X11 window $E2E_WINDOW on $DISPLAY"
sleep 0.5 # the window manager may still be placing it

read -r x1 y1 x2 y2 role < <(wayland_shown_window) || e2e_fail "weston shows no window"
e2e_log "weston shows it at ($x1,$y1)-($x2,$y2) on ${screen_width}x${screen_height}, role $role"
# Centred: the window's centre lies within half its decorations of the screen's centre (weston
# draws a title bar and a shadow around the 320 x 191 client area that the program cannot know).
off_x=$(((x1 + x2) - screen_width)) off_y=$(((y1 + y2) - screen_height))
slack_x=$(((x2 - x1) - 320)) slack_y=$(((y2 - y1) - 191))
e2e_expect_eq "centred across" "yes" \
    "$([ "${off_x#-}" -le "$slack_x" ] && echo yes || echo "no, off by $((off_x / 2))")"
e2e_expect_eq "centred down" "yes" \
    "$([ "${off_y#-}" -le "$slack_y" ] && echo yes || echo "no, off by $((off_y / 2))")"
if xprop -root _NET_SUPPORTED | grep -q _NET_WM_STATE_ABOVE; then
    e2e_expect_eq "stays on top" "yes" \
        "$(xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && echo yes || echo no)"
else
    e2e_log "the window manager offers no stays-on-top state: $(xprop -root _NET_SUPPORTED)"
fi
kill "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true

# A platform the user names wins: with QT_QPA_PLATFORM=wayland the window is a Wayland one.
wayland_start_program "$1" wayland
deadline=$((SECONDS + 20))
until read -r _ _ _ _ role < <(wayland_shown_window "$E2E_PID"); do
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended under QT_QPA_PLATFORM=wayland"
    [ "$SECONDS" -ge "$deadline" ] && e2e_fail "no window under QT_QPA_PLATFORM=wayland"
    sleep 0.2
done
e2e_expect_eq "named platform's window" "xdg_toplevel" "$role"
e2e_expect_eq "X11 windows then" "" "$(xdotool search --pid "$E2E_PID" 2>/dev/null || true)"
