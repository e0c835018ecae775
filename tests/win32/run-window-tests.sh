#!/usr/bin/env bash
# Runs the window tests under Wine with the system DPI set in their own prefix, and the icon's
# drawing rendered at the sizes they compare the window's icons with:
#   run-window-tests.sh DPI PREFIX PROGRAM.exe [ARGUMENTS...]
# Wine takes LogPixels as a program starts; a prefix for each DPI, so that no desktop process of
# another DPI is still serving it. The renderings (rsvg-convert, as blue, green, red and alpha
# bytes by ImageMagick) go to a fresh folder, named to the tests by VELORIN_ICON_REFERENCES.
set -euo pipefail
dpi=$1 prefix=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../../tools/wine-run.sh"
drawing="$here/../../resources/icons/hicolor/scalable/apps/velorin-hash.svg"

references=$(mktemp -d)
trap 'rm -rf "$references"' EXIT
for side in 16 20 24 32 40 48 64; do
    rsvg-convert -w "$side" -h "$side" "$drawing" -o "$references/$side.png"
    convert "$references/$side.png" -depth 8 "BGRA:$references/$side.bgra"
done
export VELORIN_ICON_REFERENCES=$references

"$run" --prefix "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1 || { echo "LogPixels $dpi not set in $prefix" >&2; exit 1; }
"$run" --prefix "$prefix" "$@"
