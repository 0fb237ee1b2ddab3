#!/usr/bin/env python3
"""Every singleton of the game is in the reset between runs: each getInstance()
defined under game/ hands its instance to VexoSingletons as it makes it. One that does
not is reported with its file and line. Usage: check_singletons.py GAME_DIR [unittest options]"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import lark_harness as lh  # noqa: E402

DEFINITION = re.compile(r"^\s*(?:[\w:]+\s*\*\s*)(\w+)::getInstance\s*\(\s*\)\s*$")


def body_of(lines, start):
    """The lines of the function whose header is at `start`, up to its closing brace."""
    depth = 0
    opened = False
    body = []
    for line in lines[start + 1:]:
        body.append(line)
        depth += line.count("{") - line.count("}")
        opened = opened or "{" in line
        if opened and depth <= 0:
            break
    return "".join(body)


def check(game_dir):
    faults = []
    found = 0
    for dirpath, _, files in os.walk(game_dir):
        for name in sorted(files):
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8") as source:
                lines = source.readlines()
            for number, line in enumerate(lines):
                match = DEFINITION.match(line)
                if match is None:
                    continue
                found += 1
                if "VexoSingletons::add(" not in body_of(lines, number):
                    rel = os.path.relpath(path, os.path.dirname(game_dir))
                    faults.append("%s:%d: %s::getInstance() makes an instance the reset does not know: "
                                  "record it with VexoSingletons::add" % (rel, number + 1, match.group(1)))
    return found, faults


# A game folder of two singletons, one of them unknown to the reset.
SAMPLE = {
    "frame/Kept.cpp": """Kept* Kept::getInstance()
{
    if (gKept == nullptr) {
        gKept = new Kept();
        VexoSingletons::add("Kept", &Kept::destroyInstance);
    }
    return gKept;
}
""",
    "state/Lost.cpp": """#include "game/state/Lost.h"

game::Lost* Lost::getInstance()
{
    static Lost* lost = new Lost();
    return lost;
}

void Lost::record()
{
    VexoSingletons::add("Lost", &Lost::destroyInstance);
}
""",
}


class Singletons(lh.PlayerTest):
    def test_every_instance_is_in_the_reset(self):
        found, faults = check(lh.paths.game_dir)
        self.assertGreater(found, 0, "getInstance() definitions found: wrong folder?")
        self.assertEqual(faults, [], "singletons the reset does not know")

    def test_an_instance_made_outside_the_reset_is_named(self):
        game = os.path.join(lh.scratch("sample"), "game")
        for name, text in SAMPLE.items():
            os.makedirs(os.path.dirname(os.path.join(game, name)), exist_ok=True)
            with open(os.path.join(game, name), "w", encoding="utf-8") as f:
                f.write(text)
        found, faults = check(game)
        self.assertEqual(found, 2, "getInstance() definitions found")
        # The add() after the function's end does not count for it.
        self.assertEqual(faults, ["game/state/Lost.cpp:3: Lost::getInstance() makes an instance the reset does "
                                  "not know: record it with VexoSingletons::add"])


if __name__ == "__main__":
    lh.main(__doc__, ["game_dir"])
