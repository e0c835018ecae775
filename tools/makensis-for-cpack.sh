#!/usr/bin/env bash
# makensis as cpack runs it for the installer. makensis keeps the time of every file it packs, and
# cpack writes the installer's script and its options page just before: they get the sources'
# time first, as the staged files did (cmake/PackageStaging.cmake sets SOURCE_DATE_EPOCH).
set -euo pipefail
for arg; do
    if [[ $arg == *.nsi ]] && [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        find "$(dirname "$arg")" -maxdepth 1 -type f ! -name '*.exe' -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
    fi
done
exec makensis "$@"
