#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, when any is missing.
set -euo pipefail
packages=(cmake g++ make pkg-config ccache qt6-base-dev libssl-dev zlib1g-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb openbox xdotool xclip x11-utils libx11-dev fonts-wqy-microhei
          imagemagick qt6-translations-l10n dpkg-dev desktop-file-utils clang libclang-rt-14-dev python3)
# What checks the metadata and the Debian package (`make test`, `make check`).
packages+=(appstream lintian man-db)
# Renders the icon's drawing at the sizes the Windows tests compare the window's icons with.
packages+=(librsvg2-bin)
# A private session bus for the tests of the launcher entry signal.
packages+=(dbus-daemon)
# A Wayland desktop offering XWayland, headless, for the end-to-end tests: weston, its X server and
# Qt's Wayland platform, which the program must not pick where an X server is offered.
packages+=(weston xwayland qt6-wayland)
# A Chinese input method, driven headless in a D-Bus session of its own: about 180 MB.
packages+=(ibus ibus-libpinyin dbus-daemon)
# The Windows program: mingw-w64 with POSIX threads, OpenSSL built from Debian's source package
# (apt-get source wants dpkg-dev and xz-utils), Wine with a zh_CN locale to run the tests, NSIS and zip
# for the packages. About 1.6 GB on a fresh machine.
packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
           mingw-w64-x86-64-dev perl xz-utils wine wine64 fonts-wine locales nsis zip)
# The accessibility bus and a reader of it from outside, as a screen reader sees the window.
packages+=(at-spi2-core gir1.2-atspi-2.0 python3-gi)
# What `make check` checks the hardening with (hardening-check) and shows a build that differs
# from another with.
packages+=(devscripts diffoscope-minimal)
# A yardstick of the read path benchmark.
packages+=(rhash)
# What tells which packages a release was built with (`make release`).
packages+=(strace)
# A file system of the tests' own, whose reads fail or whose file changes under the reader.
packages+=(libfuse3-dev fuse3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
