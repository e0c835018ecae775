#!/usr/bin/env bash
# Runs every benchmark program of the build.
set -euo pipefail
build=$1
status=0
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" || status=1
done
exit $status
