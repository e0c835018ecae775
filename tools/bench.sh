#!/usr/bin/env bash
# Runs every benchmark program of the build, then the read path's comparisons.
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
exit $status
