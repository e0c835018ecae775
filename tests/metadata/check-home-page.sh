#!/usr/bin/env bash
# The home page address given when the build is configured. A refused one stops the configure with
# a message naming the variable and the reason; another accepted address reaches the button's
# string, the AppStream url and the .deb's Homepage exactly as given.
# Usage: check-home-page.sh <sources> <cmake>
set -euo pipefail
sources=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# address | what the message must say
refused=(
    "http://velorin.example.org/|does not start with https://"
    "ftp://velorin.example.org/|does not start with https://"
    "|it is empty"
    "https://velorin.example.org/a b|blank"
    " https://velorin.example.org/|does not start with https://"
    "https://velorin.example.org/\"x|quote"
    "https://velorin.example.org/'x|quote"
    "https://|names no host"
    "https:///velorin|names no host"
    "https://:443/|names no host"
    "https://user:secret@velorin.example.org/|no user, no password"
    "https://.example.org/|malformed"
    "https://velorin..example.org/|malformed"
    "https://velorin.example.org/<b>|percent-encode"
    "https://velorin.example.org/a;b|percent-encode"
    "https://velorin.example.org/a\\b|percent-encode"
    "https://velorin.example.org/%zz|two hexadecimal digits"
    "https://velorin.example.org/%4|two hexadecimal digits"
)
n=0
for case in "${refused[@]}"; do
    address=${case%|*}
    reason=${case##*|}
    n=$((n + 1))
    if "$cmake" -S "$sources/tests/metadata/home-page-project" -B "$work/refused-$n" \
        -DVELORIN_SOURCE_DIR="$sources" "-DVELORIN_HOME_PAGE=$address" >"$work/log" 2>&1; then
        fail "'$address' was accepted"
    # CMake wraps its messages: read as one line.
    elif message=$(tr -s ' \n' '  ' <"$work/log") && [[ $message != *VELORIN_HOME_PAGE* ||
                                                      $message != *"$reason"* ]]; then
        cat "$work/log" >&2
        fail "'$address' was refused without saying '$reason'"
    fi
done

accepted=("https://localhost" "https://xn--fiq228c.example/%E5%93%88/")
for address in "${accepted[@]}"; do
    n=$((n + 1))
    "$cmake" -S "$sources/tests/metadata/home-page-project" -B "$work/accepted-$n" \
        -DVELORIN_SOURCE_DIR="$sources" "-DVELORIN_HOME_PAGE=$address" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "'$address' was refused"; }
done

# The real project: refused as early, and another address wherever it goes.
if "$cmake" -S "$sources" -B "$work/real-refused" -DVELORIN_TESTS=OFF \
    "-DVELORIN_HOME_PAGE=http://velorin.example.org/" >"$work/log" 2>&1; then
    fail "the project accepted http://"
else
    grep -q "VELORIN_HOME_PAGE" "$work/log" || { cat "$work/log" >&2; fail "no message"; }
fi

address='https://pages.example.org:8443/velorin-hash/~docs/?from=app&lang=zh-CN#top'
build=$work/real
"$cmake" -S "$sources" -B "$build" -DVELORIN_TESTS=OFF "-DVELORIN_HOME_PAGE=$address" \
    >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the project refused '$address'"; exit 1; }

# The button's string, as the compiler reads it.
printf '%s\n' '#include "HomePageAddress.h"' '#include <cstdio>' \
    'int main() { std::fwrite(HomePageAddress.data(), 1, HomePageAddress.size(), stdout); }' |
    g++ -std=c++20 -x c++ -I "$build/actions/generated" -o "$work/address" - ||
    fail "the generated address does not compile"
[ "$("$work/address")" = "$address" ] || fail "the button's address is '$("$work/address")'"

# The AppStream url as a software centre reads it, and the file still valid.
metainfo=$build/com.example.velorin_hash.metainfo.xml
url=$(python3 -c 'import sys, xml.etree.ElementTree as T
print(T.parse(sys.argv[1]).getroot().findtext("url[@type=\"homepage\"]"))' "$metainfo") || url="(no XML: $metainfo)"
[ "$url" = "$address" ] || fail "the AppStream url is '$url'"
appstreamcli validate --no-net "$metainfo" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "the AppStream file does not validate"; }

# The Homepage cpack writes into the .deb.
printf '%s\n' "include(\"$build/CPackConfig.cmake\")" \
    'message(NOTICE "${CPACK_DEBIAN_PACKAGE_HOMEPAGE}")' >"$work/homepage.cmake"
homepage=$("$cmake" -P "$work/homepage.cmake" 2>&1)
[ "$homepage" = "$address" ] || fail "the .deb's Homepage is '$homepage'"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: ${#refused[@]} addresses refused, $((${#accepted[@]} + 1)) accepted and carried"
