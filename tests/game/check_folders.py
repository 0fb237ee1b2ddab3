#!/usr/bin/env python3
"""The game's folders depend one way. Each folder of game/ has a rank, bottom to top;
a file may include game headers of its own folder and of folders below it, never of a
folder above it. Every #include "game/..." of every file under game/ is read; one that
points upwards, into a folder without a rank, or out of a file in a folder without a
rank, is reported with its file and line, and so is a game header included by a path
of its own ("../state/VexoData.h"), which would pass unread. The check also runs on a
fixture tree with one upward include, which it must name, and nothing else.
Usage: check_folders.py GAME_DIR FIXTURE_GAME_DIR [unittest options]"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import lark_harness as lh  # noqa: E402

# Bottom to top; docs/architecture.md gives the reasons.
ORDER = ["frame", "state", "platform", "interaction", "publisher", "scenes", "show", "app"]
RANK = {folder: rank for rank, folder in enumerate(ORDER)}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]game/([^/">]+)/[^">]*[">]')
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def check(game_dir):
    """(the game includes read, the faults found)."""
    read = 0
    faults = []
    for dirpath, _, files in os.walk(game_dir):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, os.path.dirname(game_dir))
            parts = os.path.relpath(path, game_dir).split(os.sep)
            folder = parts[0] if len(parts) > 1 else None
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    where = "%s:%d: " % (rel, number)
                    match = INCLUDE.match(line)
                    if match is None:
                        quoted = QUOTED.match(line)
                        if quoted is not None and not quoted.group(1).startswith(("game/", "engine/")):
                            beside = os.path.normpath(os.path.join(dirpath, quoted.group(1)))
                            if os.path.isfile(beside) and beside.startswith(game_dir + os.sep):
                                faults.append(where + "includes a game header by a path of its own; write "
                                              "\"game/%s\"" % os.path.relpath(beside, game_dir))
                        continue
                    read += 1
                    target = match.group(1)
                    if folder not in RANK:
                        faults.append(where + "file outside the ordered folders %s" % ORDER)
                    elif target not in RANK:
                        faults.append(where + "includes game/%s/, which has no place in the order" % target)
                    elif RANK[target] > RANK[folder]:
                        faults.append(where + "%s/ may not include %s/, which sits above it: %s"
                                      % (folder, target, line.strip()))
    return read, faults


def report(faults):
    return "\n" + "\n".join(faults) + "\n%d include(s) against the folder order %s" % (
        len(faults), " < ".join(ORDER))


class FolderOrder(lh.PlayerTest):
    def test_every_include_keeps_the_order(self):
        read, faults = check(lh.paths.game_dir)
        # A pattern that stopped matching the sources would pass with nothing to check.
        self.assertGreaterEqual(read, 100, "game includes read")
        self.assertFalse(faults, report(faults))


class UpwardInclude(lh.PlayerTest):
    def test_the_one_upward_include_is_named(self):
        read, faults = check(lh.paths.fixture_dir)
        self.assertEqual(read, 3, "the fixture's game includes read")
        self.assertEqual(faults, ['game/frame/Upward.h:3: frame/ may not include state/, which sits above it: '
                                  '#include "game/state/Store.h"'], "the fixture's faults")


if __name__ == "__main__":
    lh.main(__doc__, ["game_dir", "fixture_dir"])
