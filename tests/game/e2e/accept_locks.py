#!/usr/bin/env python3
"""Acceptance of the item locks and the reward video through the real player on the
built asset pack: the badges on exactly the locked items of a dress-up, a cake and a
make-up list; taps before a video is ready doing nothing; a tap after the ready report
putting the spinner up, pausing the music and asking for one video, while the spinner
takes every other tap; a video left early keeping the lock until the next ready
report; a watched one opening the item 0.2 s later with the chime, for good in this
process (scrolling, leaving and entering again) and no longer after a restart; the
two skin-care tools; and the whole flow in a window with the Java stand-in's own ads.
Usage: accept_locks.py PLAYER ASSETS [unittest options]"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "support"))
import lark_harness as lh  # noqa: E402
from lark_harness import CONSENT, Script, calls, effects, ops, shown  # noqa: E402

TO_MAP = [CONSENT, "wait 6", "tap start", "wait 3"]
CELLS = 9
# The lists stand at the right edge; a drag up along them shows their last cells.
LIST_X = 690
SCROLL_DOWN = "drag %d 300 %d 700 10" % (LIST_X, LIST_X)
SCROLL_BACK = "drag %d 700 %d 300 10" % (LIST_X, LIST_X)
BROW = "@wc_2/wc_ui/wc_meimao_ui%d.png"
DRESS = "@wc_3/wc_ui/wc_yifu_ui%d.png"
CAKE = "@wc_4/wc_ui/wc_naiyou_ui%d.png"


def look(script, label, picture):
    """Dumps of every cell picture of a list and of every badge, under `label`."""
    for n in range(CELLS):
        script.dump("%s %d" % (label, n), "find " + picture % n)
    script.dump(label + " badges", "find lock_ad_buy")
    return script


def look_all(script, label, picture):
    """The list at its start and scrolled to its end, then back at its start."""
    look(script, label + " top", picture)
    script.add(SCROLL_DOWN, "wait 1.5")
    look(script, label + " end", picture)
    script.add(SCROLL_BACK, "wait 1.5")
    return script


class LockTest(lh.PlayerTest):
    def badged(self, run, label):
        """The item numbers under the shown badges of a `look`: each badge sits on the
        cell picture nearest to it, a little below its centre."""
        pictures = {}
        for n in range(CELLS):
            for node in shown(run["%s %d" % (label, n)]):
                pictures[n] = node
        numbers = []
        for badge in shown(run[label + " badges"]):
            n = min(pictures, key=lambda k: abs(pictures[k]["x"] - badge["x"]) + abs(pictures[k]["y"] - badge["y"]))
            picture = pictures[n]
            self.assertLess(abs(picture["x"] - badge["x"]), 1, "%s: a badge off its cell: %s" % (label, badge))
            self.assertLess(0, picture["y"] - badge["y"], "%s: below the picture's centre" % label)
            self.assertLess(picture["y"] - badge["y"], picture["h"] / 2, "%s: on the picture" % label)
            numbers.append(n)
        return sorted(numbers), sorted(pictures)

    def assertBadged(self, run, label, expected):
        """Badges on exactly `expected` among the cells the list shows at its start and
        at its end, which together are all of them."""
        top, top_cells = self.badged(run, label + " top")
        end, end_cells = self.badged(run, label + " end")
        self.assertEqual(sorted(set(top_cells) | set(end_cells)), list(range(CELLS)), label + ": every cell seen")
        self.assertEqual(sorted(set(top) | set(end)), expected, label)
        self.assertEqual(top, [n for n in expected if n in top_cells], label + " at the start")
        self.assertEqual(end, [n for n in expected if n in end_cells], label + " at the end")


class Badges(LockTest):
    @classmethod
    def setUpClass(cls):
        dress = look_all(Script(*TO_MAP, "tap shuzi#3", "wait 4.5", "tap yifu#2", "wait 1"), "dress", DRESS)
        cake = look_all(Script(*TO_MAP, "tap shuzi#4", "wait 4.5", "tap naiyou", "wait 1"), "cake", CAKE)
        brows = look_all(Script(*TO_MAP, "tap shuzi#2", "wait 2.5", "tap meibi", "wait 1.5"), "brows", BROW)
        player = lh.Player(lh.paths.player, assets=lh.paths.assets)
        cls.runs = lh.parallel_map(player.run, [dress, cake, brows], workers=3)

    def test_the_scripts_ran_through(self):
        for run in self.runs:
            self.assertRan(run)

    def test_badges_sit_on_exactly_the_locked_items(self):
        for run, label, expected in zip(self.runs, ("dress", "cake", "brows"), ([4], [4], [2, 4, 6, 8])):
            with self.subTest(list=label):
                self.assertBadged(run, label, expected)


class VideoFlow(LockTest):
    """The brow list of the make-up scene, through every turn of a lock's life."""

    @classmethod
    def setUpClass(cls):
        open_brows = ["tap shuzi#2", "wait 2.5", "tap meibi", "wait 1.5"]
        s = Script(*TO_MAP, *open_brows, ("start", "data"))
        # Two taps on a locked colour before any video is ready.
        s.add("tap " + BROW % 4, "wait 0.3", "tap " + BROW % 4, "wait 0.3",
              ("early java", "java"), ("early spinner", "find video_loading"), ("early data", "data"))
        # Ready: one tap puts the spinner up and asks for the video.
        s.add("java rewardVideoSuccess", "wait 0.3", "tap " + BROW % 4, "frames 2",
              ("video spinner", "find video_loading"), ("video java", "java"), ("video data", "data"),
              ("video sound", "sound"))
        # Under the spinner: a free colour, then another locked one.
        s.add("tap " + BROW % 3, "wait 0.3", "tap " + BROW % 2, "wait 0.3", ("under java", "java"),
              ("under data", "data"))
        # Left early: the spinner goes, the music comes back, the badge stays.
        s.add("java rewardVideoClose", "wait 0.5", ("left spinner", "find video_loading"), ("left sound", "sound"),
              ("left data", "data"))
        look(s, "left", BROW)
        # No new try until the next ready report; then one on another colour, watched.
        s.add("tap " + BROW % 4, "wait 0.3", ("left tap java", "java"), "java rewardVideoSuccess", "wait 0.3",
              "tap " + BROW % 2, "frames 2", ("retry java", "java"), "java rewardVideoCloseComplete", "frames 6")
        look(s, "waiting", BROW)
        s.add("wait 0.3", ("opened sound", "sound"), ("opened data", "data"))
        look(s, "opened", BROW)
        s.add("tap " + BROW % 2, "wait 0.5", ("chosen", "data"))
        # Scrolled away and back, then the scene left and entered again.
        s.add("tap " + BROW % 3, "wait 0.3")
        look_all(s, "scrolled", BROW)
        s.add("tap " + BROW % 2, "wait 0.5", ("chosen after scrolling", "data"))
        s.add("tap @mainbtn_next.png", "wait 4.5", ("map", "scene"), *open_brows, ("again", "scene"))
        look_all(s, "again", BROW)
        s.add("tap " + BROW % 3, "wait 0.3", "tap " + BROW % 2, "wait 0.5", ("chosen again", "data"))
        data = lh.scratch("data")
        player = lh.Player(lh.paths.player, assets=lh.paths.assets)
        cls.run_ = player.run(s, data=data)
        # A new process on the same store: every lock is closed again.
        restart = Script(*TO_MAP, *open_brows)
        look_all(restart, "restart", BROW)
        restart.add("tap " + BROW % 3, "wait 0.3", "tap " + BROW % 2, "wait 0.5", ("restart data", "data"),
                    ("restart java", "java"))
        cls.restart = player.run(restart, data=data)

    def test_the_scripts_ran_through(self):
        self.assertRan(self.run_)
        self.assertRan(self.restart, "the restart")

    def test_taps_before_a_ready_video_do_nothing(self):
        r = self.run_
        self.assertEqual(calls(r["early java"], "showRewardVideo"), [])
        self.assertEqual(r["early spinner"], [])
        self.assertEqual(r["early data"]["MeiMao1"], r["start"]["MeiMao1"], "the locked colour is not put on")
        self.assertIsNone(r["early data"]["OpenLock"])

    def test_a_tap_after_the_ready_report_starts_one_video_under_the_spinner(self):
        r = self.run_
        self.assertEqual(len(shown(r["video spinner"])), 1, r["video spinner"])
        self.assertEqual(len(calls(r["video java"], "showRewardVideo")), 1)
        self.assertEqual((r["video data"]["OpenLock"], r["video data"]["RewardVideoSuccess"]), (True, False))
        self.assertEqual(ops(r["video sound"])[-1], ("pauseMusic", ""), "the music pauses for the video")

    def test_the_spinner_takes_every_tap_while_the_video_plays(self):
        r = self.run_
        self.assertEqual(len(calls(r["under java"], "showRewardVideo")), 1, "no second video")
        self.assertEqual(r["under data"]["MeiMao1"], r["start"]["MeiMao1"], "no colour put on")

    def test_a_video_left_early_keeps_the_lock(self):
        r = self.run_
        self.assertEqual(r["left spinner"], [])
        self.assertEqual(ops(r["left sound"])[-1], ("resumeMusic", ""))
        self.assertEqual(effects(r["left sound"], "lingling.mp3"), [])
        self.assertEqual(self.badged(r, "left")[0], [2, 4])
        self.assertEqual(r["left data"]["MeiMao1"], r["start"]["MeiMao1"])
        self.assertEqual(len(calls(r["left tap java"], "showRewardVideo")), 1, "a tap before the next report: nothing")

    def test_a_watched_video_opens_its_item_a_moment_later_with_the_chime(self):
        r = self.run_
        self.assertEqual(len(calls(r["retry java"], "showRewardVideo")), 2, "a new try after the next ready report")
        self.assertEqual(self.badged(r, "waiting")[0], [2, 4], "still locked 0.1 s after the close")
        self.assertEqual(self.badged(r, "opened")[0], [4], "open after 0.2 s")
        self.assertEqual(len(effects(r["opened sound"], "lingling.mp3")), 1)
        self.assertIsNone(r["opened data"]["OpenLock"])
        self.assertEqual(r["chosen"]["MeiMao1"], 2, "and the colour can be put on")

    def test_an_opened_item_stays_free_in_the_process_and_locks_again_after_a_restart(self):
        r, again = self.run_, self.restart
        self.assertBadged(r, "scrolled", [4, 6, 8])
        self.assertEqual(r["chosen after scrolling"]["MeiMao1"], 2)
        self.assertEqual((r["map"], r["again"]), ({"scene": 3}, {"scene": 7}), "left and entered again")
        self.assertBadged(r, "again", [4, 6, 8])
        self.assertEqual(r["chosen again"]["MeiMao1"], 2)
        self.assertBadged(again, "restart", [2, 4, 6, 8])
        self.assertEqual(again["restart data"]["MeiMao1"], 3, "the tap on colour 2 does nothing")
        self.assertEqual(calls(again["restart java"], "showRewardVideo"), [])


class SkinCareTools(LockTest):
    @classmethod
    def setUpClass(cls):
        s = Script(*TO_MAP, "tap shuzi#1", "wait 4", ("badges", "find lock_ad_buy"),
                   "tap xifashui2", "wait 0.3", ("early java", "java"),
                   "java rewardVideoSuccess", "wait 0.3", "tap xifashui2", "frames 2",
                   ("spinner", "find video_loading"), ("video java", "java"),
                   "java rewardVideoCloseComplete", "wait 0.5", ("opened", "find lock_ad_buy"), ("sound", "sound"),
                   "tap xifashui2", "wait 0.3", ("free java", "java"))
        cls.run_ = lh.Player(lh.paths.player, assets=lh.paths.assets).run(s)

    def test_the_script_ran_through(self):
        self.assertRan(self.run_)

    def test_the_two_locked_tools_open_through_a_watched_video(self):
        r = self.run_
        self.assertEqual(sorted(b["parent"] for b in r["badges"]), ["hufasu2", "xifashui2"])
        self.assertEqual(calls(r["early java"], "showRewardVideo"), [], "no video ready: the tap does nothing")
        self.assertEqual(len(shown(r["spinner"])), 1)
        self.assertEqual(len(calls(r["video java"], "showRewardVideo")), 1)
        self.assertEqual([b["parent"] for b in r["opened"]], ["hufasu2"], "the shampoo's badge is gone")
        self.assertEqual(len(effects(r["sound"], "lingling.mp3")), 1)
        self.assertEqual(len(calls(r["free java"], "showRewardVideo")), 1, "the open tool asks for no video")


class Window(LockTest):
    """In a window under a virtual X server the Java stand-in reports a ready video by
    itself, plays it as an overlay and reports it watched."""

    def test_a_dress_opens_through_the_stand_ins_own_video(self):
        if not shutil.which("xvfb-run"):
            self.skipTest("no xvfb-run here: the window is not checked")
        s = Script(*TO_MAP, "tap shuzi#3", "wait 4.5", "tap yifu#2", "wait 1", ("before", "find lock_ad_buy"),
                   "tap " + DRESS % 4, "frames 2", ("spinner", "find video_loading"), ("playing", "data"),
                   "wait 3.5", ("after", "find lock_ad_buy"), ("watched", "data"), ("sound", "sound"),
                   "tap " + DRESS % 4, "wait 0.5", ("worn", "data"))
        r = lh.Player(lh.paths.player, assets=lh.paths.assets).run(
            s, "--ads", "auto", "--seed", "1", headless=False, prefix=("xvfb-run", "-a"),
            env={"SDL_AUDIODRIVER": "dummy"})
        self.assertRan(r)
        self.assertEqual(len(shown(r["before"])), 1, "the dress list's badge")
        self.assertEqual(len(shown(r["spinner"])), 1)
        self.assertTrue(r["playing"]["OpenLock"])
        self.assertEqual(shown(r["after"]), [], "watched to the end: the badge is gone")
        self.assertIsNone(r["watched"]["OpenLock"])
        self.assertEqual(len(effects(r["sound"], "lingling.mp3")), 1)
        self.assertEqual(r["worn"]["YiFu"], 4)


if __name__ == "__main__":
    lh.main(__doc__, ["player", "assets"])
