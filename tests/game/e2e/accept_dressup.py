#!/usr/bin/env python3
"""Acceptance of the dress-up, cake and groom scenes through the headless player on the
built asset pack: the dress-up scene's interstitial on its first entry only, its reset
cells, a cell dragged sideways out of its list, and "up" out of reach until the shoe
list; the cake's next button once cream, decorations and flowers are on; the groom
scene deaf to taps while its grooms slide in, and after next only the chosen groom at
the centre.
Usage: accept_dressup.py PLAYER ASSETS [unittest options]"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "support"))
import lark_harness as lh  # noqa: E402
from lark_harness import CONSENT, Script, calls, named, shown  # noqa: E402

TO_MAP = [CONSENT, "wait 6", "tap start", "wait 3"]
DRESS = "@wc_3/wc_ui/wc_yifu_ui%d.png"
VEIL = "@wc_3/wc_ui/wc_tousha_ui%d.png"
HAIR = "@wc_3/wc_ui/wc_toufa_ui%d.png"
# Where "up" stands, scaled to nothing until the shoe list is opened.
UP = "640 84"


def girl_part(tree, name):
    girl = named(tree, "girl")
    assert len(girl) == 1, girl
    return [child for child in girl[0]["children"] if child["name"] == name]


class DressUp(lh.PlayerTest):
    @classmethod
    def setUpClass(cls):
        s = Script(*TO_MAP, "tap shuzi#3", "wait 4.5")
        s.add(("first entry", "java"))
        # Cell 0 of a list after cell 2: the dress goes back to 1, the veil to 0.
        s.add("tap yifu#2", "wait 1", "tap " + DRESS % 2, "wait 1", ("dress 2", "data"),
              "tap " + DRESS % 0, "wait 1", ("dress 0", "data"))
        s.add("tap tousha#5", "wait 1", "tap " + VEIL % 2, "wait 1", ("veil 2", "data"),
              "tap " + VEIL % 0, "wait 1", ("veil 0", "data"))
        # Hair 3 pulled out sideways and let go over the bride.
        s.add("tap toufa#1", "wait 1", ("hair before", "tree"),
              "drag %s 350 700 10" % (HAIR % 3), "frames 2", ("hair flying", "find " + HAIR % 3),
              "wait 1.5", ("hair landed", "find " + HAIR % 3), ("hair dragged", "data"), ("hair tree", "tree"))
        # The second page of the bar; a tap where "up" stands before the shoes.
        s.add("drag 600 12 200 12 8", "wait 0.6", ("up hidden", "find up"), ("page before", "find tool2"),
              "tap " + UP, "wait 1", ("page after early up", "find tool2"))
        s.add("tap xiezi#6", "wait 1", ("up shown", "find up"), ("page lowered", "find tool2"),
              "tap " + UP, "wait 1", ("page raised", "find tool2"), ("up again", "find up"))
        # Back in once the pause between two interstitials is over: only the entry
        # flag keeps this one from asking again.
        s.add("tap @mainbtn_next.png", "wait 5", ("map", "scene"), ("prompt", "find quxiao"), "wait 30",
              "tap shuzi#3", "wait 4.5", ("again", "scene"), ("second entry", "java"))
        cls.run_ = lh.Player(lh.paths.player, assets=lh.paths.assets).run(s)

    def test_the_script_ran_through(self):
        self.assertRan(self.run_)

    def test_only_the_first_entry_asks_for_an_interstitial(self):
        r = self.run_
        self.assertEqual(len(calls(r["first entry"], "showInterstitial")), 1, "the first entry asks for one")
        self.assertEqual((r["map"], r["again"]), ({"scene": 3}, {"scene": 8}), "back on the map, then in again")
        self.assertEqual(r["prompt"], [], "no rating prompt on this entry to the map")
        self.assertEqual(len(calls(r["second entry"], "showInterstitial")), 1, "the later entry asks for none")

    def test_cell_zero_writes_the_lists_reset_number(self):
        r = self.run_
        self.assertEqual((r["dress 2"]["YiFu"], r["dress 0"]["YiFu"]), (2, 1), "the dress")
        self.assertEqual((r["veil 2"]["TouSha"], r["veil 0"]["TouSha"]), (2, 0), "the veil")

    def test_a_cell_dragged_out_sideways_applies_its_item_once(self):
        r = self.run_
        self.assertEqual(r["hair dragged"]["TouFa"], 3)
        # The cell and the copy the finger dragged are hidden; one copy flies to the bride.
        self.assertEqual(len(shown(r["hair flying"])), 1, r["hair flying"])
        self.assertEqual(shown(r["hair landed"]), [], "the copy is gone once it has landed")
        before, after = girl_part(r["hair before"], "toufa"), girl_part(r["hair tree"], "toufa")
        self.assertEqual([len(part["children"]) for part in before], [1], "one hair picture before")
        self.assertEqual([len(part["children"]) for part in after], [1], "one hair picture after: put on once")

    def test_up_is_out_of_reach_until_the_shoe_list(self):
        r = self.run_
        up = self.one(r["up hidden"], "up")
        self.assertEqual((up["scaleX"], up["w"], up["h"]), (0, 0, 0), "up has no size before the shoes")
        self.assertEqual(self.one(r["page after early up"])["y"], self.one(r["page before"])["y"],
                         "a tap where up stands leaves the second page where it is")
        self.assertGreater(self.one(r["up shown"])["scaleX"], 0, "the shoes bring up out")
        lowered, raised = self.one(r["page lowered"])["y"], self.one(r["page raised"])["y"]
        self.assertLess(lowered, self.one(r["page before"])["y"] - 100, "the shoes lower the second page")
        self.assertGreater(raised, lowered + 100, "up raises it again")
        self.assertEqual(self.one(r["up again"])["scaleX"], 0, "and hides itself")


CREAM, DECORATION, FLOWER = ("@wc_4/wc_ui/wc_naiyou_ui2.png", "@wc_4/wc_ui/wc_zhuangshi_ui2.png",
                             "@wc_4/wc_ui/wc_hua_ui2.png")


class CakeAndGroom(lh.PlayerTest):
    @classmethod
    def setUpClass(cls):
        s = Script(*TO_MAP, "tap shuzi#4", "wait 4.5", ("cake", "scene"), ("next at first", "find @mainbtn_next.png"))
        for label, button, cell in (("cream", "naiyou", CREAM), ("decoration", "zhuangshi", DECORATION),
                                    ("flower", "hua", FLOWER)):
            s.add("tap " + button, "wait 1", "tap " + cell, "wait 1.2", (label, "find @mainbtn_next.png"))
        s.add("tap @mainbtn_next.png", "wait 5", ("after cake", "scene"), ("prompt", "find quxiao"),
              "tap shuzi#5", "wait 2", ("groom", "scene"), ("sliding", "find boy2"), "tap boy2", "wait 0.1",
              ("early tap", "data"), ("early next", "find @mainbtn_next.png"), ("early tree", "tree"),
              "wait 3", "tap boy2", "wait 1", ("chosen", "data"), ("next shown", "find @mainbtn_next.png"),
              "tap @mainbtn_next.png", "wait 1", ("boy1 out", "find boy1"), ("boy2 out", "find boy2"),
              "wait 4", ("after groom", "scene"))
        cls.run_ = lh.Player(lh.paths.player, assets=lh.paths.assets).run(s)

    def test_the_script_ran_through(self):
        self.assertRan(self.run_)

    def test_next_comes_only_once_cream_decorations_and_flowers_are_on(self):
        r = self.run_
        self.assertEqual(r["cake"], {"scene": 9})
        for label, expected in (("next at first", False), ("cream", False), ("decoration", False), ("flower", True)):
            self.assertEqual(bool(shown(r[label])), expected, label)
        self.assertEqual(r["after cake"], {"scene": 3})

    def test_the_groom_scene_ignores_its_first_half_second_then_sends_only_the_chosen_to_the_centre(self):
        r = self.run_
        self.assertEqual(r["groom"], {"scene": 5})
        self.assertGreater(self.one(r["sliding"], "boy2")["x"], 800, "the early tap falls while the grooms slide in")
        self.assertEqual(shown(r["early next"]), [], "a tap while the grooms slide in shows no next")
        self.assertEqual(r["early tap"]["BoyType"], 1, "nor chooses the second groom")
        self.assertEqual(r["chosen"]["BoyType"], 2, "the later tap chooses the second groom")
        self.assertTrue(shown(r["next shown"]), "and brings next")
        chosen, other = self.one(r["boy2 out"], "boy2"), self.one(r["boy1 out"], "boy1")
        self.assertAt(chosen, 384, 450, eps=1.0, msg="the chosen groom at the centre")
        self.assertGreater(abs(other["x"] - 384), 300, "the other groom off the centre")
        self.assertEqual(r["after groom"], {"scene": 3})


if __name__ == "__main__":
    lh.main(__doc__, ["player", "assets"])
