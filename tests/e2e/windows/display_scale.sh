#!/usr/bin/env bash
# The window at 100 %, 150 % and 200 % (LogPixels 96, 144 and 192 in the prefix), read from the live
# window with e2e_window_layout and compared with the tests' own table of the window, scaled: the
# client area, every control's class, place and text within 2 px; every label's and button's text
# fits its control in the GUI font of the scale, and HashField draws its text in that font; the
# window's icons, as Wine hands them to the X window, at the sizes of the scale. A screenshot of
# each, for the option buttons' texts and the look.
source "$(dirname "$0")/wine.sh"

: "${E2E_WINDOW_LAYOUT:?set by the Windows e2e CMakeLists}"
table="$E2E_SOURCE_DIR/tests/MainWindow.tsv"

set_dpi() {
    if [ "$1" = default ]; then
        e2e_wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
    else
        e2e_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
            >/dev/null 2>&1 || e2e_fail "LogPixels $1 not set"
    fi
}
# The prefix is shared with the other journeys: it goes back to the default scale whatever happens.
trap 'set_dpi default; e2e_cleanup' EXIT

# Wine's desktop process hands its DPI on to the programs that start while it lives, and stays a
# moment after the last one: a new DPI takes only once it has gone.
no_desktop_left() {
    local pid
    for pid in $(pgrep -f 'explorer.exe /desktop'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$E2E_WINEPREFIX" && return 1
    done
    return 0
}

# True when a value is the one at 96 dpi scaled to dpi, within 2 px.
near_scaled() {
    local actual=$1 base=$2 dpi=$3 off
    off=$((actual * 96 - base * dpi))
    [ "${off#-}" -le $((2 * 96)) ]
}

# The class of each kind of control, as Windows names them.
declare -A class_of=([label]=Static [button]=Button [option]=Button [edit]=Edit [richedit]=RichEdit20W)

# Checks the window at that dpi; the stock font's height at 96 dpi is in stock96.
check_layout() {
    local dpi=$1 layout line width height
    layout=$(e2e_wine "$E2E_WINDOW_LAYOUT" 2>/dev/null | tr -d '\r') || e2e_fail "no layout at $dpi dpi"
    e2e_log "layout at $dpi dpi:"$'\n'"$layout"
    e2e_expect_eq "$dpi dpi: the window's dpi" "$dpi" "$(awk -F'\t' '$1 == "dpi" {print $2}' <<<"$layout")"
    e2e_expect_eq "$dpi dpi: title" \
        "$(awk -F'\t' '$1 == "title" {print $2}' "$table" | sed "s/{version}/$E2E_VERSION/")" \
        "$(awk -F'\t' '$1 == "title" {print $2}' <<<"$layout")"
    read -r width height < <(awk -F'\t' '$1 == "client" {print $2, $3}' <<<"$layout")
    read -r base_width base_height < <(awk -F'\t' '$1 == "client" {print $2, $3}' "$table")
    near_scaled "$width" "$base_width" "$dpi" && near_scaled "$height" "$base_height" "$dpi" ||
        e2e_fail "$dpi dpi: client area ${width}x$height"
    e2e_log "ok: $dpi dpi: client area ${width}x$height"

    # Wine gives the X window the big icon, then the small one: width, height, then the pixels.
    local icons
    icons=$(xprop -id "$E2E_WINDOW" -notype 32c _NET_WM_ICON | cut -d= -f2 | tr -d ' \n' | tr ',' '\n' |
        awk 'NR == next_at {w = $1} NR == next_at + 1 {printf "%s%dx%d", sep, w, $1; sep = " "
             next_at += 2 + w * $1} BEGIN {next_at = 1}')
    e2e_expect_eq "$dpi dpi: icons" "$((32 * dpi / 96))x$((32 * dpi / 96)) $((16 * dpi / 96))x$((16 * dpi / 96))" "$icons"

    local id name kind x y w h text class ax ay aw ah tw th lead last_x shown
    while IFS=$'\t' read -r id name kind x y w h text; do
        IFS=$'\t' read -r _ class ax ay aw ah tw th lead last_x shown < <(grep -P "^$id\t" <<<"$layout") ||
            e2e_fail "$dpi dpi: no control $id ($name)"
        [ "$class" = "${class_of[$kind]}" ] || e2e_fail "$dpi dpi: $name is a $class"
        for pair in "$ax $x" "$ay $y" "$aw $w" "$ah $h"; do
            near_scaled ${pair% *} ${pair#* } "$dpi" ||
                e2e_fail "$dpi dpi: $name at $ax,$ay ${aw}x$ah, not $x,$y ${w}x$h scaled"
        done
        [ "$shown" = "$text" ] || e2e_fail "$dpi dpi: $name shows [$shown], not [$text]"
        case $kind in
        label | button)
            # A button's frame takes 2 px of 96 on each side.
            local room=$aw
            [ "$kind" = button ] && room=$((aw - 4 * dpi / 96))
            [ "$tw" -le "$room" ] && [ "$th" -le "$ah" ] ||
                e2e_fail "$dpi dpi: $name's text is ${tw}x$th, its room ${room}x$ah"
            ;;
        edit)
            # Its last character starts where the text before it ends, past a margin of a few px.
            [ -z "$text" ] || { [ "$last_x" -ge "$lead" ] && [ "$last_x" -le $((lead + 6 * dpi / 96)) ]; } ||
                e2e_fail "$dpi dpi: $name draws its last character at $last_x, not just past $lead"
            ;;
        esac
    done < <(grep -P '^[0-9]+\t' "$table")
    e2e_log "ok: $dpi dpi: every control in place, in its font, its text fitting"
}

first=1
for dpi in 96 144 192; do
    e2e_until 20 no_desktop_left || e2e_fail "Wine's desktop stayed"
    set_dpi "$dpi"
    if [ "$first" = 1 ]; then
        e2e_begin "$1"
        first=0
    else
        e2e_start_program "$1"
    fi
    check_layout "$dpi"
    e2e_screenshot "dpi-$dpi"
    e2e_close_and_expect_exit 0
done
