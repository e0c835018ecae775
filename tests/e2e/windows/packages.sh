#!/usr/bin/env bash
# What `make windows` ships, tried under Wine as a user of Windows would: the program is one file
# under 6 MB that needs no DLL beside it; the zip holds that file with its licence and the
# third-party notices, and it runs from wherever it is unpacked; the installer shows the MIT licence
# on its licence page, and (silent, /S) puts the program and both texts under Program Files with a
# Start-menu entry, an uninstaller and an entry in the system's program list; the program starts
# from the Start-menu entry; the uninstaller takes all of it away again.
source "$(dirname "$0")/wine.sh"
: "${E2E_ZIP:?}" "${E2E_SETUP:?}" "${E2E_OBJDUMP:?}"

program=$(realpath -- "$1")
size=$(stat -c %s "$program")
[ "$size" -lt $((6 * 1024 * 1024)) ] || e2e_fail "the program has $size bytes"
e2e_log "ok: the program has $size bytes"
while read -r dll; do
    [ -n "$(find "$E2E_WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -iname "$dll")" ] ||
        e2e_fail "the program needs $dll, which Windows does not have"
done < <("$E2E_OBJDUMP" -p "$program" | awk '/DLL Name:/ {print $3}')
e2e_log "ok: the program needs no DLL but the system's"

# The texts as the repository has them, with the CR LF line ends of Windows text files.
expect_licence_texts() {
    local folder=$1
    grep -qF "Copyright (c) 2026 the Velorin Hash authors" "$folder/LICENSE.txt" ||
        e2e_fail "$folder/LICENSE.txt names no copyright of the Velorin Hash authors"
    sed 's/$/\r/' "$E2E_SOURCE_DIR/LICENSE" | cmp -s - "$folder/LICENSE.txt" ||
        e2e_fail "$folder/LICENSE.txt is not the project's LICENSE"
    sed 's/$/\r/' "$E2E_SOURCE_DIR/THIRD-PARTY-NOTICES.txt" |
        cmp -s - "$folder/THIRD-PARTY-NOTICES.txt" ||
        e2e_fail "$folder/THIRD-PARTY-NOTICES.txt is not the project's notices"
}

unpacked="$E2E_TMP/unpacked"
mkdir "$unpacked"
unzip -q "$E2E_ZIP" -d "$unpacked"
e2e_expect_eq "the zip holds the program and its licence texts" \
    "LICENSE.txt THIRD-PARTY-NOTICES.txt velorin-hash.exe" "$(ls -A "$unpacked" | sort | xargs)"
expect_licence_texts "$unpacked"
cmp -s "$program" "$unpacked/velorin-hash.exe" ||
    e2e_fail "the zip holds another build of the program: make windows packs it anew"
e2e_begin "$unpacked/velorin-hash.exe"
e2e_close_and_expect_exit 0

installed="$E2E_WINEPREFIX/drive_c/Program Files/Velorin Hash"
menu="$E2E_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Velorin Hash"
listed='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velorin Hash'
if [ -e "$installed/Uninstall.exe" ]; then
    e2e_log "an earlier run's installation is still there: uninstalled first"
    e2e_wine "$installed/Uninstall.exe" /S _?="$(e2e_windows_path "$installed")"
fi
rm -rf "$installed" "$menu"

# Interactive: the welcome page, Next, the licence page with the MIT licence; then cancelled. The
# installer speaks the system's language (here Chinese): its windows are "Velorin Hash" and a word,
# its Next button is the control with id 1.
setup_title="^Velorin Hash "
# Not through a function: its shell would take the cancelled installer's exit code for a failed step.
"${E2E_LAUNCHER[@]}" "$E2E_SETUP" >"$E2E_TMP/setup.log" 2>&1 &
setup_pid=$!
setup_window=$(e2e_wait_window "$setup_title" 60)
xdotool windowactivate --sync "$setup_window"
welcome_shown() { e2e_window_texts | grep -qP "^1\tButton\t"; }
e2e_until 20 welcome_shown || e2e_fail "no welcome page: $(e2e_window_texts)"
e2e_key Return
licence_shown() { e2e_window_texts | grep -qF "Permission is hereby granted, free of charge"; }
e2e_until 20 licence_shown || e2e_fail "no licence page: $(e2e_window_texts)"
e2e_window_texts | grep -qF "Copyright (c) 2026 the Velorin Hash authors" ||
    e2e_fail "the licence page names no copyright: $(e2e_window_texts)"
e2e_screenshot licence-page
e2e_log "ok: the installer shows the MIT licence"
e2e_key Escape
# Asked whether to quit, yes.
quit_asked() { xdotool search --onlyvisible --name "$setup_title" | grep -qvx "$setup_window"; }
e2e_until 20 quit_asked ||
    e2e_fail "the installer did not ask whether to quit"
e2e_key Return
setup_ended() { ! kill -0 "$setup_pid" 2>/dev/null; }
e2e_until 20 setup_ended || e2e_fail "the cancelled installer did not end"
[ ! -e "$installed" ] || e2e_fail "the cancelled installer left $installed"

e2e_wine "$E2E_SETUP" /S || e2e_fail "the installer failed"
cmp -s "$program" "$installed/velorin-hash.exe" || e2e_fail "the program was not installed"
expect_licence_texts "$installed"
[ -f "$installed/Uninstall.exe" ] || e2e_fail "no uninstaller was installed"
[ -f "$menu/Velorin Hash.lnk" ] || e2e_fail "no Start-menu entry: $(ls -R "$menu/.." 2>&1)"
e2e_wine reg query "$listed" >/dev/null 2>&1 || e2e_fail "not in the system's program list"
e2e_log "ok: installed"

# Started from the Start-menu entry: Wine's start waits for the program and gives its exit code.
(cd "$E2E_TMP" && exec "${E2E_LAUNCHER[@]}" start /wait \
    'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Velorin Hash\Velorin Hash.lnk') \
    >"$E2E_TMP/program.log" 2>&1 &
E2E_PID=$!
E2E_WINDOW=$(e2e_wait_window "^$E2E_TITLE\$")
started=$(xprop -id "$E2E_WINDOW" _NET_WM_PID | awk '{print $NF}')
e2e_expect_eq "the installed program started" 'C:\Program Files\Velorin Hash\velorin-hash.exe' \
    "$(tr '\0' '\n' <"/proc/$started/cmdline" | head -n1)"
e2e_screenshot installed
e2e_close_and_expect_exit 0

e2e_wine "$installed/Uninstall.exe" /S || e2e_fail "the uninstaller failed"
# It runs on from a copy of itself, so that it can remove its own file.
gone() { [ ! -e "$installed" ] && [ ! -e "$menu" ] && ! e2e_wine reg query "$listed" >/dev/null 2>&1; }
e2e_until 20 gone || e2e_fail "left behind: $(find "$installed" "$menu" 2>/dev/null)" \
    "$(e2e_wine reg query "$listed" 2>/dev/null)"
e2e_log "ok: uninstalled"
