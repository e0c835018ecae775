#!/usr/bin/env bash
# Builds OpenSSL 3's libcrypto for Windows (mingw-w64 x86_64, static) from Debian's own openssl source
# package, once per version, and prints the prefix folder (include/, lib/libcrypto.a) on its last
# stdout line; everything else goes to stderr. A CMake cross build calls it at configure time.
# Usage: build-openssl-windows.sh [version]   (without one, the newest version Debian serves; with
# one, exactly that version, or it fails naming it when Debian no longer serves it)
#
# Cache: $VELORIN_OPENSSL_WINDOWS_CACHE, default ${XDG_CACHE_HOME:-$HOME/.cache}/velorin-hash/openssl-windows,
# holding <version>-<options>/ (the prefix, one for each version and set of options below; finished
# when its .built names both), apt/ (the private apt set-up) and build/ (the source tree while it
# builds). One lock serialises concurrent runs. The build is traced: .inputs in the prefix names
# each Debian package it read or ran (tools/traced-packages.py), with its version; once any of
# them has another version installed, the prefix is built again, as a fresh machine would.
#
# The same version and options give the same libcrypto.a wherever and whenever it is built: its build
# date is the one of the source package's changelog, as Debian's own builds take it, and it is
# compiled in its tree by relative paths, so no folder of this machine reaches it (checked).
set -euo pipefail
wanted=${1:-}
tools=$(cd "$(dirname "$0")" && pwd)
cache=${VELORIN_OPENSSL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velorin-hash/openssl-windows}
jobs=${JOBS:-$(nproc)}
apt_dir=$cache/apt
# no-autoload-config: otherwise libcrypto reads /usr/local/ssl/openssl.cnf when first used, which on
# Windows is \usr\local\ssl on the current drive, a folder any user may create on C:, and such a file
# can load a DLL of its own (CVE-2019-1552). Our programs need no configuration file.
options=(mingw64 no-shared no-tests no-autoload-config)
# The stack protector of the program that links it (mingw-w64's libssp provides its checks).
options+=(-fstack-protector-strong)

say() { echo "build-openssl-windows: $*" >&2; }

# Debian's sources as deb-src entries, with their Signed-By kept, in a set-up of our own: the system's
# lists, caches and sources are only read, and apt checks the signatures exactly as it does for them.
write_private_apt_config() {
    local SL SP
    eval "$(apt-config shell SL Dir::Etc::sourcelist/f SP Dir::Etc::sourceparts/d)"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    : >"$apt_dir/sources.list"
    rm -f "$apt_dir"/sources.list.d/*
    if [ -f "$SL" ]; then
        sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$SL" >"$apt_dir/sources.list"
    fi
    local f
    for f in "$SP"/*.list; do
        [ -f "$f" ] && sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$f" >"$apt_dir/sources.list.d/${f##*/}"
    done
    for f in "$SP"/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/${f##*/}"
    done
    # As root, apt hands downloads to the _apt user, who cannot write into a home folder; as any other
    # user it downloads as that user anyway.
    cat >"$apt_dir/apt.conf" <<EOF
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
APT::Sandbox::User "$(id -un)";
EOF
}

private_apt() { APT_CONFIG=$apt_dir/apt.conf "$@"; }

# The source index is fetched again once a day; without a network the versions already known serve.
refresh_index() {
    if [ -n "$(find "$apt_dir/updated" -mmin -1440 2>/dev/null)" ]; then return 0; fi
    say "fetching Debian's source index (private apt set-up in $apt_dir)"
    if private_apt apt-get update -q >&2; then
        touch "$apt_dir/updated"
    else
        say "apt-get update reported errors; going on with what it fetched"
    fi
}

# Debian version strings from stdin, newest first.
newest_first() {
    local v sorted=() i
    while read -r v; do
        i=0
        while [ $i -lt ${#sorted[@]} ] && dpkg --compare-versions "${sorted[$i]}" gt "$v"; do i=$((i + 1)); done
        sorted=("${sorted[@]:0:$i}" "$v" "${sorted[@]:$i}")
    done
    [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}

# The versions of the openssl source package the index offers.
offered_versions() {
    private_apt apt-cache showsrc --only-source openssl 2>/dev/null | sed -n 's/^Version: //p' | sort -u
}

# Each set of options its own folder: a build with other options never replaces one in use.
options_key=$(printf '%s\n' "${options[@]}" | sha256sum | cut -c1-12)
prefix_of() { echo "$cache/${1//:/_}-$options_key"; }
was_built() { [ "$(cat "$(prefix_of "$1")/.built" 2>/dev/null)" = "$1 ${options[*]}" ]; }
# Built, and by the packages installed now.
inputs_current() {
    local name version installed
    [ -s "$(prefix_of "$1")/.inputs" ] || return 1
    while read -r name version; do
        installed=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null) || return 1
        [ "$installed" = "$version" ] || { say "$1 was built with $name $version, now $installed"; return 1; }
    done <"$(prefix_of "$1")/.inputs"
}
is_built() { was_built "$1" && inputs_current "$1"; }

# Fetches one version's source files into $cache/build/download; fails when the archive serves none
# for it (which happens to the newest version of the security suite now and then).
fetch_source() {
    rm -rf "$cache/build"
    mkdir -p "$cache/build/download"
    (cd "$cache/build/download" && private_apt apt-get source -q --download-only "openssl=$1" >&2)
}

# apt has checked every file against the signed index; dpkg-source applies Debian's patches.
unpack_source() {
    dpkg-source --no-check --no-copy -x "$cache/build/download/openssl_${1#*:}.dsc" "$2" >&2
}

build() {
    local version=$1 tree=$2 prefix
    prefix=$(prefix_of "$version")
    say "building libcrypto $version for Windows with $jobs jobs (about 5 minutes on 2 cores)"
    # The caller's compiler settings and a surrounding make's job server must not reach this build.
    (
        cd "$tree"
        unset CC CXX CPP CFLAGS CXXFLAGS CPPFLAGS LDFLAGS LDLIBS AR RANLIB RC NM MAKEFLAGS MFLAGS MAKELEVEL
        # gcc-posix after the prefix: the same compiler as the CMake toolchain file, whatever the
        # x86_64-w64-mingw32-gcc alternative points to.
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l debian/changelog -S Timestamp)
        export SOURCE_DATE_EPOCH
        trace=(strace -f -qq -z -e trace=execve,open,openat -o)
        CC=gcc-posix "${trace[@]}" ../configure.trace ./Configure "${options[@]}" \
            --cross-compile-prefix=x86_64-w64-mingw32-
        # D: no owner, mode or time of the objects in the archive.
        "${trace[@]}" ../make.trace make -j"$jobs" ARFLAGS=rD build_libs
    ) >"$cache/build/build.log" 2>&1 || { tail -n 30 "$cache/build/build.log" >&2; say "failed; log: $cache/build/build.log"; return 1; }
    "$tools/traced-packages.py" "$cache/build/configure.trace" "$cache/build/make.trace" \
        >"$cache/build/inputs" || { say "could not tell the packages of the build"; return 1; }
    local folders=(-e "$cache")
    [ "${HOME:-/}" = / ] || folders+=(-e "$HOME")
    if grep -aqF "${folders[@]}" "$tree/libcrypto.a"; then
        say "libcrypto.a names a folder of this machine; it would differ from any other build"
        return 1
    fi
    local guarded
    guarded=$(x86_64-w64-mingw32-nm "$tree/libcrypto.a" 2>/dev/null | grep -c " U __stack_chk_fail$" || true)
    if [ "$guarded" -eq 0 ]; then
        say "libcrypto.a was built without the stack protector"
        return 1
    fi
    # Made beside it and put in its place at once: another build may be linking the one there.
    local staged=$cache/build/prefix
    mkdir -p "$staged/include/openssl" "$staged/lib"
    cp "$tree"/include/openssl/*.h "$staged/include/openssl/"
    cp "$tree/libcrypto.a" "$staged/lib/"
    cp "$cache/build/inputs" "$staged/.inputs"
    echo "$version ${options[*]}" >"$staged/.built"
    rm -rf "$prefix.old"
    [ ! -e "$prefix" ] || mv "$prefix" "$prefix.old"
    mv "$staged" "$prefix"
    rm -rf "$prefix.old"
}

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock -n 9 || { say "waiting for another run to finish"; flock 9; }
write_private_apt_config
refresh_index
# A rebuild of a release: its version or none.
if [ -n "$wanted" ]; then
    prefix=$(prefix_of "$wanted")
    if is_built "$wanted"; then echo "$prefix"; exit 0; fi
    if ! offered_versions | grep -qxF -- "$wanted"; then
        # Perhaps in an index fresher than today's.
        rm -f "$apt_dir/updated"
        refresh_index
    fi
    if ! offered_versions | grep -qxF -- "$wanted" || ! fetch_source "$wanted"; then
        say "Debian no longer serves the source of openssl $wanted, which is wanted" \
            "(served: $(offered_versions | newest_first | tr '\n' ' '| sed 's/ $//'))." \
            "README says how to rebuild with it."
        exit 1
    fi
    unpack_source "$wanted" "$cache/build/openssl"
    build "$wanted" "$cache/build/openssl"
    rm -rf "$cache/build"
    echo "$prefix"
    exit 0
fi
mapfile -t versions < <(offered_versions | newest_first)
[ ${#versions[@]} -gt 0 ] || say "the index names no openssl source package"
for version in "${versions[@]}"; do
    prefix=$(prefix_of "$version")
    if is_built "$version"; then echo "$prefix"; exit 0; fi
    # A version whose files were missing is tried again only after the index is fetched again.
    if [ "$prefix.unserved" -nt "$apt_dir/updated" ]; then continue; fi
    if ! fetch_source "$version" "$cache/build/openssl"; then
        say "no source files served for $version; trying the next older version"
        touch "$prefix.unserved"
        continue
    fi
    unpack_source "$version" "$cache/build/openssl"
    build "$version" "$cache/build/openssl"
    rm -rf "$cache/build"
    echo "$prefix"
    exit 0
done
# No network and no version we know of built: the newest build present still serves.
newest=$(for f in "$cache"/*/.built; do [ -f "$f" ] && cut -d' ' -f1 "$f"; done | newest_first |
         while read -r v; do was_built "$v" && echo "$v"; done | head -n 1)
if [ -n "$newest" ]; then
    say "using the build of $newest already present"
    inputs_current "$newest" || say "(built with other package versions than those installed now)"
    prefix_of "$newest"
    exit 0
fi
say "could not fetch any openssl source package; see the apt messages above"
exit 1
