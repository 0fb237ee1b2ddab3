#!/usr/bin/env python3
"""Acceptance checks of the game's shell through the headless player on the built
asset pack: the home entrance on its frames and its buttons, the map's steps, clouds
and cabinet, the next button and balloon panel of the play steps, the trophy shelf and
notice, the card album, the rating prompt and the customer-service panel.
Usage: accept_shell.py PLAYER ASSETS [unittest options: -v, -k PATTERN (e.g. -k
home_entrance), TEST...]"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "support"))
import lark_harness as lh  # noqa: E402
from lark_harness import CONSENT, Script, calls, edges, effects, named, near, shown, walk  # noqa: E402

# Frames since launch: the logo leads to home 0.5 s in, and the home view is built
# 1.1 s after that switch; its start button pulses from 4 s after that.
HOME_BUILT = 96
# After the start press (a tap: down, a frame, up, a frame) the map switch comes 0.2 s
# after the up and the map is built 1.1 s later; the loading picture goes 0.1 s after.
TO_MAP = ["frames 400", "tap start", "frames 90"]
# The trophy shelf from the map, and the map again from any scene with the button bar.
MAP_TO_SHELF = ["tap jiangbei", "frames 110"]
BAR_TO_MAP = ["tap @mainbtn_set_on.png", "frames 30", "tap @mainbtn_map.png", "frames 80"]
# Home by the button bar, and the map again once the new start button pulses.
BAR_TO_HOME_TO_MAP = ["tap @mainbtn_set_on.png", "frames 30", "tap @mainbtn_home.png", "frames 78", "frames 252",
                      "tap start", "frames 90"]

# Step tag on the map: the scene it starts and whether the button bar shows the next
# button on arrival (from the start in make-up and dress-up only).
STEPS = {1: (6, False), 2: (7, True), 3: (8, True), 4: (9, False), 5: (5, False), 6: (11, False)}


def run(script, extra=(), data=None):
    return lh.Player(lh.paths.player, assets=lh.paths.assets).run(script, *extra, data=data)


def truncated(stored, value):
    """Whether a stored whole number is `value` cut toward zero (within float noise)."""
    return stored is not None and any(stored == int(value + d) for d in (-1e-3, 0, 1e-3))


def window(size):
    w, h = size.split("x")
    return float(w), float(h)


def small_scale(size, design_w=768.0, design_h=1024.0):
    w, h = window(size)
    return min(w / design_w, h / design_h)


def read_layout(name):
    """The root node of a layout file of the asset pack (JSON with // comments)."""
    # Found as the game finds it: the pack's root, then its search paths.
    path = next((p for p in (os.path.join(lh.paths.assets, d, name) for d in ("", "common", "sound", "particle"))
                 if os.path.exists(p)), os.path.join(lh.paths.assets, name))
    with open(path, encoding="utf-8") as f:
        text = "\n".join(line.split("//")[0] if not line.lstrip().startswith('"') else line
                         for line in f.read().splitlines())
    return json.loads(text)["root"]


def layout_child(root, name):
    for child in root.get("children", []):
        if child.get("name") == name:
            return child
    raise KeyError(name)


def since_first(sound_before):
    """The time of the last sound call so far, to count what comes after it."""
    return sound_before[-1]["t"] if sound_before else -1


class Shell(lh.PlayerTest):
    def played(self, script, what, extra=(), data=None):
        r = run(script, extra, data)
        self.assertRan(r, what)
        return r

    def shot(self, lines, size):
        """The screenshot of the window after `lines`."""
        path = os.path.join(lh.scratch("shot"), "shot.png")
        self.played(Script(*lines, "screenshot " + path), "screenshot on " + size, ["--size", size])
        return lh.Picture(path)


# [SECTION] home

class Home(Shell):
    def test_home_entrance(self):
        s = Script(CONSENT).add("frames %d" % (HOME_BUILT - 1)).dump("before", "find taizi").add("frames 1")
        s.dump("built", "find taizi")
        # Samples in frames since launch.
        samples = [114, 115, 155, 171, 185, 186, 246, 247, 276, 282, 288, 294, 300, 306, 336, 337, 366, 396]
        now = HOME_BUILT
        for frame in samples:
            s.add("frames %d" % (frame - now))
            now = frame
            for name in ("taizi", "girl", "boy", "title", "start"):
                s.dump((name, frame), "find " + name)
            s.dump(("common", frame), "find common")
        r = self.played(s, "home entrance")
        self.assertEqual((r["before"], len(r["built"])), ([], 1), "the home view is built 1.6 s after launch")

        def at(name, frame):
            return self.one(r[(name, frame)], "%s at frame %d" % (name, frame))

        with self.subTest("cake stand"):
            # Nothing until 1 s, then linear growth to full size at 1.5 s.
            self.assertEqual(at("taizi", 155)["scaleX"], 0, "the cake stand waits 1 s at scale 0")
            self.assertNear(at("taizi", 171)["scaleX"], 0.5, 0.02, "the cake stand half grown at 1.25 s")
            self.assertEqual((at("taizi", 186)["scaleX"], at("taizi", 300)["scaleX"]), (1, 1),
                             "the cake stand full at 1.5 s")

        with self.subTest("couple"):
            # From off the sides, waiting 0.3 s, home after 3 s more (elastic).
            girl_home, boy_home = at("girl", 300), at("boy", 300)
            self.assertTrue(near(at("girl", 114)["x"], -girl_home["x"], 0.01)
                            and near(at("girl", 114)["y"], girl_home["y"], 0.01),
                            "the bride starts at minus her layout x: %s %s" % (at("girl", 114), girl_home))
            self.assertNear(at("boy", 114)["x"], boy_home["x"] + 500, 0.01, "the groom starts 500 points right")
            self.assertTrue(at("girl", 115)["x"] > at("girl", 114)["x"] and at("boy", 115)["x"] < at("boy", 114)["x"],
                            "the couple slides in after 0.3 s")
            self.assertTrue(near(at("girl", 294)["x"], girl_home["x"], 0.01)
                            and near(at("boy", 294)["x"], boy_home["x"], 0.01), "the couple is home at 3.3 s")
            self.assertTrue(any(at("girl", f)["x"] > girl_home["x"] for f in (171, 185, 186)),
                            "the bride's elastic slide overshoots her place: %s"
                            % [at("girl", f)["x"] for f in (171, 185, 186)])

        with self.subTest("title"):
            # Shown 1000 points up at 1.5 s, dropping from 2.5 s, landed at 3.0 s, then
            # three squashes to 0.8, and a hop of 20 points every second from 3.5 s.
            rest = at("title", 300)
            self.assertFalse(at("title", 185)["visible"], "the title is hidden until 1.5 s")
            self.assertTrue(at("title", 186)["visible"] and near(at("title", 186)["y"], rest["y"] + 1000, 0.01),
                            "the title shows 1000 points up at 1.5 s: %s %s" % (at("title", 186), rest))
            self.assertTrue(near(at("title", 246)["y"], rest["y"] + 1000, 0.01)
                            and at("title", 247)["y"] < rest["y"] + 1000, "the title drops from 2.5 s")
            self.assertNear(at("title", 276)["y"], rest["y"], 0.01, "the title has landed at 3.0 s")
            squashes = [(round(at("title", f)["scaleX"], 4), round(at("title", f)["scaleY"], 4))
                        for f in (282, 288, 294)]
            self.assertEqual(squashes, [(1.1, 0.8), (0.9, 1.1), (0.8, 0.8)],
                             "the title squashes in three 0.1 s steps to 0.8")
            hops = [at("title", f)["y"] - rest["y"] for f in (306, 336, 366, 396)]
            self.assertTrue(near(hops[0], 0, 0.01) and near(hops[1], 20, 0.05) and near(hops[2], 0, 0.05)
                            and near(hops[3], 20, 0.05), "the title hops 20 points once a second from 3.5 s: %s"
                            % hops)

        with self.subTest("start button"):
            # Scale 0 until 4 s, then pulsing to 1.1 x its layout scale and back.
            start_rest = at("start", 396)["scaleX"]
            self.assertTrue(all(at("start", f)["scaleX"] == 0 and at("start", f)["w"] == 0
                                for f in samples if f <= 336),
                            "the start button stays at scale 0 for 4 s: %s" % [at("start", f)["scaleX"]
                                                                               for f in samples])
            self.assertGreater(start_rest, 0, "the start button's rest scale")
            self.assertTrue(0 < at("start", 337)["scaleX"] < start_rest, "the start button grows from 4 s")
            self.assertNear(at("start", 366)["scaleX"], 1.1 * start_rest, 1e-4, "the pulse peaks at 1.1 x after 0.5 s")

        with self.subTest("the layout's common"):
            # The home layout's own "common", not the rate button's picture of the same name.
            commons = [n for f in samples for n in r[("common", f)] if n["parent"] == "kaichang"]
            self.assertTrue(len(commons) == len(samples) and not any(n["visible"] for n in commons),
                            "the layout's \"common\" stays hidden: %s" % commons[:2])

    def test_home_start_taps(self):
        # A tap right on the start button's centre while it is still at scale 0 (the last
        # frame before the pulse), earlier taps, and a later press that does start.
        probe = self.played(Script(CONSENT).add("frames %d" % HOME_BUILT).dump("start", "find start"), "probe")
        centre = self.one(probe["start"], "the start button")
        point = "%g %g" % (centre["x"], centre["y"])
        s = Script(CONSENT, "frames 100", "tap " + point, "frames 100", "tap " + point,
                   "frames %d" % (HOME_BUILT + 240 - 204), "tap " + point).dump("tapped", "sound").add("frames 30")
        s.dump("scene", "scene").dump("sound", "sound").dump("java", "java")
        r = self.played(s, "early taps")
        self.assertEqual(r["scene"], {"scene": 2}, "taps while the start button is at scale 0 do nothing")
        self.assertEqual(effects(r["tapped"]), [], "no sound effect at all before the start button shows")
        self.assertEqual(effects(r["sound"], "click_btn.mp3"), [], "no click for the early taps")
        # Two switches so far: the logo at launch, home 0.5 s later.
        self.assertEqual(len(calls(r["java"], "hideBanner")), 2, "no switch is begun by early taps")

        # The first frame of the pulse: the press takes; a second press during the 0.2 s
        # squeeze, a more-games tap and a press under the loading screen are all refused.
        first_up = HOME_BUILT + 241 + 1
        s = Script(CONSENT, "frames %d" % (HOME_BUILT + 241), "tap " + point).dump("up_sound", "sound")
        s.add("frames 1", "tap start", "tap moregame", "frames 5").dump("at11", "scene")
        s.add("frames 1").dump("at12", "scene").add("frames 10", "tap " + point, "frames 90")
        s.dump("end", "scene").dump("sound", "sound").dump("java", "java").dump("maps", "find ditu")
        r = self.played(s, "start press")
        clicks = effects(r["sound"], "click_btn.mp3")
        self.assertEqual(len(effects(r["up_sound"], "click_btn.mp3")), 1, "the press clicks at once")
        self.assertEqual(len(clicks), 1, "one click for four presses: %s" % clicks)
        self.assertEqual((r["at11"], r["at12"]), ({"scene": 2}, {"scene": 3}), "the map switch 0.2 s after the press")
        self.assertEqual((r["end"], len(r["maps"])), ({"scene": 3}, 1), "one map")
        self.assertEqual(calls(r["java"], "onMore"), [], "after start, more-games is refused too")
        # Engine time inside frame n reads (n - 1) / 60: the switch runs in the 12th frame after the up.
        hides = [c for c in calls(r["java"], "hideBanner") if c["t"] > 1]
        self.assertTrue(len(hides) == 1 and near(hides[0]["t"], (first_up + 11) / 60, 0.002),
                        "the scene changes exactly once: %s" % hides)
        self.assertNear(clicks[0]["t"], first_up / 60, 0.002, "pressed on the pulse's first frame")

    def test_home_again(self):
        # Home by the button bar: a new entrance, timed from the new view.
        s = Script(CONSENT, *TO_MAP, "tap @mainbtn_set_on.png", "frames 30", "tap @mainbtn_home.png", "frames 64")
        s.dump("before", "find taizi").add("frames 1").dump("built", "find taizi").add("frames 240")
        s.dump("start", "find start").add("frames 1").dump("pulse", "find start")
        s.add("tap start", "frames 11").dump("at12", "scene")
        r = self.played(s, "home again")
        self.assertEqual((r["before"], len(r["built"])), ([], 1), "built 1.1 s after the home button")
        self.assertEqual(self.one(r["start"], "start")["scaleX"], 0, "the start button waits 4 s after the new view")
        self.assertGreater(self.one(r["pulse"], "start")["scaleX"], 0, "then pulses")
        self.assertEqual(r["at12"], {"scene": 3}, "start leads to the map again")

    def test_home_publisher_buttons(self):
        rate = layout_child(read_layout("rateus/rateus.csb"), "common")
        kefu = layout_child(read_layout("kefu/kefu_shu_btn.csb"), "kefu")
        for size, banner, safe_top in (("768x1024", 50, 0), ("768x1024", 0, 0), ("768x1024", 80, 0),
                                       ("1080x2340", 80, 44)):
            with self.subTest(size=size, banner=banner, cut_out=safe_top):
                s = Script(CONSENT, "frames 100").dump("rate", "find @rateus/pingjia_zhongwen.png")
                s.dump("kefu", "find kefu").dump("strip", "find @zhuyi.png")
                r = self.played(s, "home buttons", ["--size", size, "--banner-height", str(banner), "--safe-top",
                                                    str(safe_top)])
                w, h = window(size)
                scale = min(w / 680, h / 1024)
                button, support = self.one(shown(r["rate"]), "rate button"), self.one(shown(r["kefu"]), "kefu")
                # Rate: bottom-left layout, 42 points up and 8 right; customer service: top-left
                # layout, lower by the banner strip (the Java side's height, 15 and the cut-out).
                self.assertTrue(near(button["x"], rate["position"][0] * scale + 8, 0.01)
                                and near(button["y"], rate["position"][1] * scale + 42, 0.01),
                                "the rate button 8 right and 42 up of its layout place: %s" % button)
                strip = banner + 15 + safe_top
                self.assertTrue(near(support["x"], kefu["position"][0] * scale, 0.01)
                                and near(support["y"], h - 1024 * scale + kefu["position"][1] * scale - strip, 0.01),
                                "the customer-service button lower by the banner strip %d: %s" % (strip, support))
                notice = self.one(r["strip"], "notice strip")
                self.assertTrue(near(notice["x"], w / 2, 0.01) and near(edges(notice)[1], 0, 0.01)
                                and near(notice["scaleX"], 0.35 * small_scale(size), 1e-5),
                                "the notice strip stands centred on the bottom edge at 0.35 x the small scale: %s"
                                % notice)

        s = Script(CONSENT, "frames 100", "tap @rateus/pingjia_zhongwen.png", "tap moregame", "tap moregame")
        s.dump("java1", "java")
        # A touch that starts on the button opens the panel wherever it ends.
        s.add("down kefu", "frames 1", "move 384 500", "frames 1", "up 384 500", "frames 1")
        s.dump("panel0", "find kefu_shu").add("frames 29").dump("panel", "find kefu_shu")
        # Under the open panel: the button again, a stray tap, more games, start, rate.
        s.add("tap kefu", "tap 384 500", "frames 320", "tap moregame", "tap start", "tap @rateus/pingjia_zhongwen.png",
              "frames 5")
        s.dump("still", "find kefu_shu").dump("scene", "scene").dump("java2", "java")
        # Back-in easing first swells the panel a little; 23 frames in it is well below full size.
        s.add("tap close", "frames 2", "tap close", "frames 18").dump("closing", "find kefu_shu")
        s.add("frames 30").dump("closed", "find kefu_shu")
        s.add("tap moregame", "frames 1").dump("java3", "java")
        # A plain tap on the button opens it as well.
        s.add("tap kefu", "frames 30").dump("again", "find kefu_shu")
        r = self.played(s, "home buttons")
        self.assertEqual(len(calls(r["java1"], "onCommon")), 1, "the rate button asks for the rating page")
        self.assertEqual(len(calls(r["java1"], "onMore")), 2,
                         "each more-games tap calls onMore, also during the entrance")
        panel0, panel = self.one(r["panel0"], "kefu panel"), self.one(r["panel"], "kefu panel at 0.5 s")
        self.assertTrue(0 < panel0["scaleX"] < panel["scaleX"] and near(panel["scaleX"], 1.0, 1e-4),
                        "the customer-service panel pops in over 0.5 s: %s %s" % (panel0, panel))
        self.assertEqual((len(r["still"]), r["scene"]), (1, {"scene": 2}), "the open panel takes every touch")
        self.assertTrue(r["still"][0]["shown"], "the panel stays up")
        self.assertEqual((len(calls(r["java2"], "onMore")), len(calls(r["java2"], "onCommon"))), (2, 1),
                         "buttons under the open panel do nothing")
        self.assertTrue(len(r["closing"]) == 1 and 0 < r["closing"][0]["scaleX"] < 1, "close shrinks the panel: %s"
                        % r["closing"])
        self.assertEqual(r["closed"], [], "the panel is gone 0.5 s after close")
        self.assertEqual(len(calls(r["java3"], "onMore")), 3, "the screen answers again once the panel is gone")
        self.assertTrue(self.one(r["again"], "kefu panel")["shown"], "a tap on the button opens the panel")


# [SECTION] map

class Map(Shell):
    def test_map_steps(self):
        for tag, (scene, next_shown) in sorted(STEPS.items()):
            for kind in ("step", "shuzi"):
                node = "%s#%d" % (kind, tag)
                with self.subTest(node=node):
                    s = Script(CONSENT, *TO_MAP).dump("rest", "find " + node).dump("sound0", "sound")
                    s.add("tap " + node, "frames 5").dump("pop", "find " + node).add("frames 6")
                    s.dump("back", "find " + node)
                    s.add("frames 29").dump("at41", "scene").dump("loading41", "find @loading.png")
                    s.add("frames 1").dump("at42", "scene").dump("loading42", "find @loading.png")
                    s.add("frames 17").dump("map59", "find ditu").add("frames 1").dump("map60", "find ditu")
                    s.add("frames 47").dump("next107", "find @mainbtn_next.png")
                    s.add("frames 1").dump("next108", "find @mainbtn_next.png")
                    s.add("frames 5").dump("loading113", "find @loading.png")
                    s.add("frames 1").dump("loading114", "find @loading.png").dump("sound", "sound")
                    r = self.played(s, node)
                    rest = self.one(r["rest"], node)
                    pop, back = self.one(r["pop"], node), self.one(r["back"], node)
                    self.assertTrue(near(pop["scaleX"], 1.1 * rest["scaleX"], 1e-4)
                                    and near(back["scaleX"], rest["scaleX"], 1e-4),
                                    "pops to 1.1 x in 0.1 s and back in 0.1 s: %s"
                                    % ((rest["scaleX"], pop["scaleX"], back["scaleX"]),))
                    self.assertEqual((r["at41"], r["at42"]), ({"scene": 3}, {"scene": scene}),
                                     "scene %d 0.7 s after the tap" % scene)
                    self.assertTrue(r["loading41"] == [] and len(shown(r["loading42"])) == 1,
                                    "through the loading screen: %s %s" % (r["loading41"], r["loading42"]))
                    self.assertEqual((len(r["map59"]), r["map60"]), (1, []), "the map goes 0.3 s into the switch")
                    self.assertEqual((len(shown(r["loading113"])), r["loading114"]), (1, []),
                                     "the loading screen goes 1.2 s into the switch")
                    self.assertEqual((len(shown(r["next107"])), len(shown(r["next108"]))),
                                     (0, 1 if next_shown else 0),
                                     "the next button %s when the view is built"
                                     % ("shows" if next_shown else "stays hidden"))
                    new = effects(r["sound"], since=since_first(r["sound0"]))
                    self.assertEqual([e["file"] for e in new if e["file"] == "click_btn.mp3"], ["click_btn.mp3"],
                                     "one click: %s" % new)

    def test_map_taps(self):
        # A tap while the settings menu unfolds is the bar's: it folds the menu, no step starts.
        for wait in (1, 10, 16):
            with self.subTest(frames_into_the_unfold=wait):
                s = Script(CONSENT, *TO_MAP, "tap @mainbtn_set_on.png", "frames %d" % wait, "tap step#1", "frames 60")
                s.dump("scene", "scene").dump("gear", "find @mainbtn_set_off.png")
                s.dump("home", "find @mainbtn_home.png")
                r = self.played(s, "map tap")
                self.assertEqual((r["scene"], shown(r["gear"]), shown(r["home"])), ({"scene": 3}, [], []),
                                 "the tap folds the menu and starts no step")

        s = Script(CONSENT, *TO_MAP).dump("sound0", "sound").dump("rest1", "find step#1")
        # Nothing there: between the route's steps at the left edge.
        s.add("tap 5 330", "frames 60").dump("nothing", "scene").dump("sound1", "sound")
        # A second step tapped while the first pops is refused, and the first one's
        # switch keeps its time: 0.7 s after the first tap.
        s.add("tap shuzi#3", "frames 10", "tap step#1", "frames 3").dump("step1", "find step#1")
        s.add("frames 25").dump("at41", "scene").add("frames 1").dump("at42", "scene")
        s.dump("loading", "find @loading.png").add("frames 74").dump("scene", "scene").dump("sound", "sound")
        r = self.played(s, "map taps")
        self.assertEqual(r["nothing"], {"scene": 3}, "a tap on no step does nothing")
        self.assertEqual(len(effects(r["sound1"])), len(effects(r["sound0"])), "a tap on no step is silent")
        self.assertEqual((r["at41"], r["at42"]), ({"scene": 3}, {"scene": 8}),
                         "dress-up 0.7 s after the first tap, the second one changing nothing")
        self.assertEqual(len(shown(r["loading"])), 1, "through the loading screen")
        self.assertEqual(r["scene"], {"scene": 8}, "the second tap leaves the first choice")
        self.assertEqual(self.one(r["step1"], "step 1")["scaleX"], self.one(r["rest1"], "step 1")["scaleX"],
                         "the refused step does not pop")
        clicks = effects(r["sound"], "click_btn.mp3", since_first(r["sound0"]))
        self.assertEqual(len(clicks), 1, "one click for two taps: %s" % clicks)

        # Where step 6 overlaps the cabinet the step wins; the cabinet alone opens the shelf.
        o = self.played(Script(CONSENT, *TO_MAP).dump("step", "find step#6").dump("cabinet", "find jiangbei"),
                        "map overlap")
        a, b = edges(self.one(o["step"], "step 6")), edges(self.one(o["cabinet"], "cabinet"))
        x0, y0, x1, y1 = max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])
        self.assertTrue(x0 < x1 and y0 < y1, "step 6 and the cabinet overlap in this layout: %s %s" % (a, b))
        corner = "%g %g" % (b[2] - 2, b[1] + 2)
        for point, scene in (("%g %g" % ((x0 + x1) / 2, (y0 + y1) / 2), 11), (corner, 12)):
            with self.subTest(tap=point):
                r = self.played(Script(CONSENT, *TO_MAP, "tap " + point, "frames 40").dump("at41", "scene")
                                .add("frames 1").dump("at42", "scene"), "map tap")
                self.assertEqual((r["at41"], r["at42"]), ({"scene": 3}, {"scene": scene}),
                                 "scene %d opens 0.7 s later" % scene)

    def test_map_clouds(self):
        for size in ("768x1024", "1080x2340"):
            with self.subTest(size=size):
                scale = small_scale(size)
                s = Script(CONSENT, "frames 400", "tap start", "frames 77")
                marks = (0, 723, 1470, 1530, 1596)  # frames after the map is built
                now = 0
                for mark in marks:
                    s.add("frames %d" % (mark - now))
                    now = mark
                    for cloud in ("yun1", "yun2", "yun3"):
                        s.dump((cloud, mark), "find " + cloud)
                r = self.played(s, "clouds", ["--size", size])
                x = {(c, m): self.one(r[(c, m)], c)["x"] for c in ("yun1", "yun2", "yun3") for m in marks}
                y = {(c, m): r[(c, m)][0]["y"] for c in ("yun1", "yun2", "yun3") for m in marks}
                start = {c: (x[(c, 0)], y[(c, 0)]) for c in ("yun1", "yun2", "yun3")}
                target = {"yun1": (start["yun1"][0] - 1100 * scale, start["yun1"][1]), "yun2": start["yun1"],
                          "yun3": start["yun2"]}
                for cloud in ("yun1", "yun2", "yun3"):
                    mid = ((start[cloud][0] + target[cloud][0]) / 2, (start[cloud][1] + target[cloud][1]) / 2)
                    self.assertTrue(near(x[(cloud, 723)], mid[0], 0.05) and near(y[(cloud, 723)], mid[1], 0.05),
                                    "%s halfway to its target after 12.05 s: %s %s"
                                    % (cloud, (x[(cloud, 723)], y[(cloud, 723)]), mid))
                    self.assertTrue(all(near(x[(cloud, m)], start[cloud][0], 0.01) for m in (1470, 1530)),
                                    "%s back at its start, pausing 1.5 s: %s"
                                    % (cloud, [x[(cloud, m)] for m in (1470, 1530)]))
                    # 1.1 s after the pause began again (24.1 + 1.5 = 25.6 s): 1/24.1 of the way.
                    expect = start[cloud][0] + (target[cloud][0] - start[cloud][0]) * (1596 - 1536) / 1446
                    self.assertNear(x[(cloud, 1596)], expect, 0.05, "%s drifts again after the pause" % cloud)

    def test_map_road_to_the_edge(self):
        # The road leaves the screen at the bottom-left corner of the map; on a window
        # taller than the map it must still reach the window's edge, not stop in the meadow.
        road = (246, 222, 176)
        for size, rows_up in (("768x1024", (4, 40)), ("1080x2340", (4, 200, 440))):
            with self.subTest(size=size):
                picture = self.shot([CONSENT, *TO_MAP], size)
                _, h = window(size)
                for up in rows_up:
                    line = [picture.rgb(x, int(h) - 1 - up) for x in range(200)]
                    self.assertTrue(any(all(abs(p - q) <= 12 for p, q in zip(pixel, road)) for pixel in line),
                                    "the road %d points above the bottom edge: %s" % (up, sorted(set(line))[:6]))

    def test_map_figure(self):
        # A stored place moves the figure there only when both coordinates are set;
        # places are in the map's space, fitted and centred on the window.
        layout = layout_child(read_layout("ditu.csb"), "xiaoren")["position"]
        for size, x, y, moved in (("768x1024", 0, 0, False), ("768x1024", 200, 300, True), ("768x1024", 200, 0, False),
                                  ("768x1024", 0, 300, False), ("1080x2340", 0, 0, False), ("1080x2340", 200, 0, False),
                                  ("1080x2340", 0, 300, False), ("1080x2340", 200, 300, True)):
            with self.subTest(size=size, stored=(x, y)):
                r = self.played(Script(CONSENT, "setting map_role_x float %g" % x, "setting map_role_y float %g" % y,
                                       *TO_MAP).dump("figure", "find xiaoren"), "map figure", ["--size", size])
                figure = self.one(r["figure"], "figure")
                w, h = window(size)
                scale = small_scale(size)
                expect = (x, y) if moved else layout
                self.assertTrue(near(figure["x"], (w - 768 * scale) / 2 + expect[0] * scale, 0.01)
                                and near(figure["y"], (h - 1024 * scale) / 2 + expect[1] * scale, 0.01),
                                "%s: %s" % ("placed there" if moved else "at its layout place", figure))


# [SECTION] play steps and the balloon panel

class Balloons(Shell):
    def test_next_button_and_balloons(self):
        for size, tag in (("768x1024", 2), ("1080x2340", 3)):
            scene = STEPS[tag][0]
            with self.subTest(size=size, scene=scene):
                w, h = window(size)
                s = Script(CONSENT, *TO_MAP, "tap step#%d" % tag, "frames 120").dump("scene0", "scene")
                s.dump("sound0", "sound").add("tap @mainbtn_next.png").dump("next", "find @mainbtn_next.png")
                s.add("tap @mainbtn_set_on.png", "frames 1").dump("gear", "find @mainbtn_set_off.png")
                for k in range(1, 5):
                    s.dump(("qiu", k, 0), "find @common/qiu%d.png" % k)
                s.add("frames 1")
                for k in range(1, 5):
                    s.dump(("qiu", k, 1), "find @common/qiu%d.png" % k)
                for frame in (48, 49):
                    s.add("frames %d" % (frame - (5 if frame == 48 else 48)))
                    for k in range(1, 5):
                        s.dump(("qiu", k, frame), "find @common/qiu%d.png" % k)
                s.add("frames 100").dump("at149", "scene").add("frames 1").dump("at150", "scene")
                s.dump("sound", "sound").add("frames 18")
                for k in range(1, 5):
                    s.dump(("gone", k), "find @common/qiu%d.png" % k)
                r = self.played(s, "next", ["--size", size])
                self.assertEqual(r["scene0"], {"scene": scene}, "in the play scene")
                self.assertEqual(shown(r["next"]), [], "the next button hides when pressed")
                self.assertEqual(shown(r["gear"]), [], "the panel keeps the button bar from unfolding")
                self.assertEqual((r["at149"], r["at150"]), ({"scene": scene}, {"scene": 3}), "the map 2.5 s after next")
                new = [e["file"] for e in effects(r["sound"], since=since_first(r["sound0"]))]
                self.assertTrue(new.count("click_btn.mp3") == 1 and new.count("hecai.mp3") == 2,
                                "one click, the cheer of the button and of the panel: %s" % new)
                scale = 2 * small_scale(size)
                for k in range(1, 5):
                    # Two balloons per picture: tap's frame has passed, so the first rises and the
                    # second waits below the bottom edge in the same column.
                    pair0, pair1 = r[("qiu", k, 0)], r[("qiu", k, 1)]
                    self.assertEqual((len(pair0), len(pair1)), (2, 2), "two balloons of picture %d" % k)
                    for node in pair0:
                        self.assertTrue(near(node["x"], w / 5 * k, 0.01) and near(node["scaleX"], scale, 1e-5),
                                        "balloon %d on the %d/5 line at twice the small scale: %s" % (k, k, node))
                    late = [n for n in pair1 if near(n["y"], -n["h"] / 2, 0.01)]
                    rising = [n for n in pair1 if n["y"] > -n["h"] / 2 + 0.01]
                    self.assertEqual((len(late), len(rising)), (1, 1), "of balloons %d one waits, one rises: %s"
                                     % (k, pair1))
                    # The late one of the pair leaves its start 0.8 s after the press.
                    lows = [len([n for n in r[("qiu", k, f)] if near(n["y"], -n["h"] / 2, 0.01)]) for f in (48, 49)]
                    self.assertEqual(lows, [1, 0], "balloon %d of the second four rises after 0.8 s" % (k + 4))
                    early = [n for n in pair0 if n["y"] > -n["h"] / 2 + 0.01][0]
                    # A linear rise from -h/2 to the top edge: the duration from one frame's step.
                    step = rising[0]["y"] - early["y"]
                    duration = (h + rising[0]["h"] / 2) / step / 60
                    self.assertTrue(any(near(duration, d / 10, 0.002) for d in range(10, 30)),
                                    "balloon %d rises in one of 1.0 ... 2.9 s: %g" % (k, duration))
                self.assertEqual([r[("gone", k)] for k in range(1, 5)], [[]] * 4, "the balloons went with the old view")

    def test_balloons_leave(self):
        # Each balloon removes itself on arrival: none is left once the longest has risen
        # (0.8 s + 2.9 s), while the panel is still up because a trophy notice holds the map.
        s = Script(CONSENT, *TO_MAP, "tap step#3", "frames 120", "wintrophy 1", "tap @mainbtn_next.png", "frames 200")
        s.dump("some", "find @common/qiu1.png").add("frames 30")
        for k in range(1, 5):
            s.dump(k, "find @common/qiu%d.png" % k)
        s.dump("scene", "scene")
        r = self.played(s, "balloons leave")
        self.assertEqual(r["scene"], {"scene": 8}, "the notice refused the map")
        self.assertEqual([r[k] for k in range(1, 5)], [[]] * 4, "every balloon is gone 3.7 s in")


# [SECTION] trophies

class Trophies(Shell):
    def test_shelf_without_trophies(self):
        s = Script(CONSENT, *TO_MAP, *MAP_TO_SHELF).dump("scene", "scene")
        s.dump("gray", "find jiangbeihui").dump("cups", "find jiangbei").dump("hand", "find move_head")
        s.add("drag jiangbeihui#2 700 900").dump("cups2", "find jiangbei").dump("settings", "settings")
        r = self.played(s, "shelf without trophies")
        self.assertEqual(r["scene"], {"scene": 12}, "the cabinet opens scene 12")
        self.assertEqual(sorted(n["tag"] for n in shown(r["gray"])), [1, 2, 3, 4, 5, 6], "six gray silhouettes")
        self.assertEqual(shown(r["cups"]), [], "no trophy stands")
        self.assertEqual(r["hand"], [], "no drag hint")
        self.assertEqual([(n["x"], n["y"]) for n in r["cups"]], [(n["x"], n["y"]) for n in r["cups2"]], "nothing drags")
        self.assertFalse(any(k.startswith("trophy") for k in r["settings"]), "nothing stored: %s" % r["settings"])

    def test_shelf_drag_and_restart(self):
        for size in ("768x1024", "1080x2340"):
            with self.subTest(size=size):
                w, h = window(size)
                data = lh.scratch("kept")
                s = Script(CONSENT, "setting trophy1_open bool true", "setting trophy2_open bool true", *TO_MAP,
                           *MAP_TO_SHELF)
                s.dump("cups", "find jiangbei").dump("gray", "find jiangbeihui").dump("hand", "find move_head")
                s.dump("settings0", "settings")
                s.add("tap 2 2").dump("hand1", "find move_head").add("down jiangbei#2").dump("hand2", "find move_head")
                s.add("move %g %g" % (w - 1, h - 1), "frames 1").dump("corner", "find jiangbei#2")
                s.add("move 1 1", "frames 1", "move %g %g" % (w * 0.4, h * 0.3), "frames 1")
                s.dump("drop", "find jiangbei#2")
                s.add("up %g %g" % (w * 0.4, h * 0.3), "frames 1").dump("settings1", "settings")
                s.add("drag jiangbei#1 %g %g" % (w - 1, h / 2)).dump("edge", "find jiangbei#1")
                s.dump("settings2", "settings")
                r = self.played(s, "shelf", ["--size", size], data)
                cups = {n["tag"]: n for n in r["cups"]}
                self.assertEqual(sorted(t for t, n in cups.items() if n["shown"]), [1, 2], "trophies 1 and 2 stand")
                self.assertEqual(sorted(n["tag"] for n in shown(r["gray"])), [3, 4, 5, 6], "silhouettes of the others")
                stored = r["settings0"]
                layout = read_layout("jiangbei.csb")
                places = {c["tag"]: c["position"] for c in layout["children"] if c.get("name") == "jiangbei"}
                for tag in (1, 2):
                    self.assertEqual((stored.get("trophy%d_x" % tag), stored.get("trophy%d_y" % tag)),
                                     (int(places[tag][0]), int(places[tag][1])),
                                     "the first visit stores trophy %d's layout place" % tag)
                self.assertEqual(len(shown(r["hand"])), 1, "trophy 1 gets a drag hint")
                self.assertEqual((len(r["hand1"]), r["hand2"]), (1, []),
                                 "a touch beside the trophies keeps the hint, one on a trophy takes it away")
                # Clamped inside the window: the box (content half-size times the shelf's
                # scale) touches the corner exactly.
                corner = self.one(r["corner"], "corner")
                box = edges(corner)
                self.assertTrue(near(box[2], w, 0.02) and near(box[3], h, 0.02),
                                "dragged into the top-right corner: %s" % (box,))
                drop = self.one(r["drop"], "drop")
                # From the bottom-left corner, where the swing to (1, 1) left it, by the last move.
                expect = (corner["w"] / 2 + w * 0.4 - 1, corner["h"] / 2 + h * 0.3 - 1)
                self.assertTrue(near(drop["x"], expect[0], 0.02) and near(drop["y"], expect[1], 0.02),
                                "moved by the finger's steps, not to the finger: %s %s" % (drop, expect))
                scale = small_scale(size)
                origin_y = (h - 1024 * scale) / 2
                kept = r["settings1"]
                self.assertTrue(truncated(kept.get("trophy2_x"), drop["x"] / scale)
                                and truncated(kept.get("trophy2_y"), (drop["y"] - origin_y) / scale),
                                "the drop place stored at once, in whole shelf points: %s %s" % (kept, drop))
                edge = self.one(r["edge"], "edge")
                self.assertTrue(near(edges(edge)[2], w, 0.02) and near(edge["y"], h / 2, 0.5),
                                "stopped at the right edge: %s" % edge)

                r2 = self.played(Script(CONSENT, *TO_MAP, *MAP_TO_SHELF).dump("cups", "find jiangbei")
                                 .dump("hand", "find move_head").dump("settings", "settings"), "restarted",
                                 ["--size", size], data)
                again = {n["tag"]: n for n in r2["cups"]}
                stored = r2["settings"]
                for tag in (1, 2):
                    expect = (stored["trophy%d_x" % tag] * scale, origin_y + stored["trophy%d_y" % tag] * scale)
                    self.assertTrue(again[tag]["shown"] and near(again[tag]["x"], expect[0], 0.01)
                                    and near(again[tag]["y"], expect[1], 0.01),
                                    "after a restart trophy %d stands where it was left: %s %s"
                                    % (tag, again[tag], expect))
                self.assertEqual(r2["hand"], [], "no hint once trophy 1 has a place")

    def test_trophy_notice(self):
        # From the map: the chosen step's switch is refused, the notice shows trophy 3 and
        # opens the shelf 4 s after it came; the map takes no taps meanwhile, the bar does.
        s = Script(CONSENT, *TO_MAP, "wintrophy 3").dump("sound0", "sound")
        s.add("tap step#1", "frames 40").dump("before", "find jiangbei_open")
        s.add("frames 1").dump("scene", "scene").dump("notice", "tree")
        s.add("frames 1").dump("cup1", "find jiangbei#3").dump("light1", "find guang")
        s.add("frames 29").dump("cup30", "find jiangbei#3").dump("light30", "find guang")
        s.add("frames 30").dump("light60", "find guang").dump("cup60", "find jiangbei#3")
        s.add("tap step#2", "frames 5").dump("scene2", "scene").dump("sound", "sound")
        s.add("tap @mainbtn_set_on.png", "frames 30").dump("gear", "find @mainbtn_set_off.png")
        # 143 frames after the refused tap's up here; the notice came at 42 and leads on 240 later.
        s.add("tap 384 500", "frames 138").dump("at239", "scene").add("frames 1").dump("at240", "scene")
        s.add("frames 70").dump("shelf", "find jiangbeihui").dump("gone", "find jiangbei_open")
        s.add(*BAR_TO_MAP).dump("free", "scene")
        r = self.played(s, "trophy notice")
        self.assertEqual((r["before"], r["scene"]), ([], {"scene": 3}), "the switch is refused, the map stays")
        panels = named(r["notice"], "jiangbei_open")
        self.assertEqual(len(panels), 1, "the notice panel comes with the refused switch")
        cups = [n for n, _ in walk(panels[0]) if n["name"] == "jiangbei"]
        self.assertEqual([n["tag"] for n in cups if n["visible"]], [3], "trophy 3 is the one shown")
        cup1, cup30 = self.one(r["cup1"], "trophy"), self.one(r["cup30"], "trophy")
        self.assertTrue(0 <= cup1["scaleX"] < 0.3 and near(cup30["scaleX"], 1.0, 1e-4),
                        "the trophy grows to 1 in 0.5 s: %s %s" % (cup1, cup30))
        light1, light30, light60 = (self.one(r[k], "light") for k in ("light1", "light30", "light60"))
        self.assertTrue(not light1["visible"] and light30["visible"], "the light shows once the trophy has grown")
        self.assertNear(light60["rotation"], 180, 0.5, "the light turns 180 degrees a second")
        self.assertNear(self.one(r["cup60"], "trophy")["scaleX"], 1.2, 1e-4, "then the trophy pulses to 1.2")
        new = [e["file"] for e in effects(r["sound"], since=since_first(r["sound0"]))]
        self.assertTrue("hecai.mp3" in new and "sanhua.mp3" in new, "cheer and confetti sounds: %s" % new)
        self.assertTrue(new.count("click_btn.mp3") == 1 and r["scene2"] == {"scene": 3},
                        "the map takes no tap while the notice is up: %s" % new)
        self.assertEqual(len(shown(r["gear"])), 1, "the notice claims no touch, the button bar answers")
        self.assertEqual((r["at239"], r["at240"]), ({"scene": 3}, {"scene": 12}), "the shelf 4 s after the notice came")
        self.assertEqual((len(r["shelf"]), r["gone"]), (6, []), "the shelf is up, the notice gone")
        self.assertEqual(r["free"], {"scene": 3}, "switches go through again after the notice")

    def test_notice_for_a_trophy_already_on_the_shelf(self):
        # Trophy 4 won again: the step's switch is refused for its notice, which shows its
        # picture; the bar's album still opens under it; the shelf comes 4 s after the
        # notice (0.7 s after the tap) with trophy 4 standing, and the notice goes.
        r = self.played(Script(CONSENT, "setting trophy4_open bool true", *TO_MAP, "wintrophy 4", "tap step#2",
                               "frames 48").dump("refused", "scene").dump("notice", "find @jiangbei/jiangbei_da4.png")
                        .add("tap @mainbtn_collect.png").dump("after_collect", "scene")
                        .add("frames 228").dump("before", "scene").add("frames 12").dump("after", "scene")
                        .add("frames 72").dump("shelf", "find jiangbei#4")
                        .dump("gone", "find @jiangbei/jiangbei_da4.png"), "trophy won again")
        self.assertEqual(r["refused"], {"scene": 3}, "the step's switch is refused")
        self.assertTrue(self.one(r["notice"], "the notice's trophy")["shown"], "the new trophy is shown")
        self.assertEqual(r["after_collect"], {"scene": 3}, "the screen below stays usable")
        self.assertEqual((r["before"], r["after"]), ({"scene": 3}, {"scene": 12}), "the shelf 4 s after the notice")
        self.assertTrue(self.one(r["shelf"], "trophy 4")["shown"], "trophy 4 on the shelf")
        self.assertEqual(r["gone"], [], "the notice is gone with the switch")

    def test_the_shelf_greets_a_new_trophy(self):
        # The shelf itself is not refused, and greets the new trophy: that is its
        # announcement, so leaving the shelf goes through.
        s = Script(CONSENT, "setting trophy1_open bool true", "setting trophy2_open bool true", *TO_MAP, "wintrophy 2")
        s.dump("sound0", "sound").add(*MAP_TO_SHELF).dump("scene", "scene").dump("sound", "sound").add(*BAR_TO_MAP)
        s.dump("left", "scene").dump("notice", "find jiangbei_open")
        r = self.played(s, "notice and shelf")
        self.assertEqual(r["scene"], {"scene": 12}, "a switch to the shelf is not refused")
        new = [e["file"] for e in effects(r["sound"], since=since_first(r["sound0"]))]
        self.assertEqual(new.count("lingling.mp3"), 1, "the newly won trophy chimes: %s" % new)
        self.assertEqual((r["left"], r["notice"]), ({"scene": 3}, []), "the greeted trophy holds back no switch")

    def test_notice_over_the_shelf(self):
        # A trophy won while the shelf is up was not greeted: leaving is refused.
        s = Script(CONSENT, "setting trophy1_open bool true", "setting trophy2_open bool true", *TO_MAP, *MAP_TO_SHELF,
                   "wintrophy 2", *BAR_TO_MAP)
        s.dump("left", "scene").dump("notice", "find jiangbei_open").dump("tree", "tree")
        r = self.played(s, "notice over the shelf")
        self.assertEqual((r["left"], len(r["notice"])), ({"scene": 12}, 1), "leaving the shelf is refused")
        # The refused switch left trophy 1's drag hint on the effect layer: the notice,
        # with its gray backdrop, is drawn over it rather than under a pointing hand.
        layers = [n for n, _ in walk(r["tree"]) if any(c["name"] == "move_head" for c in n.get("children", []))]
        self.assertTrue(layers, "the shelf's drag hint is still there under the notice")
        order = [("hand" if c["name"] == "move_head" else "notice" if named(c, "jiangbei_open") else "")
                 for c in layers[0]["children"]]
        self.assertEqual([o for o in order if o], ["hand", "notice"], "drawn above a guide hand left on the screen")

    def test_notice_from_a_play_step(self):
        # From dress-up, where the next button shows from the start, the notice leads to the
        # shelf without it: it goes as the switch begins, under the loading picture.
        s = Script(CONSENT, *TO_MAP, "tap step#3", "frames 120").dump("next0", "find @mainbtn_next.png")
        s.add("wintrophy 3", "tap @mainbtn_set_on.png", "frames 30", "tap @mainbtn_home.png", "frames 238")
        s.dump("at239", "scene").dump("next239", "find @mainbtn_next.png")
        s.add("frames 1").dump("at240", "scene").dump("next240", "find @mainbtn_next.png")
        s.add("frames 70").dump("shelf", "scene").dump("next", "find @mainbtn_next.png")
        r = self.played(s, "notice from a play step")
        self.assertEqual((len(shown(r["next0"])), len(shown(r["next239"]))), (1, 1),
                         "the next button stays while the notice is up")
        self.assertEqual((r["at239"], r["at240"]), ({"scene": 8}, {"scene": 12}), "the shelf 4 s after the notice")
        self.assertEqual((shown(r["next240"]), shown(r["next"]), r["shelf"]), ([], [], {"scene": 12}),
                         "no next button once the switch to the shelf begins")


# [SECTION] album

class Album(Shell):
    def test_album(self):
        for size in ("768x1024", "1080x2340"):
            with self.subTest(size=size):
                self.album_on(size)

    def album_on(self, size):
        w, h = window(size)
        ui = min(w / 680, h / 1024)
        s = Script(CONSENT, "setting collection3_open bool true", "setting collection7_open bool true", *TO_MAP)
        s.dump("sound0", "sound").add("tap @mainbtn_collect.png").dump("sound1", "sound")
        s.dump("backs", "find @collect/card_0.png").dump("cards", "find card").dump("tree", "tree")
        s.add("frames 60", "tap step#6", "frames 60").dump("scene", "scene")
        s.add("tap card#5", "frames 1").dump("closed", "find selectView")
        s.dump("rest3", "find card#3").add("down card#3", "up card#3").dump("enlarging", "find selectView")
        s.dump("veil", "find huiceng").dump("sound2", "sound").dump("card3", "find card#3")
        s.add("frames 30").dump("big", "find selectView")
        # Two taps: the second lands while the copy is on its way back and is ignored.
        s.add("tap 100 100", "tap btn_close", "frames 5").dump("shrinking", "find selectView")
        s.add("frames 21").dump("small", "find selectView").dump("card3b", "find card#3")
        s.add("frames 1").dump("gone", "find selectView").dump("veil2", "find huiceng").dump("card3c", "find card#3")
        s.add("tap card#7", "frames 40", "tap 100 100", "frames 40").dump("again", "find selectView")
        s.add("tap btn_close", "frames 1").dump("album", "find card")
        r = self.played(s, "album", ["--size", size])
        new = [e["file"] for e in effects(r["sound1"], since=since_first(r["sound0"]))]
        self.assertTrue(new.count("click_btn.mp3") == 1 and new.count("hecai.mp3") == 1,
                        "the collect button's sounds: %s" % new)
        self.assertEqual(sorted(n["tag"] for n in r["backs"]), [1, 2, 4, 5, 6, 8, 9, 10, 11, 12],
                         "closed cards show the card back")
        self.assertEqual(sorted(n["tag"] for n in r["cards"]), list(range(1, 13)), "twelve cards")
        sparkles = {n["tag"]: len(n.get("children", [])) for n in named(r["tree"], "card")}
        self.assertTrue(sparkles.get(3) == 1 and sparkles.get(7) == 1 and sum(sparkles.values()) == 2,
                        "both open cards sparkle: %s" % sparkles)
        self.assertEqual(r["scene"], {"scene": 3}, "the map under it takes no tap")
        self.assertEqual(r["closed"], [], "a closed card does not enlarge")
        self.assertEqual(len(effects(r["sound2"], "click_btn.mp3")), 3, "an open card clicks (after start and collect)")
        rest3, card3 = self.one(r["rest3"], "card 3"), self.one(r["card3"], "card 3")
        copy = self.one(r["enlarging"], "enlarged copy")
        self.assertTrue(not card3["visible"] and near(copy["x"], rest3["x"], 0.01) and near(copy["y"], rest3["y"], 0.01)
                        and near(copy["w"], rest3["w"], 0.01),
                        "the card hides and its copy starts in its place: %s %s" % (rest3, copy))
        box = edges(self.one(r["veil"], "veil"))
        self.assertTrue(box[0] <= 0 and box[1] <= 0 and box[2] >= w and box[3] >= h,
                        "the gray veil covers the window: %s" % (box,))
        # (340, 440) of the 680 x 1024 album, which is fitted and stands on the bottom edge.
        big = self.one(r["big"], "enlarged")
        self.assertTrue(near(big["x"], (w - 680 * ui) / 2 + 340 * ui, 0.01) and near(big["y"], 440 * ui, 0.01)
                        and near(big["scaleX"], 0.6, 1e-4) and near(big["w"], rest3["w"] / rest3["scaleX"] * 0.6, 0.01),
                        "the copy grows to 0.6 at (340, 440) of the album in 0.5 s: %s" % big)
        shrinking = self.one(r["shrinking"], "shrinking")
        self.assertTrue(shrinking["opacity"] == 254 and shrinking["scaleX"] < 0.6, "the next tap sends it back: %s"
                        % shrinking)
        self.assertEqual(len(r["small"]), 1, "the copy is still there 0.48 s later")
        self.assertFalse(self.one(r["card3b"], "card 3")["visible"], "the card stays hidden meanwhile")
        self.assertTrue(r["gone"] == [] and r["veil2"] == [] and self.one(r["card3c"], "card 3")["visible"],
                        "0.5 s later the card is back, copy and veil gone, after one shrink for two taps")
        self.assertEqual(len(r["again"]), 0, "another card enlarges and shrinks again")
        self.assertEqual(r["album"], [], "the close button takes the album away")

    def test_double_tap_on_the_copy(self):
        # Two taps on the enlarged copy itself: the first sends it back, the second is
        # ignored; the card comes back 0.5 s after the first.
        s = Script(CONSENT, "setting collection3_open bool true", *TO_MAP, "tap @mainbtn_collect.png", "frames 30",
                   "tap card#3", "frames 30").dump("enlarged", "find selectView")
        s.add("tap selectView", "tap selectView", "frames 26").dump("closing", "find selectView")
        s.dump("card", "find card#3").add("frames 60").dump("later", "find selectView").dump("veil", "find huiceng")
        s.dump("card_later", "find card#3")
        r = self.played(s, "double tap")
        self.assertNear(self.one(r["enlarged"], "enlarged copy")["scaleX"], 0.6, 1e-3, "the card grows to 0.6")
        self.assertEqual(self.one(r["closing"], "copy")["opacity"], 254, "on its way back")
        self.assertFalse(self.one(r["card"], "card 3")["shown"], "the card stays hidden while its copy is out")
        # The two taps took four frames; 26 more make the 0.5 s of the first.
        self.assertEqual((r["later"], r["veil"]), ([], []), "gone 0.5 s after the first tap")
        self.assertTrue(self.one(r["card_later"], "card 3")["shown"], "the card is back in the album")

    def test_album_balloons(self):
        # The collect button's balloons rise on the button bar and hold nothing back: the
        # map answers as soon as the album is closed.
        s = Script(CONSENT, *TO_MAP, "tap @mainbtn_collect.png")
        for k in range(1, 5):
            s.dump(k, "find @common/qiu%d.png" % k)
        s.add("tap btn_close", "tap step#1", "frames 40").dump("balloons", "find @common/qiu1.png")
        s.add("frames 1").dump("scene", "scene")
        r = self.played(s, "album balloons")
        self.assertEqual([len(r[k]) for k in range(1, 5)], [2] * 4, "the collect button launches eight balloons")
        self.assertTrue(len(r["balloons"]) > 0 and r["scene"] == {"scene": 6},
                        "the balloons do not keep the map from a tap: %s %s" % (len(r["balloons"]), r["scene"]))

    def test_album_without_open_cards(self):
        # With no open card only the close button acts: every card back and a tap beside
        # them do nothing, and nothing below reacts.
        s = Script(CONSENT, *TO_MAP, "tap @mainbtn_collect.png", "frames 60",
                   *["tap card#%d" % i for i in range(1, 13)],
                   "tap 384 512", "frames 40").dump("copy", "find selectView").dump("veil", "find huiceng")
        s.dump("sound", "sound").dump("cards", "find card").dump("scene", "scene")
        s.add("tap btn_close", "frames 1").dump("closed", "find card").dump("close", "find btn_close")
        r = self.played(s, "album without open cards")
        self.assertEqual((r["copy"], r["veil"]), ([], []), "no card grows")
        self.assertTrue(len(r["cards"]) == 12 and all(c["shown"] for c in r["cards"]), "twelve card backs")
        self.assertEqual(len(effects(r["sound"], "click_btn.mp3")), 2, "no click but the collect button's and start's")
        self.assertEqual(r["scene"], {"scene": 3}, "nothing below reacted")
        self.assertEqual((r["closed"], r["close"]), ([], []), "the close button still closes")

    def test_album_sparkles(self):
        for opened in ([6], list(range(1, 13))):
            with self.subTest(open_cards=len(opened)):
                lines = [CONSENT] + ["setting collection%d_open bool true" % i for i in opened] + TO_MAP
                r = self.played(Script(*lines, "tap @mainbtn_collect.png").dump("tree", "tree"), "album sparkles")
                sparkles = {n["tag"]: len(n.get("children", [])) for n in named(r["tree"], "card") if n.get("children")}
                if len(opened) == 1:
                    self.assertEqual(sparkles, {6: 1}, "one open card sparkles")
                else:
                    self.assertTrue(sum(sparkles.values()) == 2 and len(sparkles) in (1, 2),
                                    "two picks among many: %s" % sparkles)


# [SECTION] rating prompt

class Rating(Shell):
    def test_rating_prompt(self):
        # Entries: 1 from home, then back to the map by the button bar, from home and
        # from the shelf by turns; with "quxiao" at the 3rd, "close" at the 6th and
        # "queren" at the 9th; nothing from then on.
        s = Script(CONSENT, *TO_MAP).dump((1, "prompt"), "find PingFen_node")
        answers = {3: "quxiao", 6: "close", 9: "queren"}
        for entry in range(2, 13):
            s.add(*(BAR_TO_HOME_TO_MAP if entry % 2 == 0 else MAP_TO_SHELF + BAR_TO_MAP))
            s.dump((entry, "scene"), "scene").dump((entry, "prompt"), "find PingFen_node")
            if entry == 3:
                s.add("tap step#1", "tap @mainbtn_set_on.png", "tap 30 30", "frames 50")
                s.dump("shielded", "scene").dump("gear", "find @mainbtn_set_off.png")
            if entry in answers:
                # Back-in easing swells the prompt first; 24 frames in it is well below full size.
                s.dump((entry, "java0"), "java").add("tap " + answers[entry], "frames 23")
                s.dump((entry, "shrinking"), "find PingFen_node").add("frames 7")
                s.dump((entry, "after"), "find PingFen_node").dump((entry, "settings"), "settings")
                s.dump((entry, "java"), "java")
        r = self.played(s, "rating prompt")
        self.assertEqual([e for e in range(1, 13) if r[(e, "prompt")]], [3, 6, 9],
                         "the prompt on the 3rd, 6th and 9th map entries")
        self.assertEqual([r[(e, "scene")] for e in range(2, 13)], [{"scene": 3}] * 11, "every entry is on the map")
        self.assertEqual((r["shielded"], shown(r["gear"])), ({"scene": 3}, []), "the prompt shields map and button bar")
        for entry, answer in answers.items():
            with self.subTest(answer=answer):
                prompt = self.one(r[(entry, "prompt")], "prompt")
                self.assertTrue(near(prompt["x"], 384, 0.01) and near(prompt["y"], 512, 0.01)
                                and near(prompt["scaleX"], 1, 0.01),
                                "the prompt at the window centre at the small scale: %s" % prompt)
                shrinking = r[(entry, "shrinking")]
                self.assertTrue(len(shrinking) == 1 and shrinking[0]["scaleX"] < 1, "the answer shrinks the prompt: %s"
                                % shrinking)
                self.assertEqual(r[(entry, "after")], [], "the answer closes the prompt in 0.5 s")
                rated = r[(entry, "settings")].get("has_pingfen")
                pages = len(calls(r[(entry, "java")], "onCommon")) - len(calls(r[(entry, "java0")], "onCommon"))
                if answer == "queren":
                    self.assertEqual((rated, pages), (True, 1), "\"queren\" asks for the page and stores has_pingfen")
                else:
                    self.assertEqual((rated, pages), (None, 0), "the answer stores nothing and asks nothing")

    def test_rating_on_a_tall_window(self):
        size = "1080x2340"
        r = self.played(Script(CONSENT, "setting has_pingfen bool true", *TO_MAP, *MAP_TO_SHELF, *BAR_TO_MAP,
                               *MAP_TO_SHELF, *BAR_TO_MAP).dump("prompt", "find PingFen_node").dump("scene", "scene"),
                        "rated run", ["--size", size])
        self.assertEqual((r["prompt"], r["scene"]), ([], {"scene": 3}), "a rated run never asks")
        r = self.played(Script(CONSENT, *TO_MAP, *MAP_TO_SHELF, *BAR_TO_MAP, *MAP_TO_SHELF, *BAR_TO_MAP)
                        .dump("prompt", "find PingFen_node").dump("bg", "find bg"), "rating", ["--size", size])
        prompt, card = self.one(r["prompt"], "prompt"), self.one(r["bg"], "card")
        w, h = window(size)
        self.assertTrue(near(prompt["x"], w / 2, 0.01) and near(prompt["y"], h / 2, 0.01)
                        and near(prompt["scaleX"], small_scale(size), 0.01),
                        "at the centre at the small scale: %s" % prompt)
        box = edges(card)
        self.assertTrue(box[0] >= 0 and box[1] >= 0 and box[2] <= w and box[3] <= h, "the card is on screen: %s"
                        % (box,))


if __name__ == "__main__":
    lh.main(__doc__, ["player", "assets"], workers=4)
