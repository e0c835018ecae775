#!/usr/bin/env bash
# The time that stands for the sources in everything built from them: file times in the packages,
# OpenSSL's build date. SOURCE_DATE_EPOCH when the caller gives one; else the last commit's time;
# else (sources without their git history, such as a tarball) the date of the changelog's last
# entry, as Debian's own package builds take it.
# Prints "<seconds since 1970> <where they came from>".
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
        { echo "source-date.sh: SOURCE_DATE_EPOCH is no number of seconds: '$SOURCE_DATE_EPOCH'" >&2; exit 1; }
    echo "$SOURCE_DATE_EPOCH SOURCE_DATE_EPOCH given by the environment"
# Only our own history: sources unpacked inside another repository must not take its commit.
elif [ -e .git ] && commit=$(git log -1 --format='%ct %H' 2>/dev/null) && [ -n "$commit" ]; then
    echo "${commit% *} the time of the last commit, ${commit#* }"
else
    echo "$(dpkg-parsechangelog -l resources/debian/changelog -S Timestamp)" \
        "the date of the last entry of resources/debian/changelog (no git history)"
fi
