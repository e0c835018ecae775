#!/usr/bin/env bash
# The protections Debian builds its packages with (dpkg-buildflags, hardening=+all), checked on a
# Linux program and the build that made it:
#   - in the file, by hardening-check (devscripts): PIE, stack protector, full RELRO, immediate
#     binding; and the control-flow protection's landing pads (endbr64) at its own functions;
#   - in the build's compile commands, every source compiled with each flag: what leaves no mark
#     a tool can read in the file. Stack clash probes appear only in frames over 4 KiB, and
#     fortified calls only where the compiler knows a buffer's size (our reads fill buffers that
#     come from another source file).
# Debian 12's own start files (crt1.o) carry no IBT/SHSTK note, so no program linked there gets one
# and hardening-check's "Control flow integrity" cannot pass: the landing pads stand for it.
# Usage: tools/check-hardening.sh PROGRAM BUILD_FOLDER
set -euo pipefail
program=$1
build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

hardening-check --nofortify --nocfprotection "$program" || fail "hardening-check: $program"

# Without the flag only the start files' few functions have them.
pads=$(objdump -d --no-show-raw-insn "$program" | grep -c endbr64 || true)
[ "$pads" -ge 100 ] || fail "$program: $pads endbr64 landing pads, the code is not built with -fcf-protection"
echo " Control-flow landing pads (endbr64): $pads"

python3 - "$build/compile_commands.json" <<'PYTHON'
import json, shlex, sys
needed = ["-fstack-protector-strong", "-fstack-clash-protection", "-fcf-protection",
          "-D_FORTIFY_SOURCE=3", "-Wformat", "-Werror=format-security"]
missing = {}
for entry in json.load(open(sys.argv[1])):
    words = shlex.split(entry["command"])
    if "-fPIE" not in words and "-fPIC" not in words:
        missing.setdefault(entry["file"], []).append("-fPIE or -fPIC")
    for flag in needed:
        if flag not in words:
            missing.setdefault(entry["file"], []).append(flag)
for source, flags in sorted(missing.items()):
    print(f"FAIL: {source} compiled without {' '.join(flags)}", file=sys.stderr)
if missing:
    sys.exit(1)
print(f" Every one of the build's compile commands has {' '.join(needed)} and PIE or PIC")
PYTHON
