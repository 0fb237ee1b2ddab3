#!/usr/bin/env python3
"""The gallery: scripts/gallery.sh still plays the demo walk and writes one small
picture for each scene and panel a newcomer should see, each a real picture of the
screen (not blank, not a copy of another screen), and the README shows exactly the
pictures of docs/gallery/. Usage: check_gallery.py SOURCE_DIR BUILD_DIR [unittest options]"""

import glob
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import lark_harness as lh  # noqa: E402

# A word of a picture's name for each scene and panel of the game.
SCENES_AND_PANELS = [
    "consent", "policy", "logo", "loading", "home", "more-games", "map", "skin-care", "make-up",
    "dress-up", "video", "cake", "groom", "trophies", "album", "exit-panel", "show-like-panel",
    "show", "photo-mode", "photo-panel", "saved-photo",
]
WIDTH = 192


class Gallery(lh.PlayerTest):
    @classmethod
    def setUpClass(cls):
        cls.out = lh.scratch("gallery")
        script = os.path.join(lh.paths.source_dir, "scripts", "gallery.sh")
        cls.run_result = subprocess.run(["bash", script, cls.out, lh.paths.build_dir],
                                        capture_output=True, text=True, timeout=600)
        cls.names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(cls.out, "*.png")))

    def test_the_script_runs_and_writes_one_picture_per_scene_and_panel(self):
        r = self.run_result
        self.assertEqual(r.returncode, 0, "gallery.sh: %s" % r.stderr[-800:])
        missing = [word for word in SCENES_AND_PANELS if not any(word in name for name in self.names)]
        self.assertEqual(missing, [], "no picture of these in %s" % self.names)

    def test_each_picture_is_a_small_screen_of_its_own(self):
        self.assertTrue(self.names, "no picture written")
        seen = {}
        for name in self.names:
            with self.subTest(picture=name):
                picture = lh.Picture(os.path.join(self.out, name))
                self.assertEqual(picture.width, WIDTH)
                self.assertEqual(picture.height, WIDTH * 1024 // 768)
                colours = {bytes(picture.pixels[i:i + 3]) for i in range(0, len(picture.pixels), 4 * 97)}
                self.assertGreater(len(colours), 4, "a screen, not a blank")
                seen.setdefault(bytes(picture.pixels), []).append(name)
        # The policy page looks the same from the consent link and the home button.
        copies = [names for names in seen.values() if len(names) > 1 and not all("policy" in n for n in names)]
        self.assertEqual(copies, [], "screens that came out the same")

    def test_the_readme_shows_the_committed_gallery(self):
        with open(os.path.join(lh.paths.source_dir, "README.md"), encoding="utf-8") as f:
            shown = set(re.findall(r"docs/gallery/([^\")\s]+\.png)", f.read()))
        committed = {os.path.basename(p) for p in glob.glob(os.path.join(lh.paths.source_dir, "docs", "gallery", "*.png"))}
        self.assertTrue(committed, "no picture in docs/gallery")
        self.assertEqual(shown, committed, "the README's pictures against docs/gallery/")
        self.assertEqual(committed, set(self.names), "docs/gallery/ against what the script writes now")


if __name__ == "__main__":
    lh.main(__doc__, ["source_dir", "build_dir"])
