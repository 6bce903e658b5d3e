#!/usr/bin/env python3
"""Keeps every #include "folder/..." on or below the including file's floor.

Prints each include that reaches above as `file:line: #include "x"` and
exits 1 when there is any. Run from anywhere; it checks the checkout it sits in.
"""
import os
import re
import sys

# The floors, bottom up. A folder may include its own floor and those below,
# except where NOT_BELOW says otherwise.
FLOORS = [
    ["platform"],
    ["engine"],
    ["libs"],
    ["shell", "controls"],
    ["frontend", "setup", "players", "round", "hud", "results", "online", "resources"],
    ["app"],
]
# Floors that skip the library stand-ins' internals: they reach the
# libraries through engine/ only.
NOT_BELOW = {"shell": {"libs"}, "controls": {"libs"}}
for folder in FLOORS[4]:
    NOT_BELOW[folder] = {"libs"}
# tests/, tools/, bench/ and fuzz/ may include anything: not checked.

LEVEL = {folder: level for level, floor in enumerate(FLOORS) for folder in floor}
INCLUDE = re.compile(r'\s*#\s*include\s*"(([^"/]+)/[^"]*)"')


def offences(root):
    for top in sorted(LEVEL):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or m.group(2) not in LEVEL:
                            continue
                        target = m.group(2)
                        if LEVEL[target] > LEVEL[top] or target in NOT_BELOW.get(top, ()):
                            yield os.path.relpath(path, root), number, m.group(1)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = 0
    for path, number, include in offences(root):
        print(f'{path}:{number}: #include "{include}"')
        found += 1
    if found:
        print(f"{found} include(s) above their floor", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
