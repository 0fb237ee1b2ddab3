#!/usr/bin/env python3
"""Acceptance of the game's frame through the headless player on the built asset pack:
the two launch paths and the consent panel, the logo and the loading sequence to the
frame, the back key, scene switches and what each entry asks of the Java side, the
stored state each switch reads, the button bar's placement, folds, buttons and scene
adaptation, the sound switch, the banner strip, the banner and reward callbacks by
hand and by the stand-in's own ads, the interstitial throttle, background and
foreground, and the home screen's stars.
Usage: accept_frame.py PLAYER ASSETS [unittest options: -v, -k PATTERN, TEST...]"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "support"))
import lark_harness as lh  # noqa: E402
from lark_harness import CONSENT, methods, near, ops  # noqa: E402

# With the consent given: the logo at launch, home asked for in frame 30 and built in
# frame 96; its start button answers from 4 s after the build.
HOME_UP = ["wait 1.7"]
TO_MAP = ["wait 4.2", "tap start", "wait 1.5"]
# On the map, a step is chosen on the touch's end: 0.7 s of pop, then the 1.1 s load.
STEP_TO_SCENE = "wait 2"
BANNER_FLAGS = ("BannerVisible", "BannerSuccess", "BannerClose", "RewardVideoSuccess")


def player():
    return lh.Player(lh.paths.player, assets=lh.paths.assets)


def play(steps, options=(), data=None):
    """Runs a script: a step is a command, or (label, dump command) whose one line of
    output is kept under the label. `data` is the data folder (a fresh one when None)."""
    return player().run(list(steps), *options, data=data)


def session(settings=()):
    return player().session(settings=settings)


def at(node, x, y, eps=1e-3):
    return node is not None and near(node["x"], x, eps) and near(node["y"], y, eps)


def layer(tree, index):
    """The root scene's children are the five layers, bottom to top, then the strip."""
    return tree["children"][index]


def new_ops(before, after):
    return [(c["op"], c["file"]) for c in after[len(before):]]


class Frame(lh.PlayerTest):
    pass


# [SECTION] launch


class Launch(Frame):
    def test_launch_without_consent(self):
        run = play([("s0", "scene"), ("bar", "find @mainbtn_set_on.png"), "wait 3", ("s3", "scene"),
                    ("tree", "tree"), ("logo", "find @logo.png"), ("java", "java"), ("sound", "sound")])
        self.assertRan(run)
        self.assertEqual((run["s0"], run["s3"]), ({"scene": 0}, {"scene": 0}), "no scene while the panel waits")
        tree = run["tree"]
        names = [child["name"] for child in tree["children"]]
        self.assertTrue(len(names) == 7 and names[5:] == ["banner_bg", "__ads"], "five layers, then the strip: %s"
                        % names)
        main = layer(tree, 1)["children"]
        self.assertEqual(len(main), 1, "the consent panel is the main layer's one view: %s" % main)
        self.assertEqual([c["name"] for c in main[0]["children"]], ["yinsi_view"], "the consent panel")
        self.assertEqual(run["logo"], [], "no logo before consent")
        self.assertFalse(self.one(run["bar"], "gear")["shown"], "the button bar is hidden")
        for method in ("showSplash", "onAllInit", "showBanner", "hideBanner", "showInterstitial"):
            self.assertNotIn(method, methods(run["java"]), "no %s before consent" % method)
        self.assertEqual(ops(run["sound"]), [("playEffect", "yinsizhengce_res/tanchukuang.mp3")],
                         "the panel's sound and nothing else")

    def test_consent_pop_in_boundary(self):
        # The dialog scales in for 0.5 s (30 frames); a touch before the end is ignored.
        for frames, agreed in ((29, False), (30, True)):
            with self.subTest(frames=frames):
                run = play(["frames %d" % frames, "down agree", ("settings", "settings"), "up agree", "wait 0.5",
                            ("scene", "scene"), ("java", "java")])
                self.assertRan(run)
                self.assertIs(run["settings"].get("yinsi_agree", False), agreed, "consent stored")
                self.assertIs("showSplash" in methods(run["java"]), agreed, "splash asked for")
                self.assertEqual(run["scene"], {"scene": 1 if agreed else 0}, "scene")

    def test_consent_agreed(self):
        # The touch stores the consent; the dialog's own action hides it and asks for the
        # splash in the next frame, then waits 0.2 s, whether the touch is cancelled or
        # ends where it began (a tap), on the button that has gone meanwhile.
        probe = play(["wait 0.6", ("agree", "find agree")])
        self.assertRan(probe, "probe")
        agree = self.one(probe["agree"], "agree")
        for end in ("cancel", "up %g %g" % (agree["x"], agree["y"])):
            with self.subTest(touch_ends=end):
                data = lh.scratch("agreed")
                run = play(["wait 0.6", "down agree", ("settings0", "settings"), ("sound", "sound"), "frames 1",
                            ("di", "find di"), ("java", "java"), end, "frames 10", ("before", "scene"),
                            "frames 1", ("after", "scene"),
                            ("bar", "find @mainbtn_set_on.png"), ("panel", "find yinsi_view"),
                            ("logo", "find @logo.png"), ("loading", "find @loading.png"), "frames 29",
                            ("logo_end", "scene"), "frames 1", ("home_asked", "scene"), ("java2", "java"),
                            ("settings", "settings")], data=data)
                self.assertRan(run)
                self.assertIs(run["settings0"].get("yinsi_agree"), True, "the touch stores the consent")
                self.assertFalse(self.one(run["di"], "dialog")["visible"], "the dialog hides")
                self.assertEqual(ops(run["sound"])[-1], ("playEffect", "yinsizhengce_res/tanjinkuang.mp3"),
                                 "the agree sound")
                self.assertEqual(methods(run["java"])[-1], "showSplash", "the splash is asked for with the hide")
                # The 0.2 s wait ends in the 12th frame after the touch.
                self.assertEqual((run["before"], run["after"]), ({"scene": 0}, {"scene": 1}),
                                 "the logo 12 frames after the touch")
                self.assertEqual(run["panel"], [], "the switch removes the panel")
                self.assertTrue(self.one(run["logo"], "logo")["shown"], "the logo shows")
                self.assertEqual(run["loading"], [], "the logo comes without the loading screen")
                self.assertFalse(self.one(run["bar"], "gear")["shown"], "the bar stays hidden on the logo")
                calls = methods(run["java2"])
                self.assertEqual(calls.count("onAllInit"), 1, "onAllInit once: %s" % calls)
                self.assertLess(calls.index("showSplash"), calls.index("onAllInit"), "onAllInit after the splash")
                self.assertEqual((run["logo_end"], run["home_asked"]), ({"scene": 1}, {"scene": 2}),
                                 "home asked for 0.5 s (30 frames) after the logo")
                self.assertIs(run["settings"].get("yinsi_agree"), True, "consent stored")

                # The same data folder again: straight to the logo, the splash first.
                again = play([("scene", "scene"), ("panel", "find yinsi_view"), ("logo", "find @logo.png"),
                              ("java", "java")], data=data)
                self.assertRan(again, "second launch")
                self.assertEqual((again["scene"], again["panel"]), ({"scene": 1}, []),
                                 "second launch: the logo at once")
                self.one(again["logo"], "second launch: the logo picture")
                self.assertEqual(methods(again["java"]),
                                 ["getBannerHeight", "getBannerHeight", "setBannerY", "showSplash", "hideBanner",
                                  "onAllInit"], "second launch: strip, splash, then the logo's switch")

    def test_consent_refused_and_link(self):
        data = lh.scratch("refused")
        # The policy panel takes every touch until its close button takes it away.
        run = play(["wait 0.6", "tap yinsi_lianjie", ("tree", "tree"), ("settings", "settings"), ("scene", "scene"),
                    "tap disagree", ("under the panel", "java"), "tap close", "tap disagree", ("after", "scene")],
                   data=data)
        self.assertEqual(run.status, 0, "the app ends normally: " + run.describe())
        names = [child["name"] for child in run["tree"]["children"]]
        self.assertTrue(len(names) == 8 and names[5:7] == ["banner_bg", "__ads"], "the policy panel above the strip: %s"
                        % names)
        self.assertNotIn("yinsi_agree", run["settings"], "the link stores nothing")
        self.assertEqual(run["scene"], {"scene": 0}, "the link switches nothing")
        self.assertNotIn("onExit", methods(run["under the panel"]), "disagree is out of reach under the panel")
        # onExit ends the app: nothing after it runs.
        self.assertNotIn("after", run, "disagree ends the app")

        # The next launch asks again: nothing was stored.
        again = play([("settings", "settings"), "wait 0.6", ("di", "find di"), ("scene", "scene")], data=data)
        self.assertRan(again, "the next launch")
        self.assertNotIn("yinsi_agree", again["settings"], "nothing stored")
        self.assertTrue(self.one(again["di"], "dialog")["shown"], "the panel comes again")
        self.assertEqual(again["scene"], {"scene": 0}, "no scene while it waits")


# [SECTION] logo and loading screen


class LogoAndLoading(Frame):
    def test_logo_and_loading_frames(self):
        shots = lh.scratch("shots")
        run = play([CONSENT, ("s_launch", "scene"), ("logo0", "find @logo.png"), ("load0", "find @loading.png"),
                    "screenshot " + os.path.join(shots, "logo.png"),
                    "frames 29", ("s29", "scene"), "frames 1", ("s30", "scene"), ("load30", "find @loading.png"),
                    ("tree30", "tree"), ("java30", "java"), ("sound30", "sound"),
                    "frames 5", ("sound35", "sound"), "frames 1", ("sound36", "sound"),
                    "screenshot " + os.path.join(shots, "loading.png"),
                    "frames 11", ("logo47", "find @logo.png"), "frames 1", ("logo48", "find @logo.png"),
                    "frames 47", ("home95", "find start"), ("java95", "java"), "frames 1",
                    ("home96", "find start"), ("java96", "java"), ("bar96", "find @mainbtn_set_on.png"), "frames 5",
                    ("load101", "find @loading.png"), "frames 1", ("load102", "find @loading.png"),
                    ("tree102", "tree")])
        self.assertRan(run)
        self.assertEqual((run["s_launch"], run["s29"], run["s30"]), ({"scene": 1}, {"scene": 1}, {"scene": 2}),
                         "logo from launch, home asked for in frame 30")
        logo = self.one(run["logo0"], "logo")
        self.assertTrue(logo["shown"] and at(logo, 384, 512), "the logo centred: %s" % logo)
        self.assertEqual(run["load0"], [], "no loading screen before the logo")
        loading = self.one(run["load30"], "loading picture")
        self.assertTrue(loading["shown"] and at(loading, 384, 512), "the loading picture centred: %s" % loading)
        effects = layer(run["tree30"], 4)["children"]
        self.assertEqual(len(effects), 1, "the loading view is the effect layer's only child: %s" % effects)
        self.assertEqual(methods(run["java30"])[-1], "hideBanner", "the switch hides the banner first")
        self.assertEqual(ops(run["sound30"])[-1], ("stopAllEffects", ""), "the switch stops the effects")
        preloads = [("preloadEffect", name) for name in
                    ("click_btn.mp3", "lingling.mp3", "shua.mp3", "tumo.mp3", "xiangji.mp3", "xingxing.mp3")]
        self.assertEqual([o for o in ops(run["sound35"]) if o[0] == "preloadEffect"], [], "no preload before 0.1 s")
        self.assertEqual([o for o in ops(run["sound36"]) if o[0] == "preloadEffect"], preloads,
                         "six preloads in order 0.1 s into the loading screen")
        self.assertEqual((len(run["logo47"]), run["logo48"]), (1, []), "the old view goes 0.3 s in")
        self.assertTrue(run["home95"] == [] and len(run["home96"]) >= 1, "the home view is built 1.1 s in: %s %s"
                        % (run["home95"], run["home96"]))
        self.assertNotIn("showBanner", methods(run["java95"]), "no banner before home is built")
        self.assertEqual(methods(run["java96"]).count("showBanner"), 1, "home shows the banner as it is built")
        self.assertFalse(self.one(run["bar96"], "gear")["shown"], "the bar is hidden at home")
        self.assertEqual((len(run["load101"]), run["load102"]), (1, []), "the loading screen goes 1.2 s in")
        # Home's stars have no children; the loading view holds its picture.
        self.assertFalse(any(c["children"] for c in layer(run["tree102"], 4)["children"]),
                         "nothing of the loading view stays: %s" % layer(run["tree102"], 4)["children"])
        for name in ("logo.png", "loading.png"):
            self.assertEqual(lh.png_header(os.path.join(shots, name)), (768, 1024, 8, 6),
                             "screenshot of the %s at the window's size" % name[:-4])

    def test_tall_window_pictures(self):
        run = play([CONSENT, ("logo", "find @logo.png"), "frames 30", ("loading", "find @loading.png")],
                   ["--size", "1080x2340"])
        self.assertRan(run)
        # Both cover the window: 768 × 1024 at 2340 / 1024, centred.
        for label in ("logo", "loading"):
            node = self.one(run[label], label)
            self.assertTrue(near(node["w"], 1755, 0.01) and near(node["h"], 2340, 0.01) and at(node, 540, 1170, 0.01),
                            "%s covers the tall window: %s" % (label, node))

    def test_background_holds_the_clock(self):
        run = play([CONSENT, "frames 10", "background", "wait 5", ("s_bg", "scene"), "foreground", "frames 19",
                    ("s29", "scene"), "frames 1", ("s30", "scene"), "wait 2", "background", "wait 1", "foreground",
                    ("sound", "sound")])
        self.assertRan(run)
        self.assertEqual(run["s_bg"], {"scene": 1}, "nothing moves in the background")
        self.assertEqual((run["s29"], run["s30"]), ({"scene": 1}, {"scene": 2}),
                         "the logo's timer resumes where it was (frame 30 of engine time)")
        self.assertFalse(any(o[0] in ("pauseMusic", "resumeMusic") for o in ops(run["sound"])),
                         "no music pause or resume around the background: %s" % ops(run["sound"]))

    def test_layouts_fit_the_window(self):
        # The consent layout is designed for 680 × 1024, fitted and centred; its dialog is
        # put at the window's centre. The map's play area (768 × 1024) is fitted and
        # centred, its background covers the window from the bottom edge.
        for w, h in ((768, 1024), (1080, 2340), (1536, 1024)):
            with self.subTest(window="%dx%d" % (w, h)):
                s680 = min(w / 680, h / 1024)
                s768, big = min(w / 768, h / 1024), max(w / 768, h / 1024)
                run = play(["wait 0.6", ("panel", "find yinsi_view"), ("di", "find di")], ["--size", "%dx%d" % (w, h)])
                mapped = play([CONSENT] + HOME_UP + TO_MAP + [("ditu", "find ditu"), ("bj", "find ditu_bj")],
                              ["--size", "%dx%d" % (w, h)])
                self.assertRan(run, "consent panel")
                self.assertRan(mapped, "map")
                expected = {"panel": (680 * s680, 1024 * s680, w / 2, h / 2, s680),
                            "di": (560 * s680, 700 * s680, w / 2, h / 2, 1.0)}
                for label, (ew, eh, ex, ey, scale) in expected.items():
                    node = self.one(run[label], label)
                    self.assertTrue(near(node["w"], ew, 0.01) and near(node["h"], eh, 0.01) and at(node, ex, ey, 0.01)
                                    and near(node["scaleX"], scale, 1e-5),
                                    "%s %gx%g at (%g, %g): %s" % (label, ew, eh, ex, ey, node))
                ditu, bj = self.one(mapped["ditu"], "ditu"), self.one(mapped["bj"], "ditu_bj")
                self.assertTrue(near(ditu["scaleX"], s768, 1e-5) and at(ditu, w / 2, h / 2, 0.01),
                                "the map fitted and centred: %s" % ditu)
                self.assertTrue(near(bj["scaleX"], big, 1e-5) and near(bj["y"] - bj["h"] / 2, 0, 0.01)
                                and near(bj["x"], w / 2, 0.01), "its background covering from the bottom: %s" % bj)


# [SECTION] back key


class BackKey(Frame):
    def test_back_key(self):
        for where, steps in (("at launch", []), ("consent panel", ["wait 0.6"]), ("home", [CONSENT] + HOME_UP)):
            with self.subTest(where=where):
                run = play(steps + ["key back", "key back", ("exit", "find tuichu_view"), ("tree", "tree"), "wait 1",
                                    "key back", ("later", "find tuichu_view")])
                self.assertRan(run)
                names = [child["name"] for child in run["tree"]["children"]]
                self.one(run["exit"], "one exit panel")
                self.assertTrue(names[-1] == "tuichu_view" and names[5:7] == ["banner_bg", "__ads"],
                                "the exit panel on the root scene above the strip: %s" % names)
                self.one(run["later"], "a third press while it is up adds none")


# [SECTION] scene switches


class SceneSwitches(Frame):
    def test_switch_from_home_to_map(self):
        with session(settings=[CONSENT]) as s:
            s.send(HOME_UP[0])
            s.send("wait 1")
            self.assertGreater(len(s.send("find @xingxing.png")), 0, "stars fall at home")
            s.send("wait 3.2")
            # Changed behind the game's back: the switch itself reads the store again.
            s.send("setting coin int 5")
            s.send("tap start")
            taken = s.frames_until(lambda d: d["scene"] == 3, "scene", 120)
            self.assertIsNotNone(taken, "the start button switches to the map")
            self.assertEqual(s.send("find @xingxing.png"), [], "the switch clears the stars")
            effects = layer(s.send("tree"), 4)["children"]
            self.assertEqual(len(effects), 1, "the loading view is all the effect layer holds: %s" % effects)
            self.one(s.send("find @loading.png"), "the loading picture")
            java = s.send("java")
            self.assertEqual(methods(java)[-1], "hideBanner", "the banner is hidden at the switch")
            data = s.send("data")
            self.assertEqual((data["BannerVisible"], data["CoinNum"]), (False, 5), "banner flag down, progress re-read")
            self.assertEqual(ops(s.send("sound"))[-1], ("stopAllEffects", ""), "the effects are stopped")
            switch_t = java[-1]["t"]
            s.send("frames 65")
            self.assertEqual((s.send("find ditu"), s.send("find start")), ([], []),
                             "neither view in the frame before the build")
            s.send("frames 1")
            self.one(s.send("find ditu"), "the map is built 1.1 s after the switch")
            java = s.send("java")
            shows = [c for c in java if c["method"] == "showBanner" and c["t"] > switch_t]
            self.assertTrue(len(shows) == 1 and near(shows[0]["t"] - switch_t, 1.1, 1e-4),
                            "the banner asked for with it: %s" % shows)
            self.assertTrue(self.one(s.send("find @mainbtn_set_on.png"), "gear")["shown"], "the bar shows on the map")
            s.send("wait 1")
            self.assertEqual(s.send("find @xingxing.png"), [], "no stars away from home")
            music = [c["file"] for c in s.send("sound") if c["op"] == "playMusic"]
            self.assertEqual(music, ["sound/bg.mp3"], "the music started once, at home")
            self.assertEqual(s.close(), 0, "exit status")

    def test_second_switch_wins(self):
        # From skin care: home, then the map 43 frames later, while the first loading
        # screen still has 23 frames to go before it would build home.
        with session(settings=[CONSENT]) as s:
            for command in HOME_UP + TO_MAP + ["tap step#1", STEP_TO_SCENE, "tap @mainbtn_set_on.png", "wait 0.5"]:
                s.send(command)
            java0 = len(s.send("java"))
            s.send("down @mainbtn_home.png")
            s.send("up @mainbtn_home.png")
            self.assertEqual(s.scene(), 2, "the first switch")
            # The fold shows the opening gear again 0.3 s later.
            s.send("frames 19")
            s.send("tap @mainbtn_set_on.png")
            s.send("frames 20")
            s.send("down @mainbtn_map.png")
            s.send("up @mainbtn_map.png")
            frames = 19 + 2 + 20
            self.assertEqual(s.scene(), 3, "the second switch")
            self.one(s.send("find @loading.png"), "one loading screen")
            self.assertEqual(len(layer(s.send("tree"), 4)["children"]), 1, "the first went with the effect layer")
            s.send("frames %d" % (66 - frames))
            self.assertEqual(s.send("find start"), [], "home is never built")
            s.send("frames %d" % (frames - 1))
            self.assertEqual(s.send("find ditu"), [], "the map not yet, one frame before its 1.1 s")
            s.send("frames 1")
            self.one(s.send("find ditu"), "the map 1.1 s after the second switch")
            s.send("frames 6")
            self.assertEqual((s.send("find @loading.png"), s.scene()), ([], 3), "and only the map")
            self.assertEqual(methods(s.send("java")[java0:]), ["hideBanner", "hideBanner", "showBanner"],
                             "one entry's banner")
            self.assertTrue(self.one(s.send("find @mainbtn_set_on.png"), "gear")["shown"], "the bar adapted to the map")
            self.assertEqual(s.close(), 0, "exit status")

    def test_pop_ups_go_with_the_loading_screen(self):
        # The photo panel takes every touch while it is up, so the switch is the one a
        # map step starts by itself 0.7 s (42 frames) after its tap; the panel opened
        # meanwhile goes 0.3 s (18 frames) into that switch.
        run = play([CONSENT] + HOME_UP + TO_MAP + [
            "down step#1", "up step#1", "tap @mainbtn_set_on.png", "wait 0.3", "tap @mainbtn_save.png",
            ("ui0", "tree"), "frames %d" % (42 + 17 - 2 - 18 - 2),
            ("ui17", "tree"), "frames 1", ("ui18", "tree"), "wait 1", ("d", "data"),
            ("strip", "find banner_bg")])
        self.assertRan(run)
        counts = [len(layer(run[label], 3)["children"]) for label in ("ui0", "ui17", "ui18")]
        self.assertTrue(counts[0] >= 1 and counts[1] == counts[0] and counts[2] == 0,
                        "the pop-up layer is cleared 18 frames into the loading screen: %s" % counts)
        self.assertIs(run["d"]["BannerVisible"], True, "the new scene asks for the banner again")

    def test_home_again(self):
        run = play([CONSENT] + HOME_UP + TO_MAP + [
            "tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_home.png", "wait 1.2", ("scene", "scene"),
            "wait 1", ("stars", "find @xingxing.png"), ("bar", "find @mainbtn_set_on.png"), ("sound", "sound"),
            ("data", "data"), ("java", "java")])
        self.assertRan(run)
        self.assertEqual(run["scene"], {"scene": 2}, "home again")
        self.assertGreaterEqual(len(run["stars"]), 50, "the stars fall again")
        self.assertFalse(self.one(run["bar"], "gear")["shown"], "the bar is hidden")
        music = [c["file"] for c in run["sound"] if c["op"] == "playMusic"]
        self.assertEqual(music, ["sound/bg.mp3"], "the music is started by the first visit only")
        self.assertIs(run["data"]["FirstHome"], True, "the first visit is remembered for the run")
        self.assertEqual(methods(run["java"]).count("showBanner"), 3, "home, map, home: a banner each")

    def test_home_stars(self):
        run = play([CONSENT, "wait 2", "wait 3", ("stars", "find @xingxing.png")], ["--size", "1080x2340"])
        self.assertRan(run)
        stars = run["stars"]
        # Five every 0.1 s, each gone after 1.1 s: 50 to 55 alive at any frame.
        self.assertTrue(50 <= len(stars) <= 55, "a steady rain: %d stars" % len(stars))
        self.assertTrue(all(0 <= s["x"] <= 1080 + s["w"] and 0 <= s["y"] <= 2340 + s["h"] for s in stars),
                        "inside the window: %s" % stars[:3])

    def test_effects_cleared_by_switch(self):
        # The map's tap sparkles on the effect layer, at the step, at the small scale;
        # the switch 0.7 s after the touch's end takes them away.
        w, h = 1080, 2340
        scale = min(w / 768, h / 1024)
        run = play([CONSENT] + HOME_UP + TO_MAP + [
            ("step", "find step#2"), "down step#2", "up step#2", "frames 1", ("tree1", "tree"), "frames 40",
            ("tree41", "tree"), ("s41", "scene"), "frames 1", ("tree42", "tree"), ("s42", "scene")],
            ["--size", "%dx%d" % (w, h)])
        self.assertRan(run)
        step = self.one(run["step"], "step#2")
        for label in ("tree1", "tree41"):
            effects = layer(run[label], 4)["children"]
            self.assertEqual(len(effects), 1, "%s: one burst on the effect layer: %s" % (label, effects))
            self.assertTrue(at(effects[0], step["x"], step["y"], 0.01) and near(effects[0]["scaleX"], scale, 1e-5),
                            "%s: the burst at the step, small scale: %s" % (label, effects))
        self.assertEqual((run["s41"], run["s42"]), ({"scene": 3}, {"scene": 7}), "the switch 42 frames after the touch")
        effects = layer(run["tree42"], 4)["children"]
        self.assertTrue(len(effects) == 1 and effects[0]["children"] and effects[0]["children"][0]["w"] > 1000,
                        "the switch leaves the loading view alone on the effect layer: %s" % effects)

    def test_fresh_state_and_store(self):
        defaults = {"BannerSuccess": False, "ISAPPQUEST": False, "BannerClose": False, "FirstHome": False,
                    "CoinNum": 0, "MapRoleX": 0, "MapRoleY": 0, "Map": 0, "SaveFace": None, "BoyType": 1,
                    "MeiMao1": 1, "JieMao1": 1, "YanYing": 1, "YanXian": 1, "TongKong": 1, "SaiHong": 1,
                    "KouHong": 1, "TouFa": 2, "TouShi": 0, "YiFu": 1, "Shoe": 1, "TouSha": 0, "XiangLian": 0,
                    "ErHuan": 0, "ShouChi": 0, "ShangYi": 0, "XiaYi": 0, "DanGao": 1, "NaiYou": 0,
                    "DanGaoZhuangShi": 0, "Hua": 0, "BannerVisible": False, "RewardVideoStepNum": 0, "OpenLock": None,
                    "RewardVideoSuccess": False}
        run = play([("data", "data")] + ["wait 0.6", "tap agree", "wait 3"] + [("settings", "settings")])
        self.assertRan(run)
        self.assertEqual(run["data"], defaults, "a fresh install's state store, field by field")
        self.assertEqual(run["settings"], {"yinsi_agree": True}, "reading writes nothing back")

        # Stored progress is read before the first screen, and again by each switch:
        # a value changed behind the game's back during the logo shows at home.
        stored = play([CONSENT, "setting coin int -3", "setting map int 4", "setting map_role_x float 2.5",
                       "setting map_role_y float -1.25", "setting rewardVideoStepNum int 9", ("data", "data"),
                       "setting coin int 9", ("logo", "data"), "wait 2", ("scene", "scene"), ("home", "data")])
        self.assertRan(stored, "stored progress")
        got = {k: stored["data"][k] for k in ("CoinNum", "Map", "MapRoleX", "MapRoleY", "RewardVideoStepNum")}
        self.assertEqual(got, {"CoinNum": -3, "Map": 4, "MapRoleX": 2.5, "MapRoleY": -1.25, "RewardVideoStepNum": 9},
                         "stored progress read before the first screen")
        self.assertEqual(stored["logo"]["CoinNum"], -3, "no read between switches")
        self.assertEqual((stored["scene"], stored["home"]["CoinNum"]), ({"scene": 2}, 9),
                         "the switch to home re-reads the store")

    # Where each step of the map leads, and how the entry treats the bar and the ads:
    # (tap, scene, interstitial asked for, next button shown).
    ENTRIES = (("step#1", 6, True, False), ("step#2", 7, True, True), ("step#3", 8, None, True),
               ("step#4", 9, True, False), ("step#5", 5, True, False), ("step#6", 11, False, False),
               ("jiangbei", 12, False, False))

    def test_scene_entries(self):
        def entry(row):
            return play([CONSENT] + HOME_UP + TO_MAP + [("java0", "java"), "tap " + row[0], STEP_TO_SCENE,
                                                        ("scene", "scene"), ("java", "java"),
                                                        ("bar", "find @mainbtn_set_on.png"),
                                                        ("next", "find @mainbtn_next.png"),
                                                        ("map", "find @mainbtn_map.png")])

        for (target, scene, interstitial, next_shown), run in zip(self.ENTRIES,
                                                                  lh.parallel_map(entry, self.ENTRIES)):
            with self.subTest(tap=target, scene=scene):
                self.assertRan(run)
                self.assertEqual(run["scene"], {"scene": scene}, "scene")
                new = run["java"][len(run["java0"]):]
                calls = methods(new)
                self.assertTrue(calls[:1] == ["hideBanner"] and "showBanner" in calls,
                                "banner hidden, then shown: %s" % calls)
                built = new[calls.index("showBanner")]["t"]
                self.assertNear(built - new[0]["t"], 1.1, 1e-4, "the view built 1.1 s after the switch")
                if interstitial is not None:
                    asked = "showInterstitial" in calls
                    self.assertEqual(asked, interstitial, "interstitial asked for: %s" % calls)
                    if asked:
                        self.assertGreater(calls.index("showInterstitial"), calls.index("showBanner"),
                                           "the interstitial after the banner")
                self.assertTrue(self.one(run["bar"], "gear")["shown"], "the bar shows")
                self.assertEqual(self.one(run["next"], "next button")["visible"], next_shown, "next button shown")
                self.assertTrue(self.one(run["map"], "map button")["shown"], "map button shown")


# [SECTION] the publisher's service on the first home visit


class Catalogue(lh.StandIn):
    """A local stand-in of the publisher's web service: the policy text, the four
    catalogue lists (those in `failing` answer 404) and the icon pictures."""

    LISTS = {"/port/api/appList?type=1": "tuichu", "/port/api/appList?type=2": "xin",
             "/port/api/appList?type=5": "huobao", "/port/api/activityList": "chapin"}

    def __init__(self, failing=()):
        with open(os.path.join(lh.paths.assets, "common", "hei.png"), "rb") as f:
            picture = f.read()

        def answer(path):
            if path == "/port/api/protocal?p_type=1":
                return 200, json.dumps({"data": {"p_content": "<p>Rules</p><p>More&nbsp;rules</p>"}}).encode(), \
                    "application/json"
            if path in Catalogue.LISTS and Catalogue.LISTS[path] not in failing:
                name = Catalogue.LISTS[path]
                body = {"data": {"apps": [{"app_id": 1, "app_name": name + "1", "app_link": "market://" + name,
                                           "app_image": self.base + "/icon/" + name + ".png",
                                           "ac_image1": self.base + "/icon/act.png", "ac_image2": ""}]}}
                return 200, json.dumps(body).encode(), "application/json"
            if path.startswith("/icon/"):
                return 200, picture, "image/png"
            return 404, b"", "application/json"

        super().__init__(answer)


def requests_of(http_dump):
    """(path after "/port/" or "/icon/", tag) of each request."""
    return [(entry["url"].split("/port/")[-1].split("/icon/")[-1], entry["tag"]) for entry in http_dump]


LIST_REQUESTS = [("api/appList?type=1", "http_tuichu_app"), ("api/appList?type=2", "http_xin_app"),
                 ("api/appList?type=5", "http_huobao_app"), ("api/activityList", "http_chapin_app")]
POLICY_REQUEST = [("api/protocal?p_type=1", "http_yinsizhengce")]
MAP_TO_HOME = ["tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_home.png", "wait 1.2"]


class FirstHomeVisit(Frame):
    def test_first_home_requests(self):
        # (what the service does, the lists it fails): the first visit asks for the
        # policy and the four lists; a later one asks again for all four only while one
        # has not come.
        for label, failing in (("no service", None), ("all answered", ()), ("one list failing", ("chapin",))):
            with self.subTest(service=label):
                service = Catalogue(failing) if failing is not None else None
                try:
                    options = ["--service", service.base] if service else []
                    run = play([CONSENT] + HOME_UP + [("http1", "http"), ("data1", "data"), ("log1", "log")] + TO_MAP
                               + MAP_TO_HOME + [("http2", "http"), ("data2", "data"), ("log2", "log")], options)
                finally:
                    if service:
                        service.close()
                self.assertRan(run)
                first = requests_of(run["http1"])
                complete = failing == ()
                icons = [("tuichu.png", "tuichu_tuichu1"), ("xin.png", "xin_xin1"), ("huobao.png", "huobao_huobao1"),
                         ("act.png", "chapin_chapin1")] if complete else []
                self.assertEqual(first, POLICY_REQUEST + LIST_REQUESTS + icons, "the first visit's requests")
                self.assertIs(run["data1"]["ISAPPQUEST"], complete, "catalogue complete")
                texts = list(run["log1"])
                fails = [t for t in texts if t.startswith("http fail: ")]
                self.assertEqual(len(fails), 5 if service is None else len(failing or ()),
                                 "one failure line per failed request: %s" % fails)
                if service is None:
                    self.assertEqual(fails, ["http fail: no service address set"] * len(fails),
                                     "each failure says that no address is set")
                if service:
                    self.assertIn("http yinsizhengce neirong:<p>Rules</p><p>More&nbsp;rules</p>", texts,
                                  "the policy text arrives")
                again = requests_of(run["http2"])[len(first):]
                self.assertEqual(again, [] if complete else LIST_REQUESTS,
                                 "home again asks for the lists only while one is missing")


# [SECTION] button bar


BAR_PICTURES = ("home", "collect", "music_on", "music_off", "save", "common", "map", "set_on", "set_off")
# Folded and unfolded rest places in steps f from the gear's centre: (dx, dy, shown).
FOLDED = {"home": (0, 0, False), "collect": (1, 0, True), "music_on": (0, 0, False), "music_off": (0, 0, False),
          "save": (0, 0, False), "common": (0, 0, False), "map": (0, -1, True), "set_on": (0, 0, True),
          "set_off": (0, 0, False)}
UNFOLDED = {"home": (1, 0, True), "collect": (2, 0, True), "music_on": (0, -1, True), "music_off": (0, -1, False),
            "save": (0, -2, True), "common": (0, -3, True), "map": (0, -4, True), "set_on": (0, 0, False),
            "set_off": (0, 0, True)}


def bar_dumps(prefix):
    steps = [(prefix + name, "find @mainbtn_%s.png" % name) for name in BAR_PICTURES + ("next",)]
    return steps + [(prefix + "tree", "tree")]


def more_games(tree):
    # The bar's children: the gear's menu, the next button's menu, the more-games view.
    return layer(tree, 2)["children"][2]


def gear_place(w, h, banner, cut):
    """The gear's centre: 50 small-scale points in from the left and below the strip,
    which is the Java side's banner height + 15 + the cut-out."""
    scale = min(w / 768, h / 1024)
    return 50 * scale, h - (banner + 15 + cut) - 50 * scale


class ButtonBar(Frame):
    def test_bar_geometry(self):
        # (window, Java side's banner height, cut-out, scene to look at): f the step, the
        # gear and next pictures 80 wide at the small scale. Neither the map nor skin care
        # shows the next button.
        rows = (((768, 1024), 0, 0, "step#1"), ((768, 1024), 0, 0, None), ((1080, 2340), 50, 40, "step#1"),
                ((1080, 2340), 50, 40, None))
        for (w, h), banner, cut, target in rows:
            with self.subTest(window="%dx%d" % (w, h), banner=banner, cut_out=cut, scene=target or "map"):
                scale = min(w / 768, h / 1024)
                f = 90 * scale
                ox, oy = gear_place(w, h, banner, cut)
                steps = [CONSENT] + HOME_UP + TO_MAP + ((["tap " + target, STEP_TO_SCENE]) if target else [])
                steps += ["wait 0.5"] + bar_dumps("f_") + ["tap @mainbtn_set_on.png", "wait 0.5"] + bar_dumps("u_")
                # Folded again by a tap outside the buttons as soon as the closing gear shows,
                # while the buttons still swing back upright.
                steps += ["tap @mainbtn_set_off.png", "wait 0.5", "tap @mainbtn_set_on.png", "wait 0.3",
                          "tap %g %g" % (w / 2, h / 2), "wait 0.5"] + bar_dumps("r_")
                run = play(steps, ["--size", "%dx%d" % (w, h), "--banner-height", str(banner), "--safe-top", str(cut)])
                self.assertRan(run)
                on_map = target is None
                for prefix, rest, label in (("f_", FOLDED, "folded"), ("u_", UNFOLDED, "unfolded"),
                                            ("r_", FOLDED, "folded mid-unfold")):
                    for name, (dx, dy, shown) in rest.items():
                        node = self.one(run[prefix + name], "%s %s" % (label, name))
                        if on_map and name == "map":
                            shown = False
                        self.assertTrue(node["visible"] == shown and near(node["rotation"], 0)
                                        and (not shown or at(node, ox + dx * f, oy + dy * f)),
                                        "%s: %s at (%g, %g) shown %s: %s" % (label, name, dx, dy, shown, node))
                    steps_down = (6 if label == "unfolded" else 3) - (1 if on_map else 0)
                    games = more_games(run[prefix + "tree"])
                    self.assertTrue(at(games, ox, oy - (steps_down * f + 20)),
                                    "%s: more-games button %g steps down: %s" % (label, steps_down,
                                                                                 (games["x"], games["y"])))
                    nxt = self.one(run[prefix + "next"], "next button")
                    self.assertTrue(at(nxt, w - 50 * scale, oy), "next button in the top-right corner: %s" % nxt)
                    self.assertFalse(nxt["visible"], "%s: no next button here" % label)

    def test_bar_placed_before_it_shows(self):
        # On the logo and at home the bar is hidden, already in its place below the strip.
        for banner, cut in ((0, 0), (50, 0), (50, 40)):
            with self.subTest(banner=banner, cut_out=cut):
                run = play([CONSENT, ("logo", "find @mainbtn_set_on.png"), "wait 2",
                            ("home", "find @mainbtn_set_on.png"), ("next", "find @mainbtn_next.png")],
                           ["--banner-height", str(banner), "--safe-top", str(cut)])
                self.assertRan(run)
                x, y = gear_place(768, 1024, banner, cut)
                for where in ("logo", "home"):
                    gear = self.one(run[where], "the gear in the " + where)
                    self.assertFalse(gear["shown"], "the bar is hidden in the " + where)
                    self.assertEqual((gear["w"], gear["h"]), (80, 80), "the pack's 80-point gear")
                    self.assertTrue(at(gear, x, y), "centre 50 points in from the corner below the strip: %s" % gear)
                self.assertTrue(at(self.one(run["next"], "next button"), 768 - 50, y), "next in the top-right corner")

    def test_next_button_pulse(self):
        for (w, h) in ((768, 1024), (1080, 2340)):
            with self.subTest(window="%dx%d" % (w, h)):
                scale = min(w / 768, h / 1024)
                run = play([CONSENT, "frames 45", ("f45", "find @mainbtn_next.png"), "frames 45",
                            ("f90", "find @mainbtn_next.png"), "frames 90", ("f180", "find @mainbtn_next.png"),
                            "frames 90", ("f270", "find @mainbtn_next.png")], ["--size", "%dx%d" % (w, h)])
                self.assertRan(run)
                # From s to 0.8 s in 1.5 s, then to 1.2 s in 1.5 s, for ever.
                for label, factor in (("f45", 0.9), ("f90", 0.8), ("f180", 1.2), ("f270", 0.8)):
                    node = self.one(run[label], "next button")
                    self.assertTrue(near(node["scaleX"], factor * scale, 1e-4)
                                    and near(node["scaleY"], factor * scale, 1e-4),
                                    "scale %g s after frame %s: %s" % (factor, label[1:], node))

    def test_sound_switch(self):
        click = ("playEffect", "click_btn.mp3")
        run = play([CONSENT] + HOME_UP + TO_MAP + [
            "tap @mainbtn_set_on.png", "wait 0.5", ("s0", "sound"), "tap @mainbtn_music_on.png", ("s1", "sound"),
            ("on", "find @mainbtn_music_on.png"), ("off", "find @mainbtn_music_off.png"),
            "java rewardVideoClose", ("s2", "sound"),
            # Unfolded, the bar takes a tap on a step and only folds.
            "tap step#1", "wait 1", ("s3", "sound"), ("still", "scene"),
            "tap @mainbtn_set_on.png", "wait 0.5", ("s4", "sound"), "tap @mainbtn_music_off.png", ("s5", "sound"),
            ("on2", "find @mainbtn_music_on.png"), "java rewardVideoCloseComplete", ("s6", "sound"),
            "tap @mainbtn_set_off.png", ("s7", "sound"), "wait 0.5", "tap step#1", STEP_TO_SCENE, ("scene", "scene"),
            ("s8", "sound")])
        self.assertRan(run)
        expected = (("s0", "s1", [click, ("stopAllEffects", ""), ("pauseMusic", "")],
                     "off: the click, then every effect stopped and the music paused"),
                    ("s1", "s2", [], "off: a video's close resumes nothing"),
                    ("s2", "s3", [], "off: the tap that folds is silent"),
                    ("s3", "s4", [], "off: the gear's click is not played"),
                    ("s4", "s5", [("resumeMusic", "")], "on: the music resumes, the click was not played"),
                    ("s5", "s6", [("resumeMusic", "")], "on: a video's close resumes the music"),
                    ("s6", "s7", [click], "on: clicks again"))
        for before, after, ops_expected, what in expected:
            with self.subTest(what):
                self.assertEqual(new_ops(run[before], run[after]), ops_expected)
        # The sound-off button stands in at the sound-on button's place, a step below the
        # gear (the default banner of 50).
        ox, oy = gear_place(768, 1024, 50, 0)
        off = self.one(run["off"], "sound-off button")
        self.assertFalse(self.one(run["on"], "sound-on button")["visible"], "the on button hides")
        self.assertTrue(off["visible"] and at(off, ox, oy - 90), "the off button stands in: %s" % off)
        self.assertTrue(self.one(run["on2"], "sound-on button")["visible"], "the on button is back")
        self.assertEqual(run["still"], {"scene": 3}, "the folding tap does not reach the map")
        self.assertEqual(run["scene"], {"scene": 6}, "the step answers")
        self.assertIn(click, new_ops(run["s7"], run["s8"]), "the step answers with its click")
        self.assertFalse(any(o[0] == "playMusic" for o in new_ops(run["s0"], run["s8"])), "no music restarted")

    def test_next_button_celebration(self):
        # Dress-up shows the next button from the start; its press ends on the map 2.5 s
        # (150 frames) after the touch's end.
        w = 768
        run = play([CONSENT] + HOME_UP + TO_MAP + ["tap step#3", STEP_TO_SCENE, ("s0", "sound"),
                                                   "down @mainbtn_next.png", "up @mainbtn_next.png",
                                                   ("next", "find @mainbtn_next.png"), ("s1", "sound"),
                                                   ("tree0", "tree"), ("qiu1", "find @common/qiu1.png"),
                                                   ("qiu4", "find @common/qiu4.png"), "frames 30", ("tree30", "tree"),
                                                   "tap @mainbtn_set_on.png", "wait 0.5",
                                                   ("gear", "find @mainbtn_set_off.png"), "frames 87",
                                                   ("s149", "scene"), "frames 1", ("s150", "scene")])
        self.assertRan(run)
        self.assertFalse(self.one(run["next"], "next button")["visible"], "the next button hides at the press")
        got = new_ops(run["s0"], run["s1"])
        self.assertEqual(got, [("playEffect", "click_btn.mp3")] + [("playEffect", "hecai.mp3")] * 2,
                         "the click, then the panel's cheer and the bar's")

        def balloons(tree):
            # The main layer holds the scene view, then the panel.
            panel = layer(tree, 1)["children"][1:]
            return panel[0]["children"] if len(panel) == 1 else None

        start, later = balloons(run["tree0"]), balloons(run["tree30"])
        self.assertTrue(start is not None and len(start) == 8,
                        "the step panel with eight balloons on the main layer: %s" % start)
        for i, balloon in enumerate(start):
            k = i % 4 + 1
            self.assertTrue(near(balloon["x"], w / 5 * k, 1e-3) and near(balloon["y"] + balloon["h"] / 2, 0)
                            and near(balloon["scaleX"], 2),
                            "balloon %d just below the bottom at %d/5, twice the scale: %s" % (i, k, balloon))
        for label, k in (("qiu1", 1), ("qiu4", 4)):
            self.assertTrue(len(run[label]) == 2 and all(near(b["x"], w / 5 * k, 1e-3) for b in run[label]),
                            "two balloons of picture %d in column %d: %s" % (k, k, run[label]))
        self.assertTrue(later is not None and len(later) == 8, "all eight still rising after 0.5 s: %s" % later)
        self.assertTrue(all(later[i]["y"] > start[i]["y"] for i in range(4)), "balloons 0-3 rise at once: %s"
                        % [b["y"] for b in later])
        self.assertTrue(all(near(later[i]["y"], start[i]["y"]) for i in range(4, 8)), "balloons 4-7 wait 0.8 s: %s"
                        % [b["y"] for b in later])
        self.assertFalse(self.one(run["gear"], "closing gear")["visible"], "the panel takes the tap meant for the gear")
        self.assertEqual((run["s149"], run["s150"]), ({"scene": 8}, {"scene": 3}), "the map 150 frames after the press")

    def test_bar_buttons(self):
        # On the skin-care scene, unfolded: what each button must do.
        click = ("playEffect", "click_btn.mp3")
        for name in ("home", "map", "save", "common", "collect"):
            with self.subTest(button=name):
                run = play([CONSENT] + HOME_UP + TO_MAP + [
                    "tap step#1", STEP_TO_SCENE, "tap @mainbtn_set_on.png", "wait 0.5", ("java0", "java"),
                    ("s0", "sound"), ("tree0", "tree"), ("d0", "data"), "down @mainbtn_%s.png" % name,
                    "up @mainbtn_%s.png" % name, ("scene", "scene"), ("java1", "java"), ("s1", "sound"),
                    ("tree1", "tree"), ("d1", "data"), "frames 12", ("b12", "find @mainbtn_%s.png" % name),
                    "frames 12", ("b24", "find @mainbtn_%s.png" % name), "wait 2", ("later", "scene"),
                    ("gear", "find @mainbtn_set_on.png")])
                self.assertRan(run)
                java = methods(run["java1"][len(run["java0"]):])
                got = new_ops(run["s0"], run["s1"])
                ui0, ui1 = len(layer(run["tree0"], 3)["children"]), len(layer(run["tree1"], 3)["children"])
                if name in ("home", "map"):
                    scene = 2 if name == "home" else 3
                    self.assertEqual((run["scene"], run["later"]), ({"scene": scene}, {"scene": scene}),
                                     "switches through the loading screen")
                    # The click after the switch, which stops every effect.
                    self.assertEqual(got, [("stopAllEffects", ""), click], "effects stopped, then the click")
                    self.assertEqual(java[:1], ["hideBanner"], "the banner goes at the switch")
                    gear = self.one(run["gear"], "gear")
                    self.assertTrue(gear["visible"] and gear["shown"] == (name == "map"),
                                    "the bar shows on the map, is hidden at home: %s" % gear)
                    continue
                self.assertEqual((run["scene"], run["later"]), ({"scene": 6}, {"scene": 6}), "no switch")
                if name == "collect":
                    self.assertEqual(got, [click, ("playEffect", "hecai.mp3")], "the click, then the cheer")
                    bar = layer(run["tree1"], 2)["children"]
                    self.assertEqual(len(bar), len(layer(run["tree0"], 2)["children"]) + 8, "eight balloons on the bar")
                    self.assertEqual(ui1, ui0 + 1, "the album on the pop-up layer")
                    continue
                # The photo panel plays the camera's sound as it is made, before the click.
                self.assertEqual(got, [("playEffect", "xiangji.mp3"), click] if name == "save" else [click],
                                 "the click")
                if name == "save":
                    self.assertEqual(ui1, ui0 + 1, "the photo panel on the pop-up layer")
                    self.assertTrue(java == ["hideBanner"] and run["d0"]["BannerVisible"]
                                    and not run["d1"]["BannerVisible"], "the banner hidden while it is up: %s" % java)
                else:
                    self.assertEqual((java, ui1), (["showCommon"], ui0), "showCommon and nothing else")
                # The pulse: to 1.2 times in 0.2 s, back in 0.2 s.
                for label, factor in (("b12", 1.2), ("b24", 1.0)):
                    node = self.one(run[label], name)
                    self.assertNear(node["scaleX"], factor, 1e-4, "scale %g after %s frames" % (factor, label[1:]))


# [SECTION] advertisements


def flags(data):
    return tuple(data[name] for name in BANNER_FLAGS)


class Ads(Frame):
    def test_interstitial_throttle(self):
        # Skin care asks for one; make-up entered 1799 frames later may not, 1800 later
        # must. A step tap ends in its scene's entry 1 + 42 + 66 frames after the touch:
        # the touch's frame, the map's 0.7 s pop, the 1.1 s loading screen.
        for aim, expected in ((1799, 1), (1800, 2)):
            with self.subTest(frames=aim), session(settings=[CONSENT]) as s:
                for command in HOME_UP + TO_MAP + ["tap step#1"]:
                    s.send(command)
                self.assertIsNotNone(s.frames_until(lambda j: "showInterstitial" in methods(j), "java", 300),
                                     "skin care asks for an interstitial")
                frames = 0
                for command, n in (("tap @mainbtn_set_on.png", 2), ("wait 0.5", 30), ("tap @mainbtn_map.png", 2),
                                   ("wait 2", 120), ("frames %d" % (aim - 109 - 154), aim - 109 - 154)):
                    s.send(command)
                    frames += n
                shows = methods(s.send("java")).count("showBanner")
                s.send("tap step#2")
                taken = s.frames_until(lambda j: methods(j).count("showBanner") == shows + 1, "java", 300)
                java = s.send("java")
                self.assertIsNotNone(taken, "make-up is entered")
                self.assertEqual(frames + 2 + taken, aim, "make-up entered %d frames on" % aim)
                self.assertEqual(methods(java).count("showInterstitial"), expected,
                                 "%d interstitial(s) in all: %s" % (expected, methods(java)[-4:]))
                self.assertEqual(s.scene(), 7, "make-up")
                self.assertEqual(s.close(), 0, "exit status")

    def walk_banner(self, start, rows):
        """Runs `start`, then each row's steps: (label, steps, the four banner flags,
        strip shown, new showBanner calls), and checks them row by row."""
        steps = list(start)
        for label, commands, _, _, _ in rows:
            steps += commands + [(label + " data", "data"), (label + " strip", "find banner_bg"),
                                 (label + " ads", "find __ads"), (label + " java", "java")]
        run = play(steps)
        self.assertRan(run)
        shows = 0
        for label, _, expected, strip, new_shows in rows:
            with self.subTest(label):
                data = run[label + " data"]
                self.assertEqual(flags(data), expected, "banner flags %s" % (BANNER_FLAGS,))
                for marker in ("strip", "ads"):
                    self.assertEqual(self.one(run[label + " " + marker], marker)["visible"], strip,
                                     "%s shown" % marker)
                count = methods(run[label + " java"]).count("showBanner")
                self.assertEqual(count - shows, new_shows, "showBanner calls")
                shows = count

    def test_banner_through_switches(self):
        # The flags are (visible, loaded, paused, reward video ready).
        self.walk_banner([CONSENT], (
            ("loaded on the logo", ["frames 5", "java bannerSuccess"], (False, True, False, False), False, 0),
            ("home built", ["frames 91"], (True, True, False, False), True, 1),
            ("home to the map", ["wait 4.2", "tap start", "wait 1.5"], (True, True, False, False), True, 1),
            ("closed by the player", ["java bannerClose"], (False, False, True, False), False, 0),
            ("skin care within the pause", ["tap step#1", STEP_TO_SCENE], (False, False, True, False), False, 0),
            ("a late load while paused", ["java bannerSuccess"], (False, True, True, False), False, 0),
            # 7200 frames after the close, less the 122 of skin care's entry.
            ("still paused one frame before 120 s", ["frames 7077"], (False, True, True, False), False, 0),
            ("the pause over", ["frames 1"], (False, True, False, False), False, 0),
            ("the map after the pause", ["tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_map.png", "wait 1.3"],
             (True, True, False, False), True, 1),
            ("closed again", ["java bannerClose"], (False, False, True, False), False, 0),
            ("reward video ready", ["java rewardVideoSuccess"], (False, False, True, True), False, 0)))

    def test_banner_at_home(self):
        # Home wants the banner before any is loaded: the load puts the strip up and asks
        # again; the player's close pauses it for exactly 120 s.
        self.walk_banner([CONSENT], (
            ("home wants the banner", ["wait 2"], (True, False, False, False), False, 1),
            ("loaded at home", ["java bannerSuccess"], (True, True, False, False), True, 1),
            ("closed by the player", ["java bannerClose"], (False, False, True, False), False, 0),
            ("still paused one frame before 120 s", ["wait 119.98"], (False, False, True, False), False, 0),
            ("the pause over", ["frames 1"], (False, False, False, False), False, 0)))

    def test_banner_strip(self):
        # The strip is the Java side's height, the 15-point margin and the cut-out at the
        # top, as wide as the window, hidden after start-up with its marker right below
        # it; the banner is put below the cut-out alone.
        for banner, cut, height, inset in ((50, 0, 65, "0"), (90, 40, 145, "40"), (50, 40, 105, "40"),
                                           (0, 33, 48, "33")):
            with self.subTest(banner=banner, cut_out=cut):
                run = play([("strip", "find banner_bg"), ("ads", "find __ads"), ("java", "java")],
                           ["--banner-height", str(banner), "--safe-top", str(cut)])
                self.assertRan(run)
                strip, marker = self.one(run["strip"], "strip"), self.one(run["ads"], "marker")
                self.assertFalse(strip["visible"], "hidden after start-up")
                self.assertFalse(marker["visible"], "the marker is hidden too")
                self.assertNear(strip["w"], 768, 1e-3, "as wide as the window")
                self.assertNear(strip["h"], height, 1e-3, "as tall as the banner strip")
                self.assertNear(strip["y"] + strip["h"] / 2, 1024, 1e-3, "at the top")
                self.assertNear(marker["y"] - marker["h"] / 2, 1024 - height, 1e-3, "the marker right below it")
                self.assertEqual([c["args"] for c in run["java"] if c["method"] == "setBannerY"], [[inset]],
                                 "setBannerY gets the cut-out alone")

    def test_auto_ads_match_the_callbacks(self):
        # The stand-in's own ads leave the state the `java` events leave.
        home = [CONSENT, "wait 2", "wait 3"]
        auto = play(home + [("data", "data"), ("strip", "find banner_bg")], ["--ads", "auto"])
        manual = play(home + ["java bannerSuccess", "java rewardVideoSuccess", ("data", "data"),
                              ("strip", "find banner_bg")])
        self.assertRan(auto, "auto ads")
        self.assertRan(manual, "manual ads")
        self.assertEqual(flags(auto["data"]), (True, True, False, True), "the stand-in reports by itself")
        self.assertEqual(flags(auto["data"]), flags(manual["data"]), "the same state as the java commands'")
        self.assertTrue(self.one(auto["strip"], "strip")["shown"], "the strip shows with auto ads")
        self.assertTrue(self.one(manual["strip"], "strip")["shown"], "the strip shows with the java commands")


if __name__ == "__main__":
    lh.main(__doc__, ["player", "assets"], workers=6)
