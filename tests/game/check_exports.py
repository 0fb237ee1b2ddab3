#!/usr/bin/env python3
"""The game library a device loads exports exactly its entry points: the start-up
hook, JNI_OnLoad and the five Java callbacks, nothing of the engine or the game.
Usage: check_exports.py LIBRARY [unittest options]"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import lark_harness as lh  # noqa: E402

EXPECTED = {
    "lark_game_main",
    "JNI_OnLoad",
    "Java_org_playbox_lib_ADBannerManager_onBannerSuccess",
    "Java_org_playbox_lib_ADBannerManager_onBannerClose",
    "Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoSuccess",
    "Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoClose",
    "Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoCloseComplete",
}


def exported(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True,
                         text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        # Code and data the library defines; the linker's own markers are not ours.
        if len(parts) == 3 and parts[1] in "TtDdBbRrVvWw" and not parts[2].startswith("_"):
            names.add(parts[2])
    return names


class Exports(lh.PlayerTest):
    def test_only_the_entry_points(self):
        names = exported(lh.paths.library)
        self.assertEqual(sorted(EXPECTED - names), [], "entry points missing")
        extra = sorted(names - EXPECTED)
        self.assertEqual(extra[:20], [], "exported besides the entry points (%d in all)" % len(extra))


if __name__ == "__main__":
    lh.main(__doc__, ["library"])
