#!/usr/bin/env bash
# Runs every benchmark program of the build, then the read path's comparisons, warm and cold.
#   tools/bench.sh BUILD [WINDOWS_BUILD]
set -euo pipefail
build=$1
status=0
for b in "$build"/bench/bench_*; do
    # One digest per process: driven by bench-read-path.sh below.
    [ "$(basename "$b")" = bench_read_path ] && continue
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" || status=1
done
echo "== read path"
"$(dirname "$0")/bench-read-path.sh" "$build" "${2:-}" || status=1
echo "== read path, cold"
"$(dirname "$0")/bench-cold.sh" "$build" "${2:-}" || status=1
echo "== the Linux program: start-up, and resident size while it digests 1 GiB"
if command -v Xvfb >/dev/null && [ -x "$build/velorin-hash" ]; then
    here=$(cd "$(dirname "$0")/.." && pwd)
    artifacts=$(mktemp -d)
    E2E_SOURCE_DIR=$here E2E_ARTIFACTS=$artifacts E2E_DRAG_SOURCE=$build/tests/e2e/e2e_drag_source \
        E2E_WINDOW_PING=$build/tests/e2e/e2e_window_ping bash "$here/tests/e2e/measure.sh" \
        "$build/velorin-hash" || status=1
    rm -rf "$artifacts"
else
    echo "skipped: no Xvfb or no program in $build"
fi
exit $status
