#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix (see wine-env.sh) and gives its exit status:
#   tools/wine-run.sh [--prefix DIR] PROGRAM.exe [ARGUMENTS...]
# DIR: the option, else $VELORIN_WINEPREFIX, else build-windows/wine-prefix in this repository.
set -euo pipefail
if [ "${1:-}" = --prefix ]; then
    export VELORIN_WINEPREFIX=$2
    shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--prefix DIR] PROGRAM.exe [ARGUMENTS...]" >&2; exit 2; }
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
exec wine "$@"
