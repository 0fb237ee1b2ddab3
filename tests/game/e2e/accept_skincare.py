#!/usr/bin/env python3
"""Acceptance of the skin-care scene through the headless player on the built asset
pack: the step played from the map as a child plays it (every tool dragged out of the
paged bar onto the face, the patches laid and peeled by taps) until the next button
shows, the press that leads back to the map, and a clean face on the next visit.
Usage: accept_skincare.py PLAYER ASSETS"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

PLAYER = ""
ASSETS = ""
DUMPS = ("scene", "find", "tree", "data", "settings", "java", "sound", "http", "log")


class Session:
    """The player driven line by line through standard input."""

    def __init__(self):
        self._folder = tempfile.TemporaryDirectory(prefix="lark-accept-skincare-")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # Standard error goes to a file: a pipe nobody reads could fill and stall the player.
        self._err = open(os.path.join(self._folder.name, "stderr.txt"), "w+")
        data = os.path.join(self._folder.name, "data")
        os.mkdir(data)
        self._proc = subprocess.Popen([PLAYER, "--headless", "--assets", ASSETS, "--data", data,
                                       "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=self._err, text=True, env=env)

    def send(self, command):
        """Runs one command; answers its dump (parsed) when it is one."""
        self._proc.stdin.write(command + "\n")
        self._proc.stdin.flush()
        if command.split()[0] in DUMPS:
            line = self._proc.stdout.readline()
            if not line:
                self._err.seek(0)
                raise RuntimeError("the player stopped at '%s': %s" % (command, self._err.read()[-600:]))
            return json.loads(line)
        return None

    def close(self):
        self._proc.stdin.close()
        status = self._proc.wait(timeout=60)
        self._proc.stdout.close()
        self._err.close()
        self._folder.cleanup()
        return status

    # ---- the scene's nodes ---------------------------------------------------------

    def node(self, name, parent, tag=None):
        """The one node `name` under a parent named `parent` (and of `tag`)."""
        found = [n for n in self.send("find " + name)
                 if n["parent"] == parent and (tag is None or n["tag"] == tag)]
        if len(found) != 1:
            raise AssertionError("%d nodes %s under %s" % (len(found), name, parent))
        return found[0]

    def next_shown(self):
        return any(n["shown"] for n in self.send("find @mainbtn_next.png"))

    # ---- the bar and the tools ---------------------------------------------------------

    def page(self, number):
        """Swipes the bar along its background strip to page `number` (1 to 5)."""
        at = self._current_page()
        while at != number:
            if at < number:
                self.send("drag 600 12 200 12 8")
            else:
                self.send("drag 200 12 600 12 8")
            self.send("wait 0.4")
            now = self._current_page()
            if now == at:
                raise AssertionError("the bar stayed on page %d" % at)
            at = now

    def _current_page(self):
        """The page the dots show: the place of the current dot among all dots."""
        current = [n for n in self.send("find @common/page_c.png") if n["shown"]]
        others = [n for n in self.send("find @common/page_n.png") if n["shown"]]
        if len(current) != 1:
            raise AssertionError("%d current page dots" % len(current))
        return 1 + sum(1 for n in others if n["x"] < current[0]["x"])

    def grab(self, page, tool):
        """Finger down on a tool of the bar, pulled up out of it and held still until
        the copy's pop has played out; answers the copy's box."""
        self.page(page)
        t = self.node(tool, "tool%d" % page)
        self.send("down %g %g" % (t["x"], t["y"]))
        self.send("frames 1")
        self.send("move %g %g" % (t["x"], t["y"] + 100))
        self.send("wait 0.5")
        copies = self.send("find drop_view")
        if len(copies) != 1:
            raise AssertionError("no drag copy for " + tool)
        return copies[0]

    def stroke(self, page, tool, tips, left, up):
        """A drag of `tool` whose tip, `left` of the copy's width left of the finger
        and `up` of its height above it, passes through `tips`; then it is let go."""
        copy = self.grab(page, tool)
        x = y = 0
        for tx, ty in tips:
            x, y = tx + left * copy["w"], ty - up * copy["h"]
            self.send("move %g %g" % (x, y))
            self.send("frames 1")
        self.send("up %g %g" % (x, y))
        self.send("wait 0.7")


def across(box, rows=4, columns=5):
    """Points over a node's box, row by row, for strokes that cover it."""
    points = []
    for r in range(rows):
        for c in range(columns):
            points.append((box["x"] - box["w"] * 0.35 + box["w"] * 0.7 * c / (columns - 1),
                           box["y"] - box["h"] * 0.3 + box["h"] * 0.6 * r / (rows - 1)))
    return points


class SkinCarePlaythrough(unittest.TestCase):

    def setUp(self):
        self.s = Session()
        for line in ("setting yinsi_agree bool true", "wait 1.7", "wait 4.2", "tap start", "wait 1.5"):
            self.s.send(line)

    def tearDown(self):
        self.assertEqual(self.s.close(), 0)

    def enter(self):
        self.s.send("tap shuzi#1")
        self.s.send("wait 2")
        self.assertEqual(self.s.send("scene")["scene"], 6)
        self.s.send("wait 2")  # the entry's interstitial and the bar's entry slide

    def test_the_step_played_to_next_and_a_clean_face_on_the_next_visit(self):
        s = self.s
        self.enter()
        self.assertFalse(s.next_shown())
        face = s.node("hufu", "face")

        # Foam, cream and lotion over the face; the mask painted and sprayed off.
        s.stroke(1, "ximiannai_shua", across(face), 0.0, 0.5)
        s.stroke(2, "hufu", across(face), 0.36, 0.5)
        self.assertEqual(s.node("zangwu", "face")["opacity"], 1)
        s.stroke(2, "runfulu", across(face), 0.36, 0.5)
        s.stroke(4, "mianmo_shua", across(face), 0.75, 0.68)
        s.stroke(4, "huasa1", across(face), 0.02, 0.75)

        # The eye patches laid on the dark circles: the tools are used up.
        for side in ("left", "right"):
            patch = s.node("yantie_" + side, "face")
            self.assertEqual(patch["opacity"], 1)
            s.grab(3, "yantie_" + side)
            s.send("move %g %g" % (patch["x"], patch["y"]))
            s.send("frames 1")
            s.send("up %g %g" % (patch["x"], patch["y"]))
            s.send("wait 0.7")
            self.assertEqual(s.node("yantie_" + side, "face")["opacity"], 255)
            self.assertEqual(s.node("heiyanquan_" + side, "face")["opacity"], 1)
            self.assertFalse(s.node("yantie_" + side, "tool3")["visible"])

        # A pimple popped shows its own mark only; the swab wipes it.
        pimple = s.node("doudou", "doudou", tag=1)
        s.stroke(5, "fencizhen", [(pimple["x"], pimple["y"])], 0.5, 0.5)
        marks = {n["tag"]: n["opacity"] for n in s.send("find doudou_")}
        self.assertEqual(marks, {1: 255, 2: 1, 3: 1, 4: 1, 5: 1})
        s.stroke(5, "mianbang", [(pimple["x"], pimple["y"])], 0.5, 0.5)
        self.assertEqual(s.node("doudou_", "doudou", tag=1)["opacity"], 1)

        # A stray hair plucked with the tweezers falls away.
        hair = s.node("zamei", "zamei", tag=1)
        copy = s.grab(5, "niezi")
        self.assertAlmostEqual(s.node("girl", "mask")["scaleX"], 1.5)
        zoomed = s.node("zamei", "zamei", tag=1)  # the face zooms in for plucking
        s.send("move %g %g" % (zoomed["x"] + 0.5 * copy["w"], zoomed["y"] - 0.5 * copy["h"]))
        s.send("wait 0.3")
        s.send("up 100 900")
        s.send("wait 1.5")
        self.assertAlmostEqual(s.node("girl", "mask")["scaleX"], 1.0)
        self.assertLess(s.node("zamei", "zamei", tag=1)["y"], hair["y"] - 500)
        self.assertFalse(s.next_shown())

        # Peeled, left then right: all twelve done, and next shows at the next drag.
        for side in ("left", "right"):
            patch = s.node("yantie_" + side, "face")
            s.send("tap %g %g" % (patch["x"], patch["y"]))
            s.send("wait 0.7")
            self.assertEqual(s.node("yantie_" + side, "face")["opacity"], 1)
            self.assertTrue(s.node("yantie_" + side, "tool3")["visible"])
        self.assertFalse(s.next_shown())
        s.stroke(5, "mianbang", [(100, 900)], 0.5, 0.5)
        self.assertTrue(s.next_shown())

        ops = ["%s %s" % (c["op"], c["file"]) for c in s.send("sound")]
        for call in ("playEffect tumo.mp3", "playEffect qubanshuang.mp3", "playEffect jiandao.mp3",
                     "playEffect tuodongchenggong.mp3", "playLoop pentou.mp3", "stopEffect pentou.mp3"):
            self.assertIn(call, ops)

        # Next: the celebration, then the map.
        s.send("tap @mainbtn_next.png")
        s.send("wait 3.5")
        self.assertEqual(s.send("scene")["scene"], 3)
        s.send("wait 1.5")  # the map's loading screen

        # A second visit: a clean face and no flags.
        self.enter()
        self.assertFalse(s.next_shown())
        self.assertEqual(s.node("yantie_left", "face")["opacity"], 1)
        self.assertEqual(s.node("heiyanquan_left", "face")["opacity"], 255)
        self.assertEqual(s.node("zangwu", "face")["opacity"], 255)
        self.assertEqual({n["tag"]: n["opacity"] for n in s.send("find doudou_")},
                         {1: 1, 2: 1, 3: 1, 4: 1, 5: 1})
        # The cream alone again is one flag of twelve: next stays hidden.
        s.stroke(2, "hufu", across(face), 0.36, 0.5)
        self.assertFalse(s.next_shown())


def main():
    global PLAYER, ASSETS
    PLAYER, ASSETS = sys.argv[1], os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]], verbosity=2)


if __name__ == "__main__":
    main()
