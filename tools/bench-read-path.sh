#!/usr/bin/env bash
# The file read path, each run in a fresh process, on a 1 GiB file in the page cache, as ratios
# (absolute speeds on a shared machine vary from run to run):
#   the engine's DigestOfFile against DigestOfBytes over the same bytes in memory, the limit;
#   the Windows engine under Wine against the Linux engine, where Wine and the Windows build exist;
#   the engine against md5sum, sha1sum, sha256sum, openssl dgst, rhash and zlib's crc32 on the same
#   file. A file not in the page cache is bench-cold.sh's.
# Usage: tools/bench-read-path.sh BUILD [WINDOWS_BUILD]        ROUNDS may be set (default 7)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1
winbuild=${2:-}
rounds=${ROUNDS:-7}
engine=$build/bench/bench_read_path
kinds=(md5 sha1 crc32 sha256)

folder=$(mktemp -d)
# A Wine server this run started ends with it, not a minute later under the next benchmark.
finish() {
    rm -rf "$folder"
    if [ -n "${VELORIN_WINESERVER_STARTED:-}" ]; then
        wineserver -k 2>/dev/null || true
    fi
}
trap finish EXIT
file=$folder/one-gibibyte.bin
head -c 1G /dev/urandom >"$file"
# Written back now, not by the kernel's flusher in the middle of a measurement.
sync "$file"
size=$(stat -c %s "$file")

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
divide() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

# run KIND COMMAND...: the engine programs print "MB/s DIGEST"; every run of a kind must give the
# same digest. Sets got.
declare -A digests
run() {
    local kind=$1 line
    shift
    line=$("$@" | tr -d '\r')
    local digest=${line#* }
    if [ -n "${digests[$kind]:-}" ] && [ "${digests[$kind]}" != "$digest" ]; then
        echo "bench-read-path: $kind digests differ: ${digests[$kind]} and $digest" >&2
        exit 1
    fi
    digests[$kind]=$digest
    got=${line%% *}
}

winengine=
if [ -n "$winbuild" ] && command -v wine >/dev/null; then
    if [ -f "$winbuild/CMakeCache.txt" ] && cmake --build "$winbuild" --target bench_read_path >/dev/null; then
        VELORIN_WINEPREFIX=$winbuild/wine-prefix
        # shellcheck source=wine-env.sh
        . "$here/tools/wine-env.sh"
        winfile=$(winepath -w "$file" 2>/dev/null)
        winengine=$winbuild/bench/bench_read_path.exe
    else
        echo "Windows engine skipped: no Windows build in $winbuild (make windows makes one)."
    fi
fi

cat "$file" >/dev/null
declare -A samples
for kind in "${kinds[@]}"; do
    for ((round = 0; round < rounds; ++round)); do
        # Neighbouring runs meet the same load on the machine: the ratios are taken per round.
        run "$kind" "$engine" file "$kind" "$file" && file_speed=$got
        run "$kind" "$engine" memory "$kind" "$file" && memory_speed=$got
        samples[$kind.file]+="$file_speed "
        samples[$kind.memory]+="$memory_speed "
        samples[$kind.ratio]+="$(divide "$file_speed" "$memory_speed") "
        if [ -n "$winengine" ]; then
            run "$kind" wine "$winengine" file "$kind" "$winfile" && wine_file=$got
            run "$kind" wine "$winengine" memory "$kind" "$winfile" && wine_memory=$got
            samples[$kind.winefile]+="$wine_file "
            samples[$kind.winememory]+="$wine_memory "
            samples[$kind.wineratio]+="$(divide "$wine_file" "$file_speed") "
            samples[$kind.winememoryratio]+="$(divide "$wine_memory" "$memory_speed") "
        fi
    done
done
med() { tr ' ' '\n' <<<"${samples[$1]}" | grep . | median; }

echo "Read path: 1 GiB in the page cache, one run per process, medians of $rounds rounds (MB/s)"
printf '  %-6s %12s %10s %16s\n' kind DigestOfFile "in memory" "file/memory"
for kind in "${kinds[@]}"; do
    goal=0.95
    [ "$kind" = crc32 ] && goal=0.85
    printf '  %-6s %12.0f %10.0f %9s (>= %s)\n' "${kind^^}" "$(med "$kind.file")" \
        "$(med "$kind.memory")" "$(med "$kind.ratio")" "$goal"
done
if [ -n "$winengine" ]; then
    echo "The Windows engine under Wine against the Linux engine, same file (MB/s)"
    printf '  %-6s %10s %12s %18s %20s\n' kind "Wine file" "Wine memory" "Wine/Linux file" "Wine/Linux memory"
    for kind in "${kinds[@]}"; do
        printf '  %-6s %10.0f %12.0f %11s (>= 0.8) %20s\n' "${kind^^}" "$(med "$kind.winefile")" \
            "$(med "$kind.winememory")" "$(med "$kind.wineratio")" "$(med "$kind.winememoryratio")"
    done
fi

# Wall time of a command over the file, as MB/s; the engine is timed the same way beside them.
speed() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo "$(divide "$size" "$(((end - start) / 1000))")"
}
zlib_crc32() {
    python3 -c 'import sys, zlib
crc = 0
with open(sys.argv[1], "rb", buffering=0) as f:
    while block := f.read(1 << 20):
        crc = zlib.crc32(block, crc)' "$1"
}
declare -A peers=(
    [md5]="md5sum|openssl dgst -md5|rhash --md5"
    [sha1]="sha1sum|openssl dgst -sha1|rhash --sha1"
    [crc32]="rhash --crc32|zlib_crc32"
    [sha256]="sha256sum|openssl dgst -sha256|rhash --sha256"
)
echo "The engine against other programs on the same file, wall time, medians of 3 (MB/s; ratio > 1: ahead)"
for kind in "${kinds[@]}"; do
    IFS='|' read -ra programs <<<"${peers[$kind]}"
    ours=()
    for ((round = 0; round < 3; ++round)); do ours+=("$(speed "$engine" file "$kind" "$file")"); done
    ours_median=$(printf '%s\n' "${ours[@]}" | median)
    line=$(printf '  %-6s engine %6.0f' "${kind^^}" "$ours_median")
    for program in "${programs[@]}"; do
        read -ra command <<<"$program"
        if ! command -v "${command[0]}" >/dev/null; then
            line+="   ${command[0]} not installed"
            continue
        fi
        theirs=$(for ((round = 0; round < 3; ++round)); do speed "${command[@]}" "$file"; done | median)
        line+=$(printf '   %s %.0f (%s)' "${command[0]/zlib_crc32/zlib crc32}" "$theirs" "$(divide "$ours_median" "$theirs")")
    done
    echo "$line"
done
