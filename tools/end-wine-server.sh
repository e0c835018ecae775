#!/usr/bin/env bash
# Ends the Wine server of a prefix and every program in it, and waits until they are gone:
#   tools/end-wine-server.sh PREFIX
# A prefix with no server running is nothing to end. Fails when the server is still there after 30 s.
set -euo pipefail
[ $# = 1 ] || { echo "usage: $0 PREFIX" >&2; exit 2; }
export WINEPREFIX=$1
# Status 1: no server was running.
wineserver -k 2>/dev/null || true
timeout 30 wineserver -w || { echo "the Wine server of $WINEPREFIX did not end" >&2; exit 1; }
