#!/usr/bin/env python3
"""Acceptance of the make-up scene through the headless player on the built asset
pack: the scene entered from the map with its next button shown, the brow list opened
by a tap on the pencil, a colour picked and painted onto the left brow, a locked
colour opened by a reward video, picked and painted onto the right brow, and next,
which leaves for the map with the face photographed.
Usage: accept_makeup.py PLAYER ASSETS"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "support"))
import lark_harness as lh  # noqa: E402

PLAYER = ""
ASSETS = ""

CONSENT = "setting yinsi_agree bool true"
# From the launch to the make-up step: logo, home, the start button, the map, the step.
TO_MAKEUP = ["wait 6", "tap start", "wait 3", "tap shuzi#2", "wait 2.5"]

# The brow layer lies at (200, 628) in the world, 260 x 52; the pencil's copy, turned
# by 45 degrees at scale 1, has its point 57.55 to the left of the finger and 86.55
# above it.
TIP = (-57.55, 86.55)
BROW_ROW = 658  # world y of the strokes, 30 above the layer's bottom
LEFT_BROW = (225, 300)
RIGHT_BROW = (360, 435)
WINDOW_HEIGHT = 1024


def stroke(tool, xs, y):
    """Down on the tool, out of the bar, held while the copy's pulse plays, then along
    the tips (x, y) of `xs`, and up."""
    finger = [(x - TIP[0], y - TIP[1]) for x in xs]
    steps = ["down %s" % tool, "frames 1", "move %g %g" % finger[0], "wait 0.5"]
    x0, y0 = finger[0]
    x1, _ = finger[-1]
    n = 10
    for i in range(n + 1):
        steps += ["move %g %g" % (x0 + (x1 - x0) * i / n, y0), "frames 1"]
    steps += ["up %g %g" % (x1, y0), "wait 3"]
    return steps


def changed(before, after, xs, y):
    """How many pixels of the band 8 points either side of world row `y`, between the
    world columns `xs`, differ between two screenshots."""
    top = WINDOW_HEIGHT - y - 8
    return sum(1 for row in range(top, top + 17) for x in range(xs[0], xs[1] + 1)
               if before.rgb(x, row) != after.rgb(x, row))


def mean(shot, xs, y):
    pixels = [shot.rgb(x, row) for row in range(WINDOW_HEIGHT - y - 4, WINDOW_HEIGHT - y + 5)
              for x in range(xs[0], xs[1] + 1)]
    return tuple(sum(p[i] for p in pixels) / len(pixels) for i in range(3))


class MakeUpAcceptance(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="lark-accept-makeup-")
        shots = cls.folder.name
        labels, steps = [], [CONSENT] + TO_MAKEUP

        def dump(label, command):
            labels.append(label)
            steps.append(command)

        dump("scene", "scene")
        dump("next", "find @mainbtn_next.png")
        dump("list hidden", "find quyu")
        steps += ["tap meibi", "wait 1.5"]
        dump("list shown", "find quyu")
        steps += ["tap @wc_2/wc_ui/wc_meimao_ui3.png", "wait 0.5"]
        steps.append("screenshot %s/start.png" % shots)
        dump("colour 3", "data")
        steps += stroke("meibi", LEFT_BROW, BROW_ROW)
        steps.append("screenshot %s/left.png" % shots)
        # Colour 4 is locked: a watched reward video opens it first.
        steps += ["java rewardVideoSuccess", "wait 0.3", "tap @wc_2/wc_ui/wc_meimao_ui4.png", "wait 0.5",
                  "java rewardVideoCloseComplete", "wait 0.5"]
        steps += ["tap @wc_2/wc_ui/wc_meimao_ui4.png", "wait 0.5"]
        dump("colour 4", "data")
        steps += stroke("meibi", RIGHT_BROW, BROW_ROW)
        steps.append("screenshot %s/right.png" % shots)
        dump("before next", "data")
        steps += ["tap @mainbtn_next.png", "wait 4"]
        dump("after next", "scene")
        dump("photo", "data")
        script = "\n".join(steps) + "\n"
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        proc = subprocess.run([PLAYER, "--headless", "--assets", ASSETS, "--data", shots, "--script", "-"],
                              input=script, capture_output=True, text=True, env=env, timeout=240)
        cls.status, cls.err = proc.returncode, proc.stderr
        cls.dumps = dict(zip(labels, [json.loads(line) for line in proc.stdout.splitlines()]))
        cls.shots = {}
        for name in ("start", "left", "right"):
            path = os.path.join(shots, name + ".png")
            if os.path.exists(path):
                cls.shots[name] = lh.Picture(path)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_the_script_ran_through(self):
        self.assertEqual(self.status, 0, self.err[-2000:])

    def test_the_scene_opens_with_next_shown_and_the_list_hidden(self):
        self.assertEqual(self.dumps["scene"], {"scene": 7})
        self.assertTrue(any(node["shown"] for node in self.dumps["next"]), self.dumps["next"])
        self.assertEqual([node["shown"] for node in self.dumps["list hidden"]], [False])
        self.assertEqual([node["shown"] for node in self.dumps["list shown"]], [True])

    def test_each_colour_is_stored_when_its_cell_is_tapped(self):
        self.assertEqual(self.dumps["colour 3"]["MeiMao1"], 3)
        self.assertEqual(self.dumps["colour 4"]["MeiMao1"], 4)

    def test_strokes_paint_where_they_pass_in_the_colour_chosen(self):
        start, left, right = self.shots["start"], self.shots["left"], self.shots["right"]
        self.assertGreater(changed(start, left, LEFT_BROW, BROW_ROW), 100, "the first stroke paints the left brow")
        self.assertEqual(changed(start, left, RIGHT_BROW, BROW_ROW), 0, "the right brow is untouched by it")
        self.assertGreater(changed(left, right, RIGHT_BROW, BROW_ROW), 100, "the second stroke paints the right brow")
        self.assertEqual(changed(left, right, LEFT_BROW, BROW_ROW), 0, "the left brow keeps colour 3")
        self.assertNotEqual(mean(right, LEFT_BROW, BROW_ROW), mean(right, RIGHT_BROW, BROW_ROW),
                            "the two brows show two colours")

    def test_next_leaves_for_the_map_with_the_face_photographed(self):
        self.assertIsNone(self.dumps["before next"]["SaveFace"])
        self.assertEqual(self.dumps["after next"], {"scene": 3})
        self.assertTrue(self.dumps["photo"]["SaveFace"])


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    PLAYER, ASSETS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
