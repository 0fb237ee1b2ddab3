#!/usr/bin/env python3
"""Every singleton of the game is in the reset between runs: each getInstance()
defined under game/ hands its instance to VexoSingletons as it makes it. One that does
not is reported with its file and line."""
import os
import re
import sys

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


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print("usage: check_singletons.py GAME_DIR")
        return 2
    found, faults = check(os.path.abspath(sys.argv[1]))
    for fault in faults:
        print(fault)
    if found == 0:
        print("no getInstance() found: wrong folder?")
        return 1
    if faults:
        return 1
    print("singletons recorded:", found)
    return 0


if __name__ == "__main__":
    sys.exit(main())
