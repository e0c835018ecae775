#!/usr/bin/env bash
# Runs lintian on the Debian package, installs it on this machine, checks what it put where a
# desktop, a software centre and man look for it and that the program carries every protection
# Debian builds its packages with, starts the installed program under a private X server, waits for
# its window (titled with the package's version) and closes it with Alt+F4 as a user would.
# Removes the package again unless it was installed before. Needs root.
# The .deb's Homepage and the AppStream url must be the address its build was configured with
# (VELORIN_HOME_PAGE in the CMakeCache.txt beside the package, unless given).
# Usage: tests/package/test-package.sh <velorin-hash_*.deb> [home page address]
set -euo pipefail

deb=$(realpath "$1")
package=velorin-hash

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "installing a package needs root"
[ -f "$deb" ] || fail "no package at $1"
home_page=${2:-$(sed -n 's/^VELORIN_HOME_PAGE:STRING=//p' "$(dirname "$deb")/CMakeCache.txt" 2>/dev/null)}
[ -n "$home_page" ] || fail "no home page address given, and no CMakeCache.txt beside the package"

work=$(mktemp -d)
installed_before=no
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" && installed_before=yes
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [ "$installed_before" = no ]; then
        dpkg -r "$package" >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The libraries come from dpkg-shlibdeps; a package without them would install and not start.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libssl3 libc6 fonts-wqy-microhei; do
    grep -q "\b$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

homepage_field=$(dpkg-deb -f "$deb" Homepage)
[ "$homepage_field" = "$home_page" ] || fail "Homepage is '$homepage_field', not '$home_page'"

# What Debian's own checks say of the package; informational tags may stay, nothing stronger.
# Run as root, it warns that root is not recommended: that line is no finding.
TMPDIR=$work lintian --display-info --fail-on error,warning "$deb" \
    >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian found errors or warnings"; }
grep -v "root privileges" "$work/lintian.log" || true
# Without it, fcitx5 (the input method of most Chinese desktops) gives the window no pinyin.
grep -q "\bfcitx5-frontend-qt6\b" <<<"$(dpkg-deb -f "$deb" Recommends)" ||
    fail "Recommends lacks fcitx5-frontend-qt6"

echo "Installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install"; }
dpkg-query -W -f='${Status}' "$package" | grep -q "ok installed" || fail "not installed"

program=$(command -v velorin-hash) || fail "velorin-hash is not on the PATH"
[ "$program" = /usr/bin/velorin-hash ] || fail "program at $program"
desktop=/usr/share/applications/velorin-hash.desktop
[ -f "$desktop" ] || fail "no $desktop"
grep -qx "Exec=velorin-hash" "$desktop" || fail "desktop entry does not start velorin-hash"
grep -qx "Icon=velorin-hash" "$desktop" || fail "desktop entry does not name the icon"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"

# Every size a desktop asks for, from the panel's 16 px to the application grid's 256 px.
icons=/usr/share/icons/hicolor
for side in 16 22 24 32 48 64 128 256; do
    icon=$icons/${side}x$side/apps/velorin-hash.png
    [ -f "$icon" ] || fail "no $icon"
    [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
        fail "$icon is no PNG"
    # PNG header: width and height, 4 bytes each, big-endian, at offset 16.
    [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" = "$side $side" ] ||
        fail "$icon is not $side x $side"
done
grep -q "<svg" "$icons/scalable/apps/velorin-hash.svg" || fail "no scalable icon"

metainfo=/usr/share/metainfo/com.example.velorin_hash.metainfo.xml
[ -f "$metainfo" ] || fail "no $metainfo"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "the metainfo does not validate"; }
grep -q "<launchable type=\"desktop-id\">velorin-hash.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
# As a software centre reads it: XML, its escapes undone.
url=$(python3 -c 'import sys, xml.etree.ElementTree as T
print(T.parse(sys.argv[1]).getroot().findtext("url[@type=\"homepage\"]"))' "$metainfo") || url="(no XML: $metainfo)"
[ "$url" = "$home_page" ] || fail "the metainfo's home page is '$url', not '$home_page'"
[ "$(man -w velorin-hash)" = /usr/share/man/man1/velorin-hash.1.gz ] || fail "man finds no page"
grep -q "^License: Expat" /usr/share/doc/velorin-hash/copyright ||
    fail "copyright names no MIT licence"
# A new version needs its changelog entry.
version=$(dpkg-deb -f "$deb" Version)
title="Velorin哈希值计算工具$version"
zcat /usr/share/doc/velorin-hash/changelog.gz | head -n1 | grep -qF "velorin-hash ($version)" ||
    fail "the changelog's last entry is not of version $version"

# Every protection Debian builds its packages with, in the installed program and in the compile
# commands of the build that made the package (beside it).
"$(dirname "$0")/../../tools/check-hardening.sh" "$program" "$(dirname "$deb")" ||
    fail "the installed program lacks a protection"

# A private display and a window manager, so that Alt+F4 closes the window as on a desktop.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

velorin-hash >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
window=$(timeout 30 xdotool search --sync --onlyvisible --name "Velorin" | head -n1) || {
    cat "$work/program.log" >&2
    fail "the installed program showed no window"
}
shown=$(xdotool getwindowname "$window")
[ "$shown" = "$title" ] || fail "window titled '$shown'"
echo "Window $window shown: $shown"

xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers alt+F4
status=0
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "Alt+F4 did not end the program"
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/program.log" >&2; fail "the program ended with $status"; }
echo "PASS: package installs, starts, shows its window and closes"
