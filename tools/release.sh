#!/usr/bin/env bash
# `make release`: the Windows program, its zip and its installer, and the Debian package, built afresh
# from these sources into release/ (or the folder given), with SHA256SUMS beside them in the form
# `sha256sum -c` reads, and NOTES saying what they were built from. The same sources give the same
# bytes in any folder, at any time, under any umask, time zone and locale
# (tools/check-reproducible.sh, run by `make check`, builds twice and compares).
#
# NOTES names every input, one a line, "<field> <value>" (lines of # are for people): the sources'
# commit, SOURCE_DATE_EPOCH, the home page address, the openssl source version of the Windows
# libcrypto, and "package <name> <version>" for each Debian package whose files the builds read or
# ran (traced with strace, tools/traced-packages.py). Given the NOTES of an earlier release
# (--notes), it first compares this machine with it and stops on any difference, naming each, then
# builds with that release's time, address and openssl source.
# Usage: tools/release.sh [--notes NOTES] [--home-page ADDRESS] [folder]
#        (JOBS may be set; SOURCE_DATE_EPOCH too, see source-date.sh)
set -euo pipefail
say() { echo "release: $*" >&2; }
trap 'say "failed: line $LINENO: $BASH_COMMAND"' ERR
notes=""
home_page=""
while [ $# -gt 0 ]; do
    case $1 in
        --notes) notes=$(realpath -e -- "$2") || { say "no NOTES at $2"; exit 1; }; shift 2 ;;
        --home-page) home_page=$2; shift 2 ;;
        *) break ;;
    esac
done
cd "$(dirname "$0")/.."
out=${1:-release}
jobs=${JOBS:-$(nproc)}
work=$(mktemp -d "${TMPDIR:-/tmp}/velorin-release.XXXXXX")
trap 'rm -rf "$work"' EXIT

openssl_version=""
if [ -n "$notes" ]; then
    # Read before anything is built: it may be the NOTES this build replaces.
    cp -- "$notes" "$work/wanted"
    wanted() { sed -n "s/^$1 //p" "$work/wanted" | head -n 1; }
    say "comparing this machine with $notes"
    if ! tools/compare-release-inputs.sh "$work/wanted" >"$work/differences"; then
        [ -s "$work/differences" ] || exit 1
        say "this machine differs from what built that release; nothing was built:"
        sed 's/^/    /' "$work/differences" >&2
        say "install the versions wanted (README: Rebuilding a release), then run again"
        exit 1
    fi
    for field in source-date-epoch home-page openssl-source; do
        [ -n "$(wanted $field)" ] || { say "$notes names no $field"; exit 1; }
    done
    if [ -n "$home_page" ] && [ "$home_page" != "$(wanted home-page)" ]; then
        say "the home page $home_page is not the one of $notes, $(wanted home-page)"
        exit 1
    fi
    SOURCE_DATE_EPOCH=$(wanted source-date-epoch)
    export SOURCE_DATE_EPOCH
    home_page=$(wanted home-page)
    openssl_version=$(wanted openssl-source)
    say "the same packages are installed; building with that release's time, address and openssl"
fi
configure_options=(-DVELORIN_TESTS=OFF)
[ -z "$home_page" ] || configure_options+=("-DVELORIN_HOME_PAGE=$home_page")

# Every file the builds and the packers read or ran, for the packages in NOTES.
traced() {
    local name=$1
    shift
    strace -f -qq -z -e trace=execve,open,openat -o "$work/$name.trace" "$@"
}

read -r epoch origin < <(tools/source-date.sh)
export SOURCE_DATE_EPOCH=$epoch
say "SOURCE_DATE_EPOCH=$epoch ($(date -u -d "@$epoch" '+%F %T UTC')): $origin"

# Inside the sources, and always the same two: the paths by which a build reaches the sources, and
# which a generator writes into its files (moc's includes), are the same wherever the sources lie.
linux=build-release
windows=build-windows-release
rm -rf "$linux" "$windows"
say "the Linux program and its Debian package, in $linux/"
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure_options[@]}" >/dev/null
traced linux-build cmake --build "$linux" -j "$jobs" >/dev/null
(cd "$linux" && umask 022 && traced linux-package cpack -G DEB >/dev/null)
say "the Windows program, its zip and its installer, in $windows/"
cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake -DCMAKE_BUILD_TYPE=Release \
    "${configure_options[@]}" ${openssl_version:+"-DVELORIN_OPENSSL_WINDOWS_VERSION=$openssl_version"} \
    >/dev/null
traced windows-build cmake --build "$windows" -j "$jobs" >/dev/null
(cd "$windows" && umask 022 && traced windows-package cpack >/dev/null)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$linux/CMakeCache.txt")
openssl=$(sed -n 's/^VELORIN_OPENSSL_WINDOWS_USED:INTERNAL=//p' "$windows/CMakeCache.txt")
artifacts=("$linux/velorin-hash_${version}_$(dpkg --print-architecture).deb"
           "$windows/velorin-hash.exe"
           "$windows/velorin-hash-$version-win64.zip"
           "$windows/velorin-hash-$version-win64-setup.exe")
mkdir -p "$out"
rm -f "$out"/velorin-hash* "$out/SHA256SUMS" "$out/NOTES"
cp "${artifacts[@]}" "$out/"

if [ -e .git ] && changes=$(git status --porcelain 2>/dev/null); then
    commit=$(git rev-parse HEAD)
    if [ -z "$changes" ]; then
        sources="clean $commit"
        tree="exactly commit $commit"
    else
        sources="dirty $commit"
        tree="commit $commit with changes not committed, so nobody can rebuild these files:"$'\n'"$changes"
    fi
else
    sources="unknown"
    tree="no git history (a tarball?), so no commit to name"
fi

# A compiler served from the cache runs neither its compiler proper nor its assembler: named here,
# so that NOTES is the same with a cold cache and a warm one.
compiler_parts=()
for build in "$linux" "$windows"; do
    # What CMake found, also when a toolchain file named it (then it is not in the cache).
    compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake)
    compiler_parts+=(--path "$compiler")
    for part in cc1plus as; do
        path=$("$compiler" -print-prog-name=$part)
        [[ $path == /* ]] || path=$(command -v "$path")
        compiler_parts+=(--path "$path")
    done
done
# The libcrypto's own build, traced when it was built (tools/build-openssl-windows.sh).
{
    tools/traced-packages.py "${compiler_parts[@]}" "$work"/*.trace
    cat "$openssl/.inputs"
} | sort -u >"$work/packages"
[ -s "$work/packages" ] || { say "no package found in the traces of the builds"; exit 1; }

tree=${tree//$'\n'/$'\n'# }
built_home_page=$(sed -n 's/^VELORIN_HOME_PAGE:STRING=//p' "$linux/CMakeCache.txt")
(
    cd "$out"
    names=()
    for artifact in "${artifacts[@]}"; do names+=("${artifact##*/}"); done
    sha256sum -- "${names[@]}" >SHA256SUMS
    {
        cat <<NOTES
# Velorin Hash $version, built on $(. /etc/os-release && echo "$PRETTY_NAME").
# Sources: $tree
# SOURCE_DATE_EPOCH: $(date -u -d "@$epoch" '+%F %T UTC'), $origin.
# What these files were built from, one a line: a field and its value; "package" lines name a
# Debian package whose files the build read or ran, and its version. To rebuild them, in a
# checkout of that commit: make release NOTES=path/to/this/NOTES, then in release/ run
# sha256sum -c on the SHA256SUMS that came with the download.
version $version
sources $sources
source-date-epoch $epoch
home-page $built_home_page
openssl-source $(cut -d' ' -f1 "$openssl/.built")
NOTES
        sed 's/^/package /' "$work/packages"
    } >NOTES
)
say "$(cd "$out" && pwd): $(cd "$out" && echo velorin-hash* SHA256SUMS NOTES)"
