#!/usr/bin/env bash
# Builds the release twice from copies of these sources in two different folders, under a different
# umask, time zone and locale and at a different time, and compares every artifact byte for byte.
# On a difference it names the artifact and shows where it differs (diffoscope), then fails. The
# first build's NOTES must name every input found in its build folders (check-release-notes.sh);
# the second build is a rebuild against it (make release NOTES=...), whose NOTES must say the same.
# Usage: tools/check-reproducible.sh      (JOBS may be set)
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The copies have no git history: both take the time of these sources' last commit.
read -r epoch _ < <(tools/source-date.sh)
export SOURCE_DATE_EPOCH=$epoch

# What git would put in a tarball, plus what is new and not ignored: the tree as it is now. Without
# git history, everything but the build and release folders.
copy_sources() {
    mkdir -p "$1"
    if [ -e .git ]; then
        git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
            [ -e "$f" ] && printf '%s\0' "$f"
        done | tar --null -T - -cf - | tar -C "$1" -xf -
    else
        tar --exclude='./build*' --exclude=./release -cf - . | tar -C "$1" -xf -
    fi
}

# The compiler cache serves both copies, whose paths it sees relative to their common folder.
export CCACHE_BASEDIR=$work
first=$work/a/velorin-hash
second=$work/second-build/deeper/velorin-hash-sources
copy_sources "$first"
copy_sources "$second"
(umask 022 && cd "$first" && TZ=UTC LC_ALL=C tools/release.sh release)
tools/check-release-notes.sh "$first" "$first/release/NOTES"
(umask 077 && cd "$second" && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8 \
    tools/release.sh --notes "$first/release/NOTES" release)

status=0
for name in $(cd "$first/release" && ls); do
    [ "$name" = NOTES ] && continue
    if cmp -s "$first/release/$name" "$second/release/$name"; then
        echo "same: $name"
    else
        echo "DIFFERENT: $name" >&2
        status=1
        if command -v diffoscope >/dev/null; then
            diffoscope --text - --max-report-size 200000 "$first/release/$name" "$second/release/$name" |
                head -n 150 >&2 || true
        fi
    fi
done
# What people read may differ (the time zone of a date); what a script reads may not.
if ! diff <(grep -v '^#' "$first/release/NOTES") <(grep -v '^#' "$second/release/NOTES") >&2; then
    echo "DIFFERENT: the NOTES of the rebuild name other inputs" >&2
    status=1
fi
[ -z "$(cd "$second/release" && ls | grep -vxF -f <(cd "$first/release" && ls))" ] ||
    { echo "DIFFERENT: the second build made other files" >&2; status=1; }
exit $status
