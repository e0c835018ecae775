#!/usr/bin/env bash
# The default home page address stands in one place, cmake/HomePage.cmake: any other copy in the
# sources (code, tests, packaging files, documents) would be missed by a packager who sets another.
# Usage: one-home-page.sh <sources>
set -euo pipefail
cd "$1"
default=$(sed -n 's/^set(VELORIN_HOME_PAGE "\([^"]*\)" CACHE.*/\1/p' cmake/HomePage.cmake)
[ -n "$default" ] || { echo "FAIL: cmake/HomePage.cmake sets no default address" >&2; exit 1; }
# Its host alone: also a copy written without the scheme or the slash.
host=${default#https://}
host=${host%%[/?#:]*}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files() { git ls-files -z --cached --others --exclude-standard; }
else
    files() { find . -path './build*' -prune -o -path ./release -prune -o -type f -print0; }
fi
copies=$(files | xargs -0 grep -lIF -- "$host" 2>/dev/null | sed 's|^\./||' | grep -vx cmake/HomePage.cmake || true)
if [ -n "$copies" ]; then
    echo "FAIL: the home page address ($host) stands outside cmake/HomePage.cmake in:" >&2
    echo "$copies" >&2
    exit 1
fi
echo "PASS: $default only in cmake/HomePage.cmake"
