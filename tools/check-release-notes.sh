#!/usr/bin/env bash
# Does the NOTES of a release name every input? Finds what the builds of `make release` used by
# another road than the trace that wrote NOTES: the tools CMake chose, the headers in the
# compilers' dependency files, the libraries the Linux program loads and the Windows link map
# names, and the packers; each one's Debian package must be in NOTES, at its installed version.
# Also the home page, the time and the openssl source of those builds.
# Usage: tools/check-release-notes.sh <sources the release was built in> <NOTES>
set -euo pipefail
sources=$(realpath "$1")
notes=$2
linux=$sources/build-release
windows=$sources/build-windows-release
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
field() { sed -n "s/^$1 //p" "$notes"; }
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

paths=()
for build in "$linux" "$windows"; do
    for tool in CMAKE_LINKER CMAKE_AR CMAKE_RANLIB CMAKE_STRIP CMAKE_RC_COMPILER; do
        tool=$(cached "$build" $tool)
        [ -z "$tool" ] || paths+=("$(command -v "$tool")")
    done
    # A compiler a toolchain file named is not in the cache.
    compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake)
    paths+=("$compiler")
    paths+=("$("$compiler" -print-prog-name=cc1plus)")
    # Headers: the dependency files the compiler wrote beside each object.
    mapfile -t -O ${#paths[@]} paths < <(find "$build" -name '*.o.d' -exec cat {} + |
        tr -s ' \\\n' '\n\n\n' | sed 's/:$//' | grep '^/usr/' | sort -u)
done
mapfile -t -O ${#paths[@]} paths < <(ldd "$linux/velorin-hash" | sed -n 's/.*=> \(\/[^ ]*\).*/\1/p')
mapfile -t -O ${#paths[@]} paths < <(grep -o '/usr/[^ ()]*' "$windows/velorin-hash.map" | sort -u)
for packer in cpack dpkg-shlibdeps gzip makensis; do paths+=("$(command -v $packer)"); done

# Each path as dpkg may know it: as written, resolved, and on either side of the /usr merge.
spellings() {
    local p
    for p in "$1" "$(realpath -m "$1")"; do
        echo "$p"
        case $p in
            /usr/bin/* | /usr/sbin/* | /usr/lib/* | /usr/lib64/*) echo "${p#/usr}" ;;
        esac
    done
}
wanted=$(for p in "${paths[@]}"; do spellings "$p"; done | sort -u)
owners=$({ xargs -d '\n' dpkg-query -S <<<"$wanted" 2>/dev/null || true; } | grep -v '^diversion' | sed 's/: \/.*//' | tr ',' '\n' |
         tr -d ' ' | sort -u)
[ "$(wc -l <<<"$owners")" -ge 20 ] || fail "only these packages found: $owners"
named=$(sed -n 's/^package //p' "$notes")
for owner in $owners; do
    version=$(dpkg-query -W -f='${Version}' "$owner")
    # dpkg names a package of one architecture with it or without.
    awk -v owner="${owner%:*}" -v version="$version" '
        { name = $1; sub(/:.*/, "", name) } name == owner && $2 == version { found = 1 }
        END { exit !found }' <<<"$named" || fail "NOTES lacks package $owner $version"
done

[ "$(field home-page)" = "$(cached "$linux" VELORIN_HOME_PAGE)" ] ||
    fail "NOTES names the home page '$(field home-page)'"
[ "$(field openssl-source)" = "$(cut -d' ' -f1 "$(cached "$windows" VELORIN_OPENSSL_WINDOWS_USED)/.built")" ] ||
    fail "NOTES names openssl source '$(field openssl-source)'"
[[ $(field source-date-epoch) =~ ^[0-9]+$ ]] || fail "NOTES names no SOURCE_DATE_EPOCH"

[ "$failures" -eq 0 ] || exit 1
echo "NOTES names all $(wc -l <<<"$owners") packages found in the builds, the address, time and openssl"
