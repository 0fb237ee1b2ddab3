#!/usr/bin/env python3
"""End-to-end checks of the headless player on its demo scene: runs the real binary on
the scripts in this folder and on the bundled demo walk, and checks standard output
(one JSON line per dump), standard error, the exit status and the walk's screenshots.
Usage: check_player.py PLAYER SCRIPT_DIR [unittest options: -v, -k PATTERN, TEST...]"""

import os
import shutil
import struct
import sys
import threading
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import lark_harness as lh  # noqa: E402
from lark_harness import FRAME, log_texts  # noqa: E402

FIELDS = ["name", "tag", "visible", "shown", "opacity", "x", "y", "w", "h",
          "scaleX", "scaleY", "rotation", "parent"]
WALK_SHOTS = ["demo-burst.png", "demo-cell.png", "demo-end.png", "demo-start.png", "demo-widgets.png"]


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


_pack_lock = threading.Lock()
_pack = []


def fixture_pack():
    """The scripts' small pack: this folder's layout and a drawn star, copied once."""
    with _pack_lock:
        if not _pack:
            pack = os.path.join(lh.scratch("assets"), "pack")
            shutil.copytree(os.path.join(lh.paths.script_dir, "assets"), pack)
            write_png(os.path.join(pack, "demo", "star.png"), 96)
            _pack.append(pack)
        return _pack[0]


def entry(test, entries, text):
    """The one `logtimes` entry of `text`."""
    found = [e for e in entries if e["text"] == text]
    test.assertEqual(len(found), 1, "exactly one log line %r in %r" % (text, log_texts(entries)))
    return found[0]


def box(node):
    """(left, bottom, right, top) of a find entry's world box."""
    return lh.edges(node)


class DemoScene(lh.PlayerTest):
    """The demo scene (--demo) on the fixture pack, or on the bundled one."""

    def script(self, name, *options):
        return lh.Player(lh.paths.player, assets=fixture_pack(), options=["--demo"]).run(
            "", *options, script_from=os.path.join(lh.paths.script_dir, name))

    def stdin(self, text):
        return lh.Player(lh.paths.player, assets=fixture_pack(), options=["--demo"]).run(text)

    def bundled(self, text="", *options, **how):
        return lh.Player(lh.paths.player, options=["--demo"]).run(text, *options, **how)

    def ran(self, run, dumps, what):
        self.assertRan(run, what)
        self.assertEqual(len(run.docs), dumps, "%s: dumps" % what)
        return run.docs


class Scripts(DemoScene):
    def test_dumps(self):
        shuzi, secret, star, tree, log = self.ran(self.script("dumps.script"), 5, "dumps")
        self.assertEqual([o["tag"] for o in shuzi], [1, 2, 3], "find shuzi: the three buttons in draw order")
        for o in shuzi + secret + star:
            self.assertEqual(list(o.keys()), FIELDS, "find: exactly the contract's fields")
        self.assertTrue(all(o["shown"] and o["parent"] == "demo_row" for o in shuzi), "buttons shown, under demo_row")
        self.assertEqual((shuzi[0]["w"], shuzi[0]["h"]), (140, 140), "button size in world points")
        self.assertEqual(shuzi[1]["x"] - shuzi[0]["x"], 170, "buttons 170 points apart")
        node = self.one(secret, "demo_secret")
        self.assertEqual((node["visible"], node["shown"], node["parent"]), (True, False, "demo_hidden"),
                         "node under a hidden parent: visible, not shown")
        sprite = self.one(star, "@demo/star.png")
        self.assertEqual(sprite["name"], "demo_star", "@PICTURE finds the sprite")
        self.assertEqual((sprite["w"], sprite["h"]), (96, 96), "the sprite has its picture's size")
        self.assertEqual((tree["name"], tree["parent"]), ("demo_scene", None), "tree: the scene at the root")
        self.assertEqual(list(tree.keys()), FIELDS + ["children"], "tree: find's fields plus children")
        self.assertEqual([c["name"] for c in tree["children"]], ["demo"], "tree: the layout under the scene")
        layout = tree["children"][0]
        # By depth, then file order: "bg" (-1) first, the cards (0, 1, 2) apart, the star (5) last.
        self.assertEqual([c["name"] for c in layout["children"]],
                         ["bg", "demo_row", "demo_card", "demo_hidden", "demo_mover", "demo_card", "demo_card",
                          "demo_star"], "tree: children in draw order")
        row = [c for c in layout["children"] if c["name"] == "demo_row"]
        self.assertEqual([c["tag"] for c in row[0]["children"]], [1, 2, 3], "tree nests the buttons")
        self.assertTrue(isinstance(log, list) and all(isinstance(e, str) for e in log) and "demo launched" in log,
                        "log dump: the lines themselves, the launch line among them: %s" % log)

    def test_tap(self):
        found, log = self.ran(self.script("tap.script"), 2, "tap")
        self.assertEqual(self.one(found, "shuzi#3")["tag"], 3, "find NAME#TAG matches that tag only")
        texts = [t for t in log_texts(log) if t.startswith("demo ")]
        # The card stack's top one (#3) is hidden: the tap reaches #2. Ids other than 0 work
        # as well; a tap on empty ground reaches the background.
        self.assertEqual(texts, ["demo launched", "demo tap 1 on shuzi#2", "demo tap 2 on demo_card#2",
                                 "demo tap 3 on shuzi#3", "demo tap 4 on bg#-1", "demo back"], "tap log")

    def test_time(self):
        mover, log = self.ran(self.script("time.script"), 2, "time")
        # The layout's timeline moves demo_mover 600 points in 60 frames; 10 frames: 100.
        self.assertNear(self.one(mover, "demo_mover")["x"], 125, 0.01, "frames run the actions")
        rows = (("demo tap 1 on shuzi#1", 11, "frames 10 then tap: the up comes after one frame"),
                # Then the tap's second frame, 60 frames of wait, and one more.
                ("demo tap 2 on shuzi#2", 73, "wait 1 then tap"),
                ("demo ready", 29, "the 0.5 s timer fires in frame 30"),
                # Two seconds and 30 frames in the background run nothing: the clock stands still.
                ("demo tap 3 on shuzi#3", 75, "background time does not pass for the engine"))
        for text, frames, what in rows:
            with self.subTest(line=text):
                self.assertNear(entry(self, log, text)["t"], frames * FRAME, 1e-6, what)
        self.assertNear(entry(self, log, "demo background")["t"], entry(self, log, "demo foreground")["t"], 1e-6,
                        "background and foreground at the same engine time")

    def test_drag(self):
        first, second, log = self.ran(self.script("drag.script"), 3, "drag")
        self.assertEqual((self.one(first)["x"], first[0]["y"]), (576, 300), "star dragged to 576 300")
        self.assertEqual((self.one(second)["x"], second[0]["y"]), (100.5, 900), "second drag by name")
        drops = [t for t in log_texts(log) if t.startswith("demo drop")]
        self.assertEqual(drops, ["demo drop demo_star#-1 at 576.0 300.0", "demo drop demo_star#-1 at 100.5 900.0"],
                         "drops logged")

    def test_errors(self):
        # (script, status, line and word named on stderr, dumps before the stop)
        for name, status, named, dumps in (("unknown_command.script", 2, ("script line 4:", "jump"), 1),
                                           ("missing_node.script", 1, ("script line 3:", "missing_node"), 0),
                                           # a node under a hidden parent is found but cannot be tapped
                                           ("hidden_node.script", 1, ("script line 3:", "demo_secret"), 1)):
            with self.subTest(script=name):
                r = self.script(name)
                self.assertEqual(r.status, status, r.describe())
                for word in named:
                    self.assertIn(word, r.err)
                self.assertEqual(len(r.docs), dumps, "the lines before it ran, none after")

        # A known command whose arguments do not read cannot act: status 1, not 2.
        for text, message in (("wait x\n", "S must be a number"), ("frames -1\n", "N must be a whole number"),
                              ("tap\n", "missing P"), ("down 1 1 -2\n", "touch id"),
                              ("key menu\n", "the only key is back")):
            with self.subTest(line=text):
                r = self.stdin("log\n" + text)
                self.assertEqual(r.status, 1, r.describe())
                self.assertIn("script line 2:", r.err)
                self.assertIn(message, r.err)

    def test_determinism(self):
        for name in ("time.script", "tap.script", "drag.script"):
            with self.subTest(script=name):
                first, second = self.script(name), self.script(name)
                self.assertEqual(first.status, 0, first.describe())
                self.assertEqual((first.status, first.out), (second.status, second.out), "two runs print the same")


class BundledDemo(DemoScene):
    def test_walk(self):
        # The bundled demo walks the pack the build made and names its screenshot folder;
        # headless when told so, and for want of a display.
        for headless in (True, False):
            with self.subTest(headless=headless):
                data = lh.scratch("demo-data")
                r = self.bundled(data=data, script_from=None, headless=headless)
                self.assertEqual((r.status, r.out), (0, ""), r.describe())
                folder = os.path.join(data, "demo-screenshots")
                self.assertIn(folder, r.err, "names its screenshot folder on stderr")
                self.assertIn("demo tap 1 on star#1", r.err, "walks the demo layout")
                self.assertIn("demo drop star#1", r.err, "walks the demo layout")
                shots = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
                self.assertEqual(shots, WALK_SHOTS, "the walk's screenshots")
                for shot in shots:
                    picture = lh.Picture(os.path.join(folder, shot))
                    self.assertEqual((picture.width, picture.height), (768, 1024), shot + " at the default size")

    def test_without_a_layout(self):
        # Without a layout the demo scene is empty but the player still runs.
        r = lh.Player(lh.paths.player, assets=lh.scratch("empty-pack"), options=["--demo"]).run("tree\n")
        self.assertRan(r, "no demo layout")
        self.assertIn("no layout demo/demo.csb", r.err, "no demo layout: logged")
        self.assertEqual(self.one([r.docs[0]] if r.docs else [], "tree")["children"], [], "an empty scene")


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


class DemoWidgets(DemoScene):
    def test_widgets(self):
        # The widgets of the bundled pack's demo, built in code into its layout.
        docs = self.ran(self.bundled(WIDGET_WALK), 16, "widgets")
        (hand_a, hand_b, hand_c, particle, star, particle_after, band, snapshot, cells, cells_paged,
         slot, board, board_dragged, sound_on, sound_off, log) = docs
        texts = log_texts(log)

        with self.subTest("frame animation"):
            # The hand's frames change every 0.15 s: 0.5 s in it shows its fourth, 9 frames later the first again.
            self.assertEqual(([n["name"] for n in hand_a], hand_b, [n["name"] for n in hand_c]),
                             (["hand"], [], ["hand"]), "tap4 at 0.5 s, tap1 0.15 s later")

        with self.subTest("particles"):
            # A real system from the plist, moved to the tapped star, that emits and dies out.
            system = self.one(particle, "the layout's Particle")
            self.assertTrue(system["shown"] and system["parent"] == "demo", "the layout's Particle: %s" % system)
            self.assertFalse(any("placeholder" in t or "could not be made" in t for t in texts),
                             "particles made from the plist")
            self.assertAt(self.one(particle_after, "Particle"), self.one(star, "star#1")["x"], star[0]["y"], 0.01,
                          "the burst starts at the tapped star")
            burst = entry(self, log, "demo burst at star#1")["t"]
            overs = [(e["t"], e["text"]) for e in log if e["text"].startswith("demo burst over: ") and e["t"] > burst]
            self.assertTrue(overs, "the burst ends: %s" % texts)
            t, text = overs[0]
            count = int(text.split()[3])
            # xiaoxing.plist: at most 120 particles, emitting 0.15 s, each living 0.45 to 0.95 s.
            self.assertTrue(0 < count <= 120, "burst of 1..120 particles, got %d" % count)
            self.assertTrue(0.45 <= t - burst <= 1.1 + 2 * FRAME, "the burst dies out in 0.45..1.1 s, got %.3f"
                            % (t - burst))

        with self.subTest("colour layer and snapshot"):
            layer = self.one(band, "menu_band")
            self.assertTrue(layer["shown"] and layer["w"] == 768 and layer["parent"] == "menu_bar",
                            "the colour layer spans the menu bar: %s" % layer)
            shot = self.one(snapshot, "snapshot")
            self.assertEqual(shot["parent"], "snapshot_slot", "the snapshot sprite")
            self.assertNear(shot["w"] / shot["h"], 768 / 1024, 0.01, "the snapshot has the window's shape")

        with self.subTest("table"):
            # Four 68-point cells fill the 272-point view; the next button pages on by four.
            tags = sorted(c["tag"] for c in cells)
            self.assertTrue(set(range(4)) <= set(tags) and max(tags) <= 4, "cells in view at the start: %s" % tags)
            tags = sorted(c["tag"] for c in cells_paged)
            self.assertTrue(set(range(4, 8)) <= set(tags) and min(tags) >= 3 and max(tags) <= 8,
                            "cells after next: %s" % tags)
            self.assertIn("demo menu next", texts, "the next button logs")
            taps = [t for t in texts if t.startswith("demo table ") or t.startswith("demo tap ")]
            # Only the star tap reaches the layout; the table takes its own tap.
            self.assertTrue(len(taps) == 2 and taps[0] == "demo tap 1 on star#1"
                            and taps[1].startswith("demo table cell 5: "), "the cell tap is the table's: %s" % taps)

        with self.subTest("scroll view"):
            # The board's top-left corner starts in the view's; dragged left and up, it coasts on and
            # comes to rest within the limits.
            view, start, moved = box(slot[0]), box(board[0]), box(board_dragged[0])
            self.assertTrue(lh.near(start[0], view[0], 0.01) and lh.near(start[3], view[3], 0.01),
                            "board starts at its top-left corner: %s in %s" % (start, view))
            self.assertTrue(moved[0] < start[0] and moved[3] > start[3], "the drag moves the board: %s -> %s"
                            % (start, moved))
            eps = 0.01
            self.assertTrue(moved[0] <= view[0] + eps and moved[1] <= view[1] + eps and moved[2] >= view[2] - eps
                            and moved[3] >= view[3] - eps, "the board still covers the view: %s over %s"
                            % (moved, view))

        with self.subTest("sound buttons"):
            self.assertTrue(sound_on and not sound_on[0]["visible"] and sound_off and sound_off[0]["shown"]
                            and "demo menu sound off" in texts, "the sound buttons stand in for each other")


if __name__ == "__main__":
    lh.main(__doc__, ["player", "script_dir"], workers=4)
