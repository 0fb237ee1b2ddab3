#!/usr/bin/env python3
"""The driver page documents every command the player has: each name that the
player's sources register as a driver command heads a row of a table in
docs/driver.md (a command or a dump). Usage: check_docs.py SOURCE_DIR [unittest options]"""

import glob
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import lark_harness as lh  # noqa: E402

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


class DriverPage(lh.PlayerTest):
    def test_every_registered_command_has_a_row(self):
        with open(os.path.join(lh.paths.source_dir, "docs", "driver.md"), encoding="utf-8") as f:
            documented = documented_names(f.read())
        registered = registered_names(lh.paths.source_dir)
        # A pattern that stopped matching the sources would pass with nothing to check.
        self.assertGreaterEqual(len(registered), 20, "registered commands found: %s" % sorted(registered))
        missing = ["`%s` (registered in player/%s)" % (name, registered[name])
                   for name in sorted(registered) if name not in documented]
        self.assertEqual(missing, [], "commands without a row in docs/driver.md")


if __name__ == "__main__":
    lh.main(__doc__, ["source_dir"])
