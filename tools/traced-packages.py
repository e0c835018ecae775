#!/usr/bin/env python3
"""The Debian packages whose files a build read or ran, with their installed versions.

Reads the logs of `strace -f -z -e trace=execve,open,openat` (successful calls only) and any further
paths given with --path, finds the package owning each file (following symbolic links, each link
and its target both counting, and the /usr merge), and prints "<package> <version>" lines, sorted.
What describes the machine rather than the build (locales, time zones, /etc, /var, /proc) is left
out, as are files no package owns (the sources, the build folders, caches).
Usage: traced-packages.py [--path FILE]... [STRACE_LOG]...
"""
import glob
import os
import re
import subprocess
import sys

IGNORED = ("/proc/", "/sys/", "/dev/", "/run/", "/tmp/", "/var/", "/etc/", "/home/", "/root/",
           "/usr/lib/locale/", "/usr/share/locale/", "/usr/share/i18n/", "/usr/share/zoneinfo/",
           "/usr/lib/x86_64-linux-gnu/gconv/")
MERGED = ("bin", "sbin", "lib", "lib32", "lib64", "libx32")
CALL = re.compile(r'^\d+ +(?:execve|open|openat)\((?:AT_FDCWD, )?"((?:[^"\\]|\\.)*)"')


def owners_by_path():
    owners = {}
    for listing in glob.glob("/var/lib/dpkg/info/*.list"):
        package = os.path.basename(listing)[: -len(".list")]
        with open(listing, encoding="utf-8", errors="surrogateescape") as f:
            for line in f:
                owners.setdefault(line.rstrip("\n"), set()).add(package)
    return owners


def spellings(path):
    """The path as dpkg may have recorded it: with and without the /usr merge."""
    yield path
    parts = path.split("/", 3)
    if len(parts) > 2 and parts[1] == "usr" and parts[2] in MERGED:
        yield "/" + path[len("/usr/"):]
    elif len(parts) > 1 and parts[1] in MERGED:
        yield "/usr" + path


def chain(path):
    """The path, each link it passes through one step at a time, and the file at its end."""
    seen = []
    path = os.path.normpath(path)
    for _ in range(40):
        seen.append(path)
        # A link in a folder of the path, such as /lib -> usr/lib, counts as that folder.
        folder = os.path.realpath(os.path.dirname(path))
        here = os.path.join(folder, os.path.basename(path))
        if here != path:
            seen.append(here)
        if not os.path.islink(here):
            break
        path = os.path.normpath(os.path.join(folder, os.readlink(here)))
    return seen


def traced_paths(log):
    with open(log, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            match = CALL.match(line)
            if match and "\\" not in match.group(1):
                yield match.group(1)


def main(argv):
    paths = set()
    logs = []
    args = iter(argv)
    for arg in args:
        if arg == "--path":
            paths.add(next(args))
        else:
            logs.append(arg)
    for log in logs:
        paths.update(traced_paths(log))
    owners = owners_by_path()
    packages = set()
    for path in paths:
        if not path.startswith("/") or path.startswith(IGNORED):
            continue
        for step in chain(path):
            if step.startswith(IGNORED):
                continue
            for spelling in spellings(step):
                packages.update(owners.get(spelling, ()))
    if not packages:
        return 0
    query = subprocess.run(["dpkg-query", "-W", "-f=${binary:Package} ${Version}\\n", *sorted(packages)],
                           check=True, capture_output=True, text=True)
    sys.stdout.write("".join(sorted(set(query.stdout.splitlines(keepends=True)))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
