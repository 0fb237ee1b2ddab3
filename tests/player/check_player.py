#!/usr/bin/env python3
"""End-to-end checks of the headless player: runs the real binary on the scripts in
this folder and checks standard output (one JSON line per dump), standard error and
the exit status. Usage: check_player.py PLAYER SCRIPT_DIR"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

FIELDS = ["name", "tag", "visible", "shown", "opacity", "x", "y", "w", "h",
          "scaleX", "scaleY", "rotation", "parent"]
FRAME = 1.0 / 60.0

PLAYER = ""
SCRIPTS = ""
DATA = ""
ASSETS = ""
failures = []


def write_png(path, side):
    """A gold disc of side x side pixels, RGBA, for the sprite the scripts drag."""
    rows = []
    for y in range(side):
        row = bytearray([0])
        for x in range(side):
            inside = (x + 0.5 - side / 2) ** 2 + (y + 0.5 - side / 2) ** 2 <= (side / 2) ** 2
            row += bytes([250, 190, 40, 255]) if inside else bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows))))
        f.write(chunk(b"IEND", b""))


def run(args, stdin=None):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    # These scripts play the demo scene of their fixture pack, not the game.
    proc = subprocess.run([PLAYER, "--demo"] + args, input=stdin, capture_output=True, text=True,
                          env=env, timeout=120)
    return proc.returncode, proc.stdout, proc.stderr


def run_script(name, extra=()):
    return run(["--headless", "--assets", ASSETS, "--data", DATA, "--script", os.path.join(SCRIPTS, name)]
               + list(extra))


def run_stdin(text):
    return run(["--headless", "--assets", ASSETS, "--data", DATA, "--script", "-"], stdin=text)


def dumps(stdout):
    """Every stdout line must be one JSON document."""
    lines = stdout.split("\n")
    check(lines[-1] == "", "stdout ends with a newline")
    return [json.loads(line) for line in lines[:-1]]


def check(cond, what):
    if not cond:
        failures.append(what)
    return cond


def log_texts(entries):
    # `log` gives the lines themselves, `logtimes` each with its time.
    return [e if isinstance(e, str) else e["text"] for e in entries]


def entry(entries, text):
    found = [e for e in entries if e["text"] == text]
    check(len(found) == 1, "exactly one log line %r in %r" % (text, log_texts(entries)))
    return found[0] if found else {"t": None}


def close(a, b):
    return a is not None and abs(a - b) <= 1e-6


# ---- cases ---------------------------------------------------------------------------

def case_dumps():
    rc, out, err = run_script("dumps.script")
    check(rc == 0, "dumps: exit 0, got %d: %s" % (rc, err))
    docs = dumps(out)
    if not check(len(docs) == 5, "dumps: five lines, got %d" % len(docs)):
        return
    shuzi, secret, star, tree, log = docs
    check([o["tag"] for o in shuzi] == [1, 2, 3], "find shuzi: the three buttons in draw order")
    for o in shuzi + secret + star:
        check(list(o.keys()) == FIELDS, "find: exactly the contract's fields, got %s" % list(o.keys()))
    check(all(o["shown"] and o["parent"] == "demo_row" for o in shuzi), "buttons shown, under demo_row")
    check(shuzi[0]["w"] == 140 and shuzi[0]["h"] == 140, "button size in world points")
    check(shuzi[1]["x"] - shuzi[0]["x"] == 170, "buttons 170 points apart")
    check(len(secret) == 1 and secret[0]["visible"] is True and secret[0]["shown"] is False
          and secret[0]["parent"] == "demo_hidden", "node under a hidden parent: visible, not shown")
    check(len(star) == 1 and star[0]["name"] == "demo_star", "@PICTURE finds the sprite")
    check(star and (star[0]["w"], star[0]["h"]) == (96, 96), "the sprite has its picture's size")
    check(tree["name"] == "demo_scene" and tree["parent"] is None, "tree: the scene at the root")
    check(list(tree.keys()) == FIELDS + ["children"], "tree: find's fields plus children")
    check([c["name"] for c in tree["children"]] == ["demo"], "tree: the layout under the scene")
    layout = tree["children"][0]
    names = [c["name"] for c in layout["children"]]
    # By depth, then file order: "bg" (-1) first, the cards (0, 1, 2) apart, the star (5) last.
    check(names == ["bg", "demo_row", "demo_card", "demo_hidden", "demo_mover", "demo_card", "demo_card",
                    "demo_star"], "tree: children in draw order, got %s" % names)
    row = [c for c in layout["children"] if c["name"] == "demo_row"]
    check(row and [c["tag"] for c in row[0]["children"]] == [1, 2, 3], "tree nests the buttons")
    check(isinstance(log, list) and all(isinstance(e, str) for e in log) and "demo launched" in log,
          "log dump: the lines themselves, the launch line among them")


def case_tap():
    rc, out, err = run_script("tap.script")
    check(rc == 0, "tap: exit 0, got %d: %s" % (rc, err))
    docs = dumps(out)
    if not check(len(docs) == 2, "tap: two dumps"):
        return
    found, log = docs
    check(len(found) == 1 and found[0]["tag"] == 3, "find NAME#TAG matches that tag only")
    texts = [t for t in log_texts(log) if t.startswith("demo ")]
    # The card stack's top one (#3) is hidden: the tap reaches #2. Ids other than 0 work
    # as well; a tap on empty ground reaches the background.
    check(texts == ["demo launched", "demo tap 1 on shuzi#2", "demo tap 2 on demo_card#2",
                    "demo tap 3 on shuzi#3", "demo tap 4 on bg#-1", "demo back"], "tap log, got %s" % texts)


def case_time():
    rc, out, err = run_script("time.script")
    check(rc == 0, "time: exit 0, got %d: %s" % (rc, err))
    docs = dumps(out)
    if not check(len(docs) == 2, "time: two dumps"):
        return
    mover, log = docs
    # The layout's timeline moves demo_mover 600 points in 60 frames; 10 frames: 100.
    check(len(mover) == 1 and abs(mover[0]["x"] - 125) < 0.01, "frames run the actions, got %s" % mover)
    # A tap's up comes after one frame: 10 + 1 frames in.
    t1 = entry(log, "demo tap 1 on shuzi#1")["t"]
    check(close(t1, 11 * FRAME), "frames 10 then tap: t = 11 frames, got %s" % t1)
    # Then the tap's second frame, 60 frames of wait, and one more.
    t2 = entry(log, "demo tap 2 on shuzi#2")["t"]
    check(close(t2, 73 * FRAME), "wait 1 then tap: t = 73 frames, got %s" % t2)
    check(close(entry(log, "demo ready")["t"], 29 * FRAME), "the 0.5 s timer fires in frame 30")
    # Two seconds and 30 frames in the background run nothing: the clock stands still.
    t3 = entry(log, "demo tap 3 on shuzi#3")["t"]
    check(close(t3, 75 * FRAME), "background time does not pass for the engine, got %s" % t3)
    check(close(entry(log, "demo background")["t"], entry(log, "demo foreground")["t"]),
          "background and foreground at the same engine time")


def case_drag():
    rc, out, err = run_script("drag.script")
    check(rc == 0, "drag: exit 0, got %d: %s" % (rc, err))
    docs = dumps(out)
    if not check(len(docs) == 3, "drag: three dumps"):
        return
    first, second, log = docs
    check(len(first) == 1 and (first[0]["x"], first[0]["y"]) == (576, 300), "star dragged to 576 300, got %s" % first)
    check(len(second) == 1 and (second[0]["x"], second[0]["y"]) == (100.5, 900), "second drag by name")
    drops = [t for t in log_texts(log) if t.startswith("demo drop")]
    check(drops == ["demo drop demo_star#-1 at 576.0 300.0", "demo drop demo_star#-1 at 100.5 900.0"],
          "drops logged, got %s" % drops)


def case_errors():
    rc, out, err = run_script("unknown_command.script")
    check(rc == 2, "unknown command: exit 2, got %d" % rc)
    check("script line 4:" in err and "jump" in err, "unknown command: line 4 named, got %r" % err)
    check(len(dumps(out)) == 1, "unknown command: the line before it still ran")

    rc, out, err = run_script("missing_node.script")
    check(rc == 1, "tap missing_node: exit 1, got %d" % rc)
    check("script line 3:" in err and "missing_node" in err, "tap missing_node: line named, got %r" % err)
    check(out == "", "nothing after the failed line ran")

    rc, out, err = run_script("hidden_node.script")
    check(rc == 1 and "script line 3:" in err, "a node under a hidden parent cannot be tapped")
    check(len(dumps(out)) == 1, "but it is found")

    bad_lines = [
        ("wait x\n", "S must be a number"),
        ("frames -1\n", "N must be a whole number"),
        ("tap\n", "missing P"),
        ("down 1 1 -2\n", "touch id"),
        ("key menu\n", "the only key is back"),
    ]
    # A known command whose arguments do not read cannot act: status 1, not 2.
    for text, message in bad_lines:
        rc, out, err = run_stdin("log\n" + text)
        check(rc == 1 and "script line 2:" in err and message in err,
              "bad line %r: exit 1 at line 2 saying %r, got %d %r" % (text, message, rc, err))
    # A stray event reaches the engine's dispatch, which drops it.
    rc, out, err = run_stdin("up 1 1 5\ncancel 3\nlog\n")
    check(rc == 0 and len(dumps(out)) == 1, "events of a touch that is not down: exit 0, got %d %r" % (rc, err))

    for args in (["--size", "0x0"], ["--bogus"], ["--ads", "x"], ["--script", "/nonexistent/x.script"],
                 ["--assets", "/nonexistent/pack"], ["positional"]):
        rc, out, err = run(["--headless", "--assets", ASSETS, "--data", DATA] + args, stdin="")
        check(rc == 2 and out == "", "bad command line %s: exit 2, nothing on stdout, got %d" % (args, rc))


def case_determinism():
    for name in ("time.script", "tap.script", "drag.script"):
        first = run_script(name)
        second = run_script(name)
        check(first[0] == 0 and first[:2] == second[:2], "%s: two runs print the same" % name)


def case_demo():
    # The bundled demo walks the pack the build made.
    rc, out, err = run(["--headless", "--data", DATA])
    check(rc == 0, "demo: exit 0, got %d: %s" % (rc, err))
    check(out == "", "demo: nothing on stdout")
    check("screenshots" in err and DATA in err, "demo: names its screenshot folder on stderr")
    check("demo tap 1 on star#1" in err and "demo drop star#1" in err, "demo: walks the demo layout")

    # Without a layout the demo scene is empty but the player still runs.
    empty = os.path.join(DATA, "empty-pack")
    os.makedirs(empty, exist_ok=True)
    rc, out, err = run(["--headless", "--assets", empty, "--data", DATA, "--script", "-"], stdin="tree\n")
    check(rc == 0 and "no layout demo/demo.csb" in err, "no demo layout: logged, exit 0")
    check(dumps(out) and dumps(out)[0]["children"] == [], "no demo layout: an empty scene")


WIDGET_WALK = """wait 0.5
find @demo/hand_tap4.png
frames 9
find @demo/hand_tap4.png
find @demo/hand_tap1.png
find Particle
find star#1
tap star#1
find Particle
find menu_band
find snapshot
find cell
tap menu_next
wait 0.5
find cell
tap cell#5
find scroll_slot
find board
drag scroll_slot 424 740
wait 2
find board
tap menu_sound_on
find menu_sound_on
find menu_sound_off
wait 1.5
logtimes
"""


def box(node):
    """(left, bottom, right, top) of a find entry's world box."""
    return (node["x"] - node["w"] / 2, node["y"] - node["h"] / 2, node["x"] + node["w"] / 2, node["y"] + node["h"] / 2)


def case_demo_widgets():
    # The widgets of the bundled pack's demo, built in code into its layout.
    rc, out, err = run(["--headless", "--data", DATA, "--script", "-"], stdin=WIDGET_WALK)
    check(rc == 0, "widgets: exit 0, got %d: %s" % (rc, err))
    docs = dumps(out)
    if not check(len(docs) == 16, "widgets: sixteen dumps, got %d" % len(docs)):
        return
    (hand_a, hand_b, hand_c, particle, star, particle_after, band, snapshot, cells, cells_paged,
     slot, board, board_dragged, sound_on, sound_off, log) = docs
    texts = log_texts(log)

    # The hand's frames change every 0.15 s: 0.5 s in it shows its fourth, 9 frames later the first again.
    check([n["name"] for n in hand_a] == ["hand"] and hand_b == [] and [n["name"] for n in hand_c] == ["hand"],
          "frame animation: tap4 at 0.5 s, tap1 0.15 s later, got %s %s %s" % (hand_a, hand_b, hand_c))

    # A real system from the plist, moved to the tapped star, that emits and dies out.
    check(len(particle) == 1 and particle[0]["shown"] and particle[0]["parent"] == "demo", "the layout's Particle")
    check(not any("placeholder" in t or "could not be made" in t for t in texts), "particles made from the plist")
    if star and particle_after:
        check(abs(particle_after[0]["x"] - star[0]["x"]) < 0.01 and abs(particle_after[0]["y"] - star[0]["y"]) < 0.01,
              "the burst starts at the tapped star, got %s vs %s" % (particle_after, star))
    burst = entry(log, "demo burst at star#1")["t"]
    overs = [(e["t"], e["text"]) for e in log
             if e["text"].startswith("demo burst over: ") and burst is not None and e["t"] > burst]
    if check(overs, "the burst ends, got %s" % texts):
        t, text = overs[0]
        count = int(text.split()[3])
        # xiaoxing.plist: at most 120 particles, emitting 0.15 s, each living 0.45 to 0.95 s.
        check(0 < count <= 120, "burst of 1..120 particles, got %d" % count)
        check(0.45 <= t - burst <= 1.1 + 2 * FRAME, "the burst dies out in 0.45..1.1 s, got %.3f" % (t - burst))

    check(len(band) == 1 and band[0]["shown"] and band[0]["w"] == 768 and band[0]["parent"] == "menu_bar",
          "the colour layer spans the menu bar, got %s" % band)
    if check(len(snapshot) == 1 and snapshot[0]["parent"] == "snapshot_slot", "the snapshot sprite, got %s" % snapshot):
        check(abs(snapshot[0]["w"] / snapshot[0]["h"] - 768 / 1024) < 0.01, "the snapshot has the window's shape")

    # Four 68-point cells fill the 272-point view; the next button pages on by four.
    tags = sorted(c["tag"] for c in cells)
    check(set(range(4)) <= set(tags) and max(tags) <= 4, "cells in view at the start, got %s" % tags)
    tags = sorted(c["tag"] for c in cells_paged)
    check(set(range(4, 8)) <= set(tags) and min(tags) >= 3 and max(tags) <= 8, "cells after next, got %s" % tags)
    check("demo menu next" in texts, "the next button logs")
    taps = [t for t in texts if t.startswith("demo table ") or t.startswith("demo tap ")]
    # Only the star tap reaches the layout; the table takes its own tap.
    check(len(taps) == 2 and taps[0] == "demo tap 1 on star#1" and taps[1].startswith("demo table cell 5: "),
          "the cell tap is the table's, got %s" % taps)

    # The board's top-left corner starts in the view's; dragged left and up, it coasts on and
    # comes to rest within the limits.
    view, start, moved = box(slot[0]), box(board[0]), box(board_dragged[0])
    check(abs(start[0] - view[0]) < 0.01 and abs(start[3] - view[3]) < 0.01, "board starts at its top-left corner")
    check(moved[0] < start[0] and moved[3] > start[3], "the drag moves the board, got %s -> %s" % (start, moved))
    eps = 0.01
    check(moved[0] <= view[0] + eps and moved[1] <= view[1] + eps and moved[2] >= view[2] - eps
          and moved[3] >= view[3] - eps,
          "the board still covers the view, got %s over %s" % (moved, view))

    check(sound_on and not sound_on[0]["visible"] and sound_off and sound_off[0]["shown"]
          and "demo menu sound off" in texts, "the sound buttons stand in for each other")


def main():
    global PLAYER, SCRIPTS, DATA, ASSETS
    PLAYER, SCRIPTS = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="lark-player-test-") as scratch:
        DATA = os.path.join(scratch, "data")
        ASSETS = os.path.join(scratch, "assets")
        shutil.copytree(os.path.join(SCRIPTS, "assets"), ASSETS)
        write_png(os.path.join(ASSETS, "demo", "star.png"), 96)
        cases = [case_dumps, case_tap, case_time, case_drag, case_errors, case_determinism, case_demo,
                 case_demo_widgets]
        for case in cases:
            before = len(failures)
            try:
                case()
            except Exception as error:  # a crash in a case is a failure of that case
                failures.append("%s raised %r" % (case.__name__, error))
            print("%s %s" % ("ok  " if len(failures) == before else "FAIL", case.__name__))
    for failure in failures:
        print("  failed: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
