#!/usr/bin/env bash
# Runs the window tests under Wine with the system DPI set in their own prefix:
#   run-window-tests.sh DPI PREFIX PROGRAM.exe [ARGUMENTS...]
# Wine takes LogPixels as a program starts; a prefix for each DPI, so that no desktop process of
# another DPI is still serving it.
set -euo pipefail
dpi=$1 prefix=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../../tools/wine-run.sh"

"$run" --prefix "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1 || { echo "LogPixels $dpi not set in $prefix" >&2; exit 1; }
"$run" --prefix "$prefix" "$@"
