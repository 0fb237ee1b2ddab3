#!/usr/bin/env python3
"""Acceptance of the show scene and the screenshot panel through the headless player on
the built asset pack: a 10-point tap mirrors the bride and an 11-point move drags her; a
cake switch after a move toggles the cake and leaves her alone; the tape clamps at its
ends with the zoom it gives; a hidden shutter takes no photo; after a photo the knob
rests and the couple keeps its zoom for half a second before the reset; "photo" writes
the picture once per capture and asks the gallery at each press, "email" mails the
written picture, each 0.3 s after its press; without a path nothing happens and the
next press asks again; the written picture is the screen of that moment without the
button bar and without the panel.
Usage: accept_show.py PLAYER ASSETS [unittest options]"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "support"))
import lark_harness as lh  # noqa: E402
from lark_harness import CONSENT, Script, calls, shown, walk  # noqa: E402

TO_SHOW = [CONSENT, "setting map6_open bool true", "wait 6", "tap start", "wait 3", "tap shuzi#6", "wait 4.5",
           # the you-may-also-like panel has paused the scene; closed, it goes on
           "tap btn_close", "wait 0.6"]
PHOTO_MODE = ["tap xiangji", "wait 0.6"]
# The tape's knob moves 1.5 points a point of its own: the tape is scaled so.
TAPE_SCALE = 1.5
KNOB_BOTTOM, KNOB_REST, KNOB_TOP = 3.45, 76.13, 148.81
GIRL_HOME = (355.95, 807.86)
BAR_PICTURES = ["@mainbtn_%s.png" % name for name in
                ("set_on", "set_off", "collect", "map", "next", "home", "music_on", "music_off", "save", "common")]


def zoom(knob_y):
    k = (152.26 - knob_y) / 148.81
    return 0.65 + 0.5 * k, 0.75 + 0.5 * k


def on_stage(found, parent="show"):
    """The one shown node of a `find` answer directly under the scene's layout."""
    nodes = [node for node in found if node["parent"] == parent]
    assert len(nodes) == 1, found
    return nodes[0]


def box(node):
    left, bottom, right, top = lh.edges(node)
    return left, bottom, right, top


def inside(x, y, boxes, height):
    """Whether pixel (x, y from the top) lies in one of the world boxes (y up), a pixel
    of slack round each."""
    wy = height - y - 0.5
    wx = x + 0.5
    return any(left - 1 <= wx <= right + 1 and bottom - 1 <= wy <= top + 1 for left, bottom, right, top in boxes)


def differing(a, b, tolerance=2):
    """The pixels (x, y from the top) whose colours differ by more than `tolerance`."""
    assert (a.width, a.height) == (b.width, b.height), ((a.width, a.height), (b.width, b.height))
    found = []
    na, nb = a.channels, b.channels
    pa, pb = a.pixels, b.pixels
    for y in range(a.height):
        ra, rb = y * a.width * na, y * b.width * nb
        for x in range(a.width):
            i, j = ra + x * na, rb + x * nb
            if (abs(pa[i] - pb[j]) > tolerance or abs(pa[i + 1] - pb[j + 1]) > tolerance
                    or abs(pa[i + 2] - pb[j + 2]) > tolerance):
                found.append((x, y))
    return found


def bar_boxes(tree, gear):
    """The world boxes of the shown nodes of the button bar: the layer of the root that
    holds the gear. The layer and its menus, as wide as the window, are left out."""
    area = tree["w"] * tree["h"]
    for layer in tree["children"]:
        nodes = [node for node, _ in walk(layer)]
        if any(node["shown"] and (node["x"], node["y"], node["w"], node["h"]) ==
               (gear["x"], gear["y"], gear["w"], gear["h"]) for node in nodes):
            return [box(node) for node in nodes if node["shown"] and 0 < node["w"] * node["h"] < area / 4]
    raise AssertionError("no layer holds the gear")


class Poses(lh.PlayerTest):
    @classmethod
    def setUpClass(cls):
        s = Script(*TO_SHOW, ("girl at first", "find girl"), ("groom at first", "find 1#1"))
        # 10 points right: a tap that mirrors (and moves her by 10); 11 more: a drag.
        s.add("down 355.95 600", "move 365.95 600", "up 365.95 600", "frames 1", ("after 10", "find girl"),
              "down 365.95 600", "move 376.95 600", "up 376.95 600", "frames 1", ("after 11", "find girl"))
        s.add("tap dangao1", ("cake hidden", "find dangao"), ("stand hidden", "find wc_taizi"),
              ("switches hidden", "find dangao2"), ("girl after hide", "find girl"),
              "tap dangao2", ("cake shown", "find dangao"), ("girl after show", "find girl"))
        # The shutter's place, before the photo mode shows it.
        s.add("tap 384 110", "wait 0.5", ("no photo", "java"), ("no panel", "find photo"))
        s.add(*PHOTO_MODE, ("knob at rest", "find jiaodai"),
              "drag jiaodai 696 1000 10", ("knob top", "find jiaodai"), ("girl top", "find girl"),
              ("groom top", "find 1#1"),
              "drag jiaodai 696 0 10", ("knob bottom", "find jiaodai"), ("girl bottom", "find girl"),
              ("groom bottom", "find 1#1"))
        # The shutter: two frames of the tap, 27 more, then the 30th after the touch.
        s.add("tap paizhao", "frames 27", ("knob after photo", "find jiaodai"), ("girl zoomed", "find girl"),
              "frames 1", ("girl reset", "find girl"), ("groom reset", "find 1#1"), ("panel", "find photo"))
        cls.run_ = lh.Player(lh.paths.player, assets=lh.paths.assets).run(s)

    def test_the_script_ran_through(self):
        self.assertRan(self.run_)

    def test_ten_points_mirror_and_eleven_drag(self):
        r = self.run_
        first, after10, after11 = (on_stage(r[k]) for k in ("girl at first", "after 10", "after 11"))
        self.assertNear(after10["scaleX"], -first["scaleX"], msg="10 points: mirrored")
        self.assertNear(after10["x"], first["x"] + 10, msg="and moved along")
        self.assertNear(after11["scaleX"], after10["scaleX"], msg="11 points: not mirrored again")
        self.assertNear(after11["x"], first["x"] + 21, msg="dragged 11 more")
        self.assertNear(after11["y"], first["y"], msg="level")

    def test_a_cake_switch_after_a_move_toggles_the_cake_only(self):
        r = self.run_
        cake = on_stage(r["cake hidden"])
        self.assertFalse(cake["visible"], "the cake hidden")
        self.assertFalse(on_stage(r["stand hidden"])["visible"], "its stand too")
        self.assertTrue(r["switches hidden"][0]["shown"], "the show-cake switch appears")
        self.assertTrue(on_stage(r["cake shown"])["visible"], "and shows the cake again")
        moved = on_stage(r["after 11"])
        for label in ("girl after hide", "girl after show"):
            girl = on_stage(r[label])
            self.assertEqual((girl["x"], girl["y"], girl["scaleX"]), (moved["x"], moved["y"], moved["scaleX"]),
                             label + ": neither moved nor mirrored")

    def test_a_hidden_shutter_takes_no_photo(self):
        r = self.run_
        self.assertEqual(calls(r["no photo"], "getSDPictures"), [])
        self.assertEqual(shown(r["no panel"]), [], "no screenshot panel")

    def test_the_tape_clamps_and_zooms_the_couple(self):
        r = self.run_
        rest, top, bottom = (self.one(r[k])["y"] for k in ("knob at rest", "knob top", "knob bottom"))
        self.assertNear(top - rest, (KNOB_TOP - KNOB_REST) * TAPE_SCALE, 1e-2, "clamped at the top")
        self.assertNear(rest - bottom, (KNOB_REST - KNOB_BOTTOM) * TAPE_SCALE, 1e-2, "clamped at the bottom")
        girl, groom = zoom(KNOB_TOP)
        self.assertNear(on_stage(r["girl top"])["scaleY"], girl, 1e-4, "the bride at the top")
        self.assertNear(on_stage(r["girl top"])["scaleY"], 0.6616, 1e-3)
        self.assertNear(self.one(r["groom top"])["scaleY"], groom, 1e-4, "the groom at the top")
        self.assertNear(on_stage(r["girl bottom"])["scaleY"], 1.15, 1e-4, "the bride at the bottom")
        self.assertNear(self.one(r["groom bottom"])["scaleY"], 1.25, 1e-4, "the groom at the bottom")

    def test_after_the_photo_the_knob_rests_and_the_couple_is_reset_half_a_second_later(self):
        r = self.run_
        self.assertNear(self.one(r["knob after photo"])["y"], self.one(r["knob at rest"])["y"], 1e-3)
        self.assertNear(on_stage(r["girl zoomed"])["scaleY"], 1.15, 1e-4, "29 frames: still zoomed")
        girl, first = on_stage(r["girl reset"]), on_stage(r["girl at first"])
        self.assertNear(girl["scaleY"], 0.9, 1e-4, "30 frames: back to 0.9")
        self.assertNear(girl["scaleX"], 0.9, 1e-4, "unmirrored")
        self.assertAt(girl, first["x"], first["y"], 1e-2, "at her standard place")
        self.assertNear(girl["x"], GIRL_HOME[0], 1e-2)
        groom, groom_first = self.one(r["groom reset"]), self.one(r["groom at first"])
        self.assertAt(groom, groom_first["x"], groom_first["y"], 1e-2, "the groom at his")
        self.assertNear(groom["scaleY"], 0.9, 1e-4)
        self.assertEqual(len(shown(r["panel"])), 1, "the screenshot panel is up")


class Photos(lh.PlayerTest):
    """Saving and mailing, driven line by line so that files can be looked at between
    presses."""

    def test_photo_and_email(self):
        data = lh.scratch("data")
        pictures, gallery, mail = (os.path.join(data, name) for name in ("pictures", "gallery", "mail"))
        with lh.Player(lh.paths.player, assets=lh.paths.assets).session(data=data) as p:
            for line in TO_SHOW + PHOTO_MODE:
                p.send(line)
            # The shutter, "photo", "close", and a screenshot of the same moment: the
            # couple is reset only 0.5 s after the shutter.
            for line in ("tap paizhao", "tap photo", "tap close"):
                p.send(line)
            shot = os.path.join(data, "after.png")
            p.send("screenshot " + shot)
            tree = p.send("tree")
            gear = p.send("find @mainbtn_set_on.png")
            masks = [box(node) for label in ["xiangji", "dangao1", "dangao2"] + BAR_PICTURES
                     for node in shown(p.send("find " + label))]
            # The bar's more-games button has a spark running round its edge, whose
            # particles reach a little past the button's box.
            masks += [(x0 - 16, y0 - 16, x1 + 16, y1 + 16)
                      for x0, y0, x1, y1 in bar_boxes(tree, self.one(shown(gear)))]
            java = p.send("java")
            self.assertEqual(len(calls(java, "getSDPictures")), 1)
            written = calls(java, "getSDPictures")[0]["result"]
            self.assertEqual(written, os.path.join(os.path.realpath(pictures), "picture_1.png"))
            self.assertTrue(os.path.isfile(written), "written at the end of the frame, at the path as given")
            # Three frames since the press; the gallery is asked at the 18th.
            p.send("frames 14")
            self.assertEqual(calls(p.send("java"), "savePrintScreen"), [], "17 frames after the press")
            p.send("frames 1")
            self.assertEqual(len(calls(p.send("java"), "savePrintScreen")), 1, "0.3 s after, the panel closed")
            self.assertEqual(os.listdir(gallery), ["picture_1.png"])

            # A new capture: written anew; then "email" on the same panel mails it.
            for line in PHOTO_MODE + ["tap paizhao", "tap photo", "wait 0.5", "tap email"]:
                p.send(line)
            java = p.send("java")
            self.assertEqual(len(calls(java, "getSDPictures")), 2, "one path a capture")
            second = calls(java, "getSDPictures")[1]["result"]
            self.assertTrue(os.path.isfile(second))
            p.send("frames 16")
            self.assertEqual(calls(p.send("java"), "sendEmailPrintScreen"), [])
            p.send("frames 1")
            self.assertEqual(len(calls(p.send("java"), "sendEmailPrintScreen")), 1, "0.3 s after the press")
            self.assertEqual(os.listdir(mail), ["mail_1.eml"])
            with open(os.path.join(mail, "mail_1.eml"), "rb") as f:
                self.assertIn(b'filename="picture_2.png"', f.read())

            # "photo" again on that panel: no new file, the gallery asked again.
            os.remove(second)
            p.send("tap photo")
            p.send("wait 0.5")
            java = p.send("java")
            self.assertEqual(len(calls(java, "getSDPictures")), 2)
            self.assertEqual(len(calls(java, "savePrintScreen")), 3)
            self.assertFalse(os.path.exists(second), "not written twice")
            self.assertEqual(p.close(), 0)

        # The picture is the screen at the shutter without the bar: it differs from the
        # screenshot only where the bar, the camera and the cake switches are, all of
        # which it lacks; the panel is in neither.
        picture, screen = lh.Picture(written), lh.Picture(shot)
        self.assertEqual((picture.width, picture.height), (768, 1024))
        diff = differing(picture, screen)
        outside = [xy for xy in diff if not inside(xy[0], xy[1], masks, screen.height)]
        self.assertEqual(outside[:10], [], "%d pixels differ outside the bar and the camera" % len(outside))
        gear_box = box(self.one(shown(gear)))
        in_gear = [xy for xy in diff if inside(xy[0], xy[1], [gear_box], screen.height)]
        area = (gear_box[2] - gear_box[0]) * (gear_box[3] - gear_box[1])
        self.assertGreater(len(in_gear), area / 3, "the gear is not in the picture")

    def test_without_a_path_nothing_happens_and_the_next_press_asks_again(self):
        data = lh.scratch("data")
        # A file where the pictures' folder would go: the stand-in has no path to give.
        with open(os.path.join(data, "pictures"), "w") as f:
            f.write("not a folder")
        s = Script(*TO_SHOW, *PHOTO_MODE, "tap paizhao", "tap photo", "wait 1", ("first", "java"),
                   "tap email", "wait 1", ("second", "java"))
        r = lh.Player(lh.paths.player, assets=lh.paths.assets).run(s, data=data)
        self.assertRan(r)
        for label, asked in (("first", 1), ("second", 2)):
            self.assertEqual([c["result"] for c in calls(r[label], "getSDPictures")], [""] * asked, label)
            self.assertEqual(calls(r[label], "savePrintScreen") + calls(r[label], "sendEmailPrintScreen"), [],
                             label + ": no Java action")
        self.assertEqual(sorted(os.listdir(data)), ["pictures", "settings.db"], "no file written")


if __name__ == "__main__":
    lh.main(__doc__, ["player", "assets"])
