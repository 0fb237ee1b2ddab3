#!/usr/bin/env python3
"""The driver page documents every command the player has: each name that the
player's sources register as a driver command heads a row of a table in
docs/driver.md (a command or a dump). Usage: check_docs.py SOURCE_DIR"""

import glob
import os
import re
import sys

REGISTERED = re.compile(r'registerCommand\(\s*"([^"]+)"')
CODE_SPAN = re.compile(r"`([^`]+)`")


def registered_names(source_dir):
    names = {}
    for path in sorted(glob.glob(os.path.join(source_dir, "player", "*.cpp"))):
        with open(path, encoding="utf-8") as f:
            for name in REGISTERED.findall(f.read()):
                names.setdefault(name, os.path.basename(path))
    return names


def documented_names(page):
    """The first word of every code span in the first cell of each table row."""
    names = set()
    for line in page.splitlines():
        if not line.startswith("|") or line.startswith("|---"):
            continue
        first_cell = line.split("|")[1]
        for span in CODE_SPAN.findall(first_cell):
            names.add(span.split()[0])
    return names


def main():
    source_dir = sys.argv[1]
    with open(os.path.join(source_dir, "docs", "driver.md"), encoding="utf-8") as f:
        documented = documented_names(f.read())
    registered = registered_names(source_dir)
    if len(registered) < 20:
        print("FAIL found only %d registered commands: %s" % (len(registered), sorted(registered)))
        return 1
    missing = sorted(name for name in registered if name not in documented)
    for name in missing:
        print("FAIL `%s` (registered in player/%s) has no row in docs/driver.md" % (name, registered[name]))
    if not missing:
        print("ok   all %d commands have a row: %s" % (len(registered), " ".join(sorted(registered))))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
