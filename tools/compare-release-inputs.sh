#!/usr/bin/env bash
# Before a release is rebuilt from its NOTES: is this machine set up as the one that built it? Every
# package NOTES names must be installed in the version named, and a release built from a clean
# commit must be rebuilt from that commit, without changes. Prints each difference, one a line:
# "<name>: wanted <version>, installed <version>", and fails when there is one.
# Usage: tools/compare-release-inputs.sh NOTES
set -euo pipefail
notes=$1
[ -r "$notes" ] || { echo "compare-release-inputs: cannot read $notes" >&2; exit 2; }
sources=$(cd "$(dirname "$0")/.." && pwd)

installed_version() {
    local state
    state=$(dpkg-query -W -f='${db:Status-Abbrev}|${Version}' "$1" 2>/dev/null) || true
    if [[ $state == ii* ]]; then echo "${state#*|}"; else echo "none (not installed)"; fi
}

# What these sources are, in the words of NOTES: "clean <commit>", or what keeps them from it.
these_sources() {
    local changes
    if [ -e "$sources/.git" ] && changes=$(git -C "$sources" status --porcelain 2>/dev/null); then
        if [ -z "$changes" ]; then
            echo "clean $(git -C "$sources" rev-parse HEAD)"
        else
            echo "commit $(git -C "$sources" rev-parse HEAD) with changes not committed"
        fi
    else
        echo "no git history to tell"
    fi
}

differences=0
differ() {
    echo "$1: wanted $2, ${4:-installed} $3"
    differences=$((differences + 1))
}
packages=0
while read -r field name version _; do
    case $field in
        package)
            packages=$((packages + 1))
            installed=$(installed_version "$name")
            [ "$installed" = "$version" ] || differ "$name" "$version" "$installed"
            ;;
        sources)
            # Sources that were dirty or had no history name no commit to compare with.
            if [ "$name" = clean ]; then
                here=$(these_sources)
                [ "$here" = "clean $version" ] || differ sources "commit $version" "$here" here
            fi
            ;;
    esac
done < <(grep -v '^#' "$notes")
if [ "$packages" -eq 0 ]; then
    echo "compare-release-inputs: $notes names no package; it is no NOTES of a release" >&2
    exit 2
fi
[ "$differences" -eq 0 ]
