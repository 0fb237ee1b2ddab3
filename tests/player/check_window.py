#!/usr/bin/env python3
"""End-to-end checks of the player's window mode and its screenshots: runs the real
binary on the demo scene with one script headless and in a window (SDL's offscreen video driver, and a
real X server under xvfb-run when there is one), on each present path (the window's
surface, a renderer's texture, and the automatic choice, which on a virtual X server
is the surface: its GL is a software rasteriser), and compares the screenshots pixel
for pixel. Usage: check_window.py PLAYER [unittest options: -v, -k PATTERN, TEST...]"""

import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import lark_harness as lh  # noqa: E402

SIZE = (240, 320)

SCRIPT = """wait 0.5
screenshot start.png
drag star#1 200 60 8
frames 5
screenshot dragged.png
background
wait 0.3
screenshot background.png
foreground
frames 20
screenshot end.png
"""
SHOTS = ["start.png", "dragged.png", "background.png", "end.png"]


class WindowModes(lh.PlayerTest):
    def walk(self, name, env=None, prefix=(), extra=()):
        """The script in a folder of its own, where its screenshots land; the run."""
        folder = lh.scratch(name)
        script = os.path.join(folder, "walk.script")
        with open(script, "w") as f:
            f.write(SCRIPT)
        changes = {"SDL_AUDIODRIVER": "dummy"}
        changes.update(env or {})
        # The window's defaults differ (time seed, automatic ads): pinned to the headless ones.
        player = lh.Player(lh.paths.player, options=["--demo"])
        run = player.run("", "--size", "%dx%d" % SIZE, "--seed", "1", "--ads", "manual", *extra,
                         data=os.path.join(folder, "data"), headless=False, script_from=script, env=changes,
                         cwd=folder, prefix=prefix)
        return run, folder

    def pictures(self, folder):
        pictures = {}
        for shot in SHOTS:
            path = os.path.join(folder, shot)
            self.assertTrue(os.path.exists(path), "%s written" % shot)
            picture = lh.Picture(path)
            self.assertEqual((picture.width, picture.height, picture.channels), SIZE + (4,),
                             "%s: RGBA at the window's size" % shot)
            pictures[shot] = picture.pixels
        return pictures

    def test_window_modes(self):
        run, folder = self.walk("headless")
        self.assertEqual(run.status, 0, "headless: " + run.describe())
        reference = self.pictures(folder)
        self.assertNotEqual(reference["start.png"], reference["dragged.png"], "the drag shows in the pictures")
        self.assertEqual(reference["dragged.png"], reference["background.png"], "nothing moves in the background")

        modes = [("offscreen", {"DISPLAY": ":lark-none", "SDL_VIDEODRIVER": "offscreen"}, ())]
        modes.append(("xvfb", {}, ("xvfb-run", "-a")))
        # (present path, what the run says it does; None: whichever it picks).
        paths = [("auto", None), ("surface", "frames go to the window's surface"),
                 ("texture", "frames go to a texture")]
        for display, env, prefix in modes:
            for present, says in paths:
                with self.subTest(mode=display, present=present):
                    if prefix and not shutil.which(prefix[0]):
                        self.skipTest("no %s here: the X11 window is not checked" % prefix[0])
                    run, folder = self.walk(display + "-" + present, env, prefix, ["--present", present])
                    self.assertEqual(run.status, 0, run.describe())
                    self.assertNotIn("cannot open a window", run.err, "read back from a window of the frame's size")
                    self.assertNotIn("is scaled", run.err, "read back from a window of the frame's size")
                    if display == "xvfb" and present == "auto":
                        # A virtual X server's GL is a software rasteriser: the surface.
                        says = "frames go to the window's surface"
                    if says is not None:
                        self.assertIn(says, run.err, "says which present path it takes")
                    pictures = self.pictures(folder)
                    for shot in SHOTS:
                        self.assertTrue(pictures[shot] == reference[shot], "%s has the headless pixels" % shot)

    def test_no_window_to_be_had(self):
        # A display is named but SDL cannot use it: the run falls back to headless.
        run, folder = self.walk("fallback", {"DISPLAY": ":lark-none", "SDL_VIDEODRIVER": "lark-no-such-driver"})
        self.assertEqual(run.status, 0, run.describe())
        self.assertIn("cannot open a window", run.err, "says so")
        self.assertIn("running headless", run.err, "says so")
        for shot in SHOTS:
            self.assertTrue(os.path.exists(os.path.join(folder, shot)), "%s is written" % shot)


if __name__ == "__main__":
    lh.main(__doc__, ["player"], workers=2)
