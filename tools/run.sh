#!/usr/bin/env bash
# Opens the window; without a display says how to get one instead of letting Qt abort.
set -euo pipefail
program=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: run it under a virtual X server, e.g. 'xvfb-run -a $program'." >&2
    exit 1
fi
exec "$program"
