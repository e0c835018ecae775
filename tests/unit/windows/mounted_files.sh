#!/usr/bin/env bash
# Runs the Windows suite's tests of files on a mount: the tests' own FUSE file system (the Linux
# build's) mounted in a fresh folder, reached through Wine's Z: drive, unmounted on every way out.
#   mounted_files.sh TEST_FS UNIT_TESTS.exe
set -euo pipefail
test_fs=$1 unit_tests=$2
if [ ! -c /dev/fuse ] || [ ! -x "$test_fs" ]; then
    echo "*** SKIPPED: no /dev/fuse or no $test_fs (make build first); ReadFile failures not tested ***" >&2
    exit 77
fi
mount=$(mktemp -d "${TMPDIR:-/tmp}/velorin-mount.XXXXXX")
server=
finish() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    umount -l "$mount" 2>/dev/null || true
    rmdir "$mount" 2>/dev/null || true
}
trap finish EXIT
trap "exit 143" TERM INT HUP
"$test_fs" "$mount" &
server=$!
for _ in $(seq 100); do
    [ -e "$mount/whole.bin" ] && break
    sleep 0.1
done
[ -e "$mount/whole.bin" ] || { echo "the test file system did not mount" >&2; exit 1; }
VELORIN_TEST_MOUNT="Z:${mount//\//\\}" "$(dirname "$0")/../../../tools/wine-run.sh" "$unit_tests" \
    --gtest_brief=1 --gtest_filter='WindowsMountedFiles.*'
