#!/usr/bin/env bash
# Input that reaches the window in one batch while reports still wait (xdotool sends a click's
# press and release, or a whole drag, at once): a quick click from InputArea onto an option
# digests the typed text with the kind selected before it; a quick drag of selected text ends
# where the button came up, and leaves nothing pending for the next click.
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

for round in 1 2 3 4 5 6; do
    text="quick$round"
    e2e_click Md5Option
    e2e_click InputArea
    e2e_key ctrl+a
    xdotool type --delay 30 "$text"
    e2e_click Crc32Option
    e2e_expect_eq "round $round: the MD5 of the text typed before the click" \
        "$(printf '%s' "$text" | md5sum | cut -c1-32 | tr a-f A-F)" "$(e2e_read HashField)"
done

for round in 1 2 3; do
    e2e_click InputArea
    e2e_key ctrl+a
    xdotool type --delay 30 "dragged text $round"
    e2e_key ctrl+a
    e2e_click ReferenceField
    e2e_key ctrl+a Delete
    read -r x y _ _ < <(e2e_control_box InputArea)
    px=$((E2E_ORIGIN_X + x + 20))
    py=$((E2E_ORIGIN_Y + y + 8))
    # Pressed on the selection, InputArea takes the focus and reports it; the drag follows.
    xdotool mousemove --sync "$px" "$py" mousedown 1 mousemove $((px + 10)) "$py" \
        mousemove $((px + 40)) "$py" mouseup 1
    sleep 0.3
    # A drag still waiting for its button would drop here on this click.
    e2e_click ReferenceField
    e2e_type "q$round"
    e2e_expect_eq "drag $round: the next click and keys went where they were aimed" \
        "q$round" "$(e2e_read_focused)"
    e2e_expect_eq "drag $round: InputArea kept its text" "dragged text $round" \
        "$(e2e_read InputArea)"
done

e2e_close_and_expect_exit 0
