#!/usr/bin/env bash
# tools/compare-release-inputs.sh against NOTES written here from what dpkg says is installed: all
# the same passes silently; a version changed by hand, a package not installed and another commit
# each stop it, named with the version wanted and the one installed.
# Usage: compare-inputs.sh <sources>
set -euo pipefail
compare=$1/tools/compare-release-inputs.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A package of one architecture (Multi-Arch: same, named with it) among them.
packages=(dpkg bash coreutils libc6:amd64)
{
    echo "# a comment line, and fields that are not compared"
    echo "version 1.7"
    echo "sources unknown"
    for p in "${packages[@]}"; do
        echo "package $p $(dpkg-query -W -f='${Version}' "$p")"
    done
} >"$work/NOTES"

"$compare" "$work/NOTES" >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "all the same, yet it stopped"; }
[ ! -s "$work/out" ] || { cat "$work/out" >&2; fail "all the same, yet it named differences"; }

dpkg_version=$(dpkg-query -W -f='${Version}' dpkg)
libc_version=$(dpkg-query -W -f='${Version}' libc6:amd64)
sed -e "s/^package dpkg .*/package dpkg 1.0-by-hand/" \
    -e "s/^package libc6:amd64 .*/package libc6:amd64 2.0-by-hand/" "$work/NOTES" >"$work/changed"
echo "package velorin-no-such-package 1.0" >>"$work/changed"
if "$compare" "$work/changed" >"$work/out" 2>&1; then
    fail "versions changed by hand, yet it passed"
else
    expected=("dpkg: wanted 1.0-by-hand, installed $dpkg_version"
              "libc6:amd64: wanted 2.0-by-hand, installed $libc_version"
              "velorin-no-such-package: wanted 1.0, installed none (not installed)")
    for line in "${expected[@]}"; do
        grep -qxF "$line" "$work/out" || { cat "$work/out" >&2; fail "not said: $line"; }
    done
    [ "$(wc -l <"$work/out")" -eq ${#expected[@]} ] || { cat "$work/out" >&2; fail "other differences than these were named"; }
fi

# A release from a clean commit is rebuilt only from that commit.
sed "s/^sources .*/sources clean 0123456789abcdef0123456789abcdef01234567/" "$work/NOTES" >"$work/commit"
if "$compare" "$work/commit" >"$work/out" 2>&1; then
    fail "another commit, yet it passed"
else
    grep -q "^sources: wanted commit 0123456789abcdef0123456789abcdef01234567, here " "$work/out" ||
        { cat "$work/out" >&2; fail "the commit is not named"; }
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS: same versions pass; changed ones, a missing package and another commit are named"
