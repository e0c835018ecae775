#!/usr/bin/env bash
# `make release`: the Windows program, its zip and its installer, and the Debian package, built afresh
# from these sources into release/ (or the folder given), with SHA256SUMS beside them in the form
# `sha256sum -c` reads, and NOTES saying what they were built from. The same sources give the same
# bytes in any folder, at any time, under any umask, time zone and locale
# (tools/check-reproducible.sh, run by `make check`, builds twice and compares).
# Usage: tools/release.sh [folder]     (JOBS may be set; SOURCE_DATE_EPOCH too, see source-date.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-release}
jobs=${JOBS:-$(nproc)}
say() { echo "release: $*" >&2; }

read -r epoch origin < <(tools/source-date.sh)
export SOURCE_DATE_EPOCH=$epoch
say "SOURCE_DATE_EPOCH=$epoch ($(date -u -d "@$epoch" '+%F %T UTC')): $origin"

# Inside the sources, and always the same two: the paths by which a build reaches the sources, and
# which a generator writes into its files (moc's includes), are the same wherever the sources lie.
linux=build-release
windows=build-windows-release
rm -rf "$linux" "$windows"
say "the Linux program and its Debian package, in $linux/"
cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORIN_TESTS=OFF >/dev/null
cmake --build "$linux" -j "$jobs" >/dev/null
(cd "$linux" && umask 022 && cpack -G DEB >/dev/null)
say "the Windows program, its zip and its installer, in $windows/"
cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake -DCMAKE_BUILD_TYPE=Release \
    -DVELORIN_TESTS=OFF >/dev/null
cmake --build "$windows" -j "$jobs" >/dev/null
(cd "$windows" && umask 022 && cpack >/dev/null)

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
        tree="clean: exactly commit $commit"
    else
        tree="DIRTY: commit $commit with changes not committed, so nobody can rebuild these files:"$'\n'"$changes"
    fi
else
    tree="unknown: no git history (a tarball?), so no commit to name"
fi
(
    cd "$out"
    names=()
    for artifact in "${artifacts[@]}"; do names+=("${artifact##*/}"); done
    sha256sum -- "${names[@]}" >SHA256SUMS
    cat >NOTES <<NOTES
Velorin Hash $version
Sources: $tree
SOURCE_DATE_EPOCH: $epoch ($(date -u -d "@$epoch" '+%F %T UTC')), $origin
Built on $(. /etc/os-release && echo "$PRETTY_NAME") with $(cmake --version | head -n1),
$(g++ --version | head -n1), $(x86_64-w64-mingw32-g++-posix --version | head -n1),
makensis $(makensis -VERSION), libcrypto for Windows: $(cat "$openssl/.built") (Debian's source package)
To compare a download with these sources: make release, then in release/ run
sha256sum -c on the SHA256SUMS that came with the download.
NOTES
)
say "$(cd "$out" && pwd): $(cd "$out" && echo velorin-hash* SHA256SUMS NOTES)"
