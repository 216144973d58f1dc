#!/usr/bin/env python3
"""Where a process's resident memory is, by kind of mapping, at its highest sampled point.

Runs COMMAND, finds the process named NAME among its descendants (the game under xvfb-run, say),
reads /proc/PID/smaps every INTERVAL seconds and, when the command ends, prints the sample with
the most resident memory as megabytes per kind of mapping, then its largest mappings.

    memory_by_mapping.py [--name quillmarsh] [--interval 0.25] -- COMMAND...

Anonymous mappings cannot be told apart by name: "anon large" is blocks of a megabyte or more
(texture pages, decoded pictures; adjacent ones merge into one mapping), "anon small" the rest.
Peak figures from getrusage (VmHWM) can be a little higher: a spike between samples is missed.
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import time

MAPPING = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$")


def read_smaps(pid):
    maps = []
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                head = MAPPING.match(line)
                if head:
                    lo, hi = int(head.group(1), 16), int(head.group(2), 16)
                    maps.append({"lo": lo, "size": hi - lo, "perms": head.group(3),
                                 "name": head.group(4).strip(), "rss": 0})
                elif line.startswith("Rss:") and maps:
                    maps[-1]["rss"] = int(line.split()[1])
    except OSError:
        return None
    return maps


def kind(mapping):
    name, perms = mapping["name"], mapping["perms"]
    if name == "[heap]":
        return "heap (main arena)"
    if name.startswith("[stack"):
        return "main thread stack"
    if "SYSV" in name:
        return "shared memory (X image)"
    if name.startswith("/"):
        base = os.path.basename(name)
        if base.startswith("libLLVM"):
            return "file: libLLVM"
        if "_dri.so" in base or base.startswith("libgallium"):
            return "file: Mesa driver"
        if ".so" in base:
            return "file: other libraries"
        return "file: " + base
    if name and not name.startswith("[anon"):
        return name
    if perms.startswith("---"):
        return "anon reserved"
    if "x" in perms:
        return "anon executable (JIT code)"
    return "anon large" if mapping["size"] >= 1 << 20 else "anon small"


def parent_of(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return 0


def find_descendant(root, name):
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        pid = int(entry)
        try:
            if os.path.basename(os.readlink(f"/proc/{pid}/exe")) != name:
                continue
        except OSError:
            continue
        ancestor = pid
        for _ in range(8):
            if ancestor in (root, 0, 1):
                break
            ancestor = parent_of(ancestor)
        if ancestor == root:
            return pid
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--name", default="quillmarsh")
    parser.add_argument("--interval", type=float, default=0.25)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command")
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    target, best, best_rss = None, None, 0
    while child.poll() is None:
        if target is None:
            target = child.pid if os.path.basename(command[0]) == args.name else \
                find_descendant(child.pid, args.name)
        maps = read_smaps(target) if target else None
        if maps:
            rss = sum(m["rss"] for m in maps)
            if rss > best_rss:
                best, best_rss = maps, rss
        time.sleep(args.interval)
    if not best:
        sys.exit(f"memory_by_mapping: no process named {args.name} was seen")
    totals = collections.Counter()
    for mapping in best:
        totals[kind(mapping)] += mapping["rss"]
    print(f"highest sample: {best_rss / 1024:.1f} MB resident")
    for name, kb in totals.most_common():
        if kb >= 100:
            print(f"  {kb / 1024:7.1f} MB  {name}")
    print("largest mappings:")
    for mapping in sorted(best, key=lambda m: -m["rss"])[:12]:
        print(f"  {mapping['rss'] / 1024:7.1f} MB  {kind(mapping):28s} {mapping['perms']} "
              f"{mapping['size'] // 1024} kB {mapping['name']}")


if __name__ == "__main__":
    main()
