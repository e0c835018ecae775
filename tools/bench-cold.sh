#!/usr/bin/env bash
# Digests of a file not in the page cache, on a steady fast device: an ext4 file system on a loop
# device backed by a file in /dev/shm, so that dropping the page cache empties ext4's cache while
# the "disk" still reads at memory speed. Per kind, from the same file in the same rounds: the
# engine cold and warm (the file then read into the cache first), cat cold, and the other programs
# cold; with the Windows build, the Windows engine under Wine the same way. Needs root (a loop
# device, a mount, dropping the page cache); skipped with a message without it.
# Usage: tools/bench-cold.sh BUILD [WINDOWS_BUILD]    COLD_ROUNDS (default 3) and COLD_MIB (2048) may be set
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1
winbuild=${2:-}
rounds=${COLD_ROUNDS:-3}
mib=${COLD_MIB:-2048}
engine=$build/bench/bench_read_path
kinds=(md5 sha1 crc32 sha256)

echo "Cold cache: ${mib} MiB on ext4 on a loop device over /dev/shm, caches dropped before each cold run"
why_not=
if [ "$(id -u)" != 0 ] || ! (echo 3 >/proc/sys/vm/drop_caches) 2>/dev/null; then
    why_not="needs root, to drop the page cache and make a loop device"
elif ! command -v losetup >/dev/null || ! command -v mkfs.ext4 >/dev/null; then
    why_not="needs losetup and mkfs.ext4"
elif [ ! -w /dev/shm ] || [ "$(df -Pm /dev/shm | awk 'NR == 2 {print $4}')" -lt $((mib * 2 + 256)) ]; then
    why_not="needs $((mib * 2 + 256)) MiB free in /dev/shm"
elif [ ! -x "$engine" ]; then
    why_not="no $engine"
fi
if [ -n "$why_not" ]; then
    echo "  skipped: $why_not"
    exit 0
fi

backing=$(mktemp /dev/shm/velorin-cold-XXXXXX)
mounted=$(mktemp -d)
device=
# A virtual machine that hands freed memory back to its host pays a fault in the host for the
# first touch of each such page: a cold read right after the cache was dropped then runs at the
# host's pace, and how many of its pages were handed back is chance. Turned off while measuring.
reporting=/sys/module/page_reporting/parameters/page_reporting_order
reporting_was=
if [ -w "$reporting" ]; then
    reporting_was=$(cat "$reporting")
    if echo 11 >"$reporting" 2>/dev/null; then
        echo "  the host's free page reporting off while measuring (order $reporting_was -> 11)"
    else
        reporting_was=
    fi
fi
# Every way out takes the mount, the loop device and the backing file away again.
finish() {
    mountpoint -q "$mounted" && umount "$mounted" || true
    [ -z "$device" ] || losetup -d "$device" || true
    rm -f "$backing"
    rmdir "$mounted" || true
    [ -z "$reporting_was" ] || echo "$reporting_was" >"$reporting" || true
    if [ -n "${VELORIN_WINESERVER_STARTED:-}" ]; then
        wineserver -k 2>/dev/null || true
    fi
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

truncate -s $((mib + 128))M "$backing"
mkfs.ext4 -q -F "$backing"
device=$(losetup -f --show "$backing")
mount "$device" "$mounted"
file=$mounted/cold.bin
head -c $((mib))M /dev/urandom >"$file"
sync
size=$(stat -c %s "$file")

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
divide() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
# The file is read into the cache first, so that the pages the next cold read takes have just
# been in use: each program starts from the same memory.
drop() {
    cat "$file" >/dev/null
    echo 3 >/proc/sys/vm/drop_caches
}

# Wall time of a command over the file, as MB/s.
speed() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    divide "$size" "$(((end - start) / 1000))"
}

winengine=
if [ -n "$winbuild" ] && command -v wine >/dev/null && [ -f "$winbuild/CMakeCache.txt" ] &&
    cmake --build "$winbuild" --target bench_read_path >/dev/null; then
    VELORIN_WINEPREFIX=$winbuild/wine-prefix
    # shellcheck source=wine-env.sh
    . "$here/tools/wine-env.sh"
    winfile=$(winepath -w "$file" 2>/dev/null)
    winengine=$winbuild/bench/bench_read_path.exe
fi

declare -A peers=(
    [md5]="md5sum|rhash --md5"
    [sha1]="sha1sum|rhash --sha1"
    [crc32]="cksum|rhash --crc32"
    [sha256]="sha256sum|rhash --sha256"
)
declare -A samples
sample() { samples[$1]+="$2 "; }
med() { tr ' ' '\n' <<<"${samples[$1]:-}" | grep . | median; }

for ((round = 0; round < rounds; ++round)); do
    for kind in "${kinds[@]}"; do
        drop
        cold=$(speed "$engine" file "$kind" "$file")
        # A cold read may pass the cache by: the file is put there first.
        cat "$file" >/dev/null
        warm=$(speed "$engine" file "$kind" "$file")
        sample "$kind.cold" "$cold"
        sample "$kind.warm" "$warm"
        sample "$kind.ratio" "$(divide "$cold" "$warm")"
        drop
        cat_cold=$(speed cat "$file")
        sample "$kind.cat" "$cat_cold"
        sample "$kind.catratio" "$(divide "$cold" "$cat_cold")"
        IFS='|' read -ra programs <<<"${peers[$kind]}"
        for program in "${programs[@]}"; do
            read -ra command <<<"$program"
            command -v "${command[0]}" >/dev/null || continue
            drop
            theirs=$(speed "${command[@]}" "$file")
            sample "$kind.${command[0]}" "$theirs"
            sample "$kind.${command[0]}.ratio" "$(divide "$cold" "$theirs")"
        done
        if [ -n "$winengine" ]; then
            # The engine's own rate: Wine's start-up is no part of the read.
            drop
            wine_cold=$(wine "$winengine" file "$kind" "$winfile" | tr -d '\r' | cut -d' ' -f1)
            cat "$file" >/dev/null
            wine_warm=$(wine "$winengine" file "$kind" "$winfile" | tr -d '\r' | cut -d' ' -f1)
            sample "$kind.winecold" "$wine_cold"
            sample "$kind.winewarm" "$wine_warm"
            sample "$kind.wineratio" "$(divide "$wine_cold" "$wine_warm")"
        fi
    done
done

echo "  medians of $rounds rounds, wall time (MB/s); ratios taken per round; peers: ours/theirs"
printf '  %-6s %6s %6s %9s %6s %8s   %s\n' kind cold warm cold/warm cat cold/cat "peers cold"
for kind in "${kinds[@]}"; do
    line=$(printf '  %-6s %6.0f %6.0f %9s %6.0f %8s' "${kind^^}" "$(med "$kind.cold")" \
        "$(med "$kind.warm")" "$(med "$kind.ratio")" "$(med "$kind.cat")" "$(med "$kind.catratio")")
    IFS='|' read -ra programs <<<"${peers[$kind]}"
    for program in "${programs[@]}"; do
        name=${program%% *}
        if [ -z "${samples[$kind.$name]:-}" ]; then
            line+="   $name not installed"
        else
            line+=$(printf '   %s %.0f (%s)' "$name" "$(med "$kind.$name")" "$(med "$kind.$name.ratio")")
        fi
    done
    echo "$line"
done
echo "  goals: cold/warm >= 0.9 (MD5, SHA1, SHA256), cold/cat >= 0.9 (CRC32), ahead of every peer (> 1)"
if [ -n "$winengine" ]; then
    echo "  the Windows engine under Wine, its own rate (MB/s)"
    printf '  %-6s %6s %6s %10s\n' kind cold warm cold/warm
    for kind in "${kinds[@]}"; do
        printf '  %-6s %6.0f %6.0f %10s\n' "${kind^^}" "$(med "$kind.winecold")" \
            "$(med "$kind.winewarm")" "$(med "$kind.wineratio")"
    done
fi
