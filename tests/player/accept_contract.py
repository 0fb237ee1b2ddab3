#!/usr/bin/env python3
"""Acceptance of the player's driver interface, played on the real game and its built
asset pack: options and their defaults, exit statuses with the line, the launch rule,
coordinates, frames and virtual time, every command and selector, the shape of every
dump, determinism and the bundled demo walk.
Usage: accept_contract.py PLAYER [unittest options: -v, -k PATTERN, TEST...]"""

import math
import os
import re
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import lark_harness as lh  # noqa: E402
from lark_harness import FRAME, calls, frame_of, png_header, walk  # noqa: E402

WIN_H = 1024

FIELDS = ["name", "tag", "visible", "shown", "opacity", "x", "y", "w", "h",
          "scaleX", "scaleY", "rotation", "parent"]
# The state store's fields in their declaration order, each with its kind.
DATA_FIELDS = [
    ("BannerSuccess", "bool"), ("ISAPPQUEST", "bool"), ("BannerClose", "bool"), ("FirstHome", "bool"),
    ("CoinNum", "int"), ("MapRoleX", "float"), ("MapRoleY", "float"), ("Map", "int"), ("SaveFace", "pointer"),
    ("BoyType", "int"), ("MeiMao1", "int"), ("JieMao1", "int"), ("YanYing", "int"), ("YanXian", "int"),
    ("TongKong", "int"), ("SaiHong", "int"), ("KouHong", "int"), ("TouFa", "int"), ("TouShi", "int"),
    ("YiFu", "int"), ("Shoe", "int"), ("TouSha", "int"), ("XiangLian", "int"), ("ErHuan", "int"),
    ("ShouChi", "int"), ("ShangYi", "int"), ("XiaYi", "int"), ("DanGao", "int"), ("NaiYou", "int"),
    ("DanGaoZhuangShi", "int"), ("Hua", "int"), ("BannerVisible", "bool"), ("RewardVideoStepNum", "int"),
    ("OpenLock", "pointer"), ("RewardVideoSuccess", "bool"),
]
SOUND_OPS = {"playMusic", "stopMusic", "pauseMusic", "resumeMusic", "preloadMusic", "playEffect", "playLoop",
             "stopEffect", "stopAllEffects", "preloadEffect"}
JAVA_EVENTS = ["bannerSuccess", "bannerClose", "rewardVideoSuccess", "rewardVideoClose",
               "rewardVideoCloseComplete"]

AGREED = lh.CONSENT + "\n"
# Home is up and its buttons take taps 7 s in; the map is up 3 s after the start tap.
HOME = AGREED + "wait 7\n"
MAP = HOME + "tap start\nwait 3\n"


def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


class Contract(lh.PlayerTest):
    """Runs of the game through the player, on the pack the player finds by itself."""

    def play(self, script, *args, data=None, headless=True, env=None, cwd=None, script_arg=True):
        """The player on `script` given on standard input; a fresh data folder unless
        one is named; `data=False` passes no --data at all."""
        r = lh.Player(lh.paths.player).run(script, *args, data=data, headless=headless, env=env, cwd=cwd,
                                           script_from="-" if script_arg else None)
        self.assertTrue(r.json_ok, "stdout holds one JSON document a line and nothing else, got %r" % r.out[:400])
        return r

    def assertDumps(self, r, count, what):
        self.assertEqual((r.status, len(r.docs)), (0, count), "%s: %s" % (what, r.describe()))


# ---- command line and exit statuses ------------------------------------------------------

class CommandLine(Contract):
    def test_bad_command_lines(self):
        rows = [["--bogus"], ["--size", "100"], ["--size", "0x10"], ["--size", "0x0"], ["--ads", "sometimes"],
                ["--seed", "-1"], ["--seed", "many"], ["--safe-top", "x"], ["--banner-height", "-3"],
                ["--service", "ftp://host"], ["--size", "8193x1"], ["--size", "8192x3073"],
                ["--assets", os.path.join(lh.scratch("missing"), "no-such-pack")], ["stray-word"]]
        for args in rows:
            with self.subTest(args=args):
                r = self.play("scene\n", *args)
                self.assertEqual((r.status, r.out), (2, ""), r.describe())
                self.assertNotEqual(r.err.strip(), "", "a reason on stderr")
        folder = lh.scratch("scripts")
        for args in (["--script"], ["--script", os.path.join(folder, "no-such.script")], ["--script", folder]):
            with self.subTest(args=args):
                r = self.play("", *args, script_arg=False)
                self.assertEqual((r.status, r.out), (2, ""), r.describe())

    def test_exit_statuses(self):
        # (script, status, the line named on stderr, dumps printed before the stop)
        rows = [
            ("scene\n\n# a note\nbogus 1\nscene\n", 2, 4, 1),
            ("bogus\n", 2, 1, 0),
            ("wait 1\ntap no_such_node\nscene\n", 1, 2, 0),
            ("scene\nwait\nscene\n", 1, 2, 1),          # a known command whose argument is missing
            ("scene\nframes 2 3\nscene\n", 1, 2, 1),    # a word too many
            ("scene\nwait soon\n", 1, 2, 1),
            ("scene\ntap 10\n", 1, 2, 1),
            ("scene\nkey home\n", 1, 2, 1),
            ("scene\nsetting coin int many\n", 1, 2, 1),
            ("scene\nquit\nbogus\nscene\n", 0, None, 1),  # nothing after quit is even read
            ("scene\nwait 0.5\n", 0, None, 1),
        ]
        for script, status, line, dumps in rows:
            with self.subTest(script=script):
                r = self.play(script)
                self.assertEqual(r.status, status, r.describe())
                if line is not None:
                    self.assertRegex(r.err, r"\bline %d\b" % line, "stderr names the line")
                self.assertEqual(len(r.docs), dumps, "dumps before the stop")

    def test_game_ends_the_app(self):
        # Refusing the consent ends the app through the Java side: the script stops there.
        r = self.play("wait 1\ntap disagree\nscene\nwait 1\nscene\n")
        self.assertEqual((r.status, r.docs), (0, []), "a quit by the game: no later line runs; " + r.describe())


# ---- launch rule and settings -------------------------------------------------------------

class LaunchAndSettings(Contract):
    def test_settings_before_the_launch_prepare_it(self):
        # Settings (and comments) ahead of every other command prepare what the launch reads.
        r = self.play("# a previous run's state\n" + AGREED + "\nsetting coin int 7\nsetting map_role_x float 12.5\n"
                      "java\ndata\n")
        self.assertDumps(r, 2, "settings before the launch")
        java, data = r.docs
        splash = calls(java, "showSplash")
        self.assertTrue(len(splash) == 1 and splash[0]["t"] == 0,
                        "a stored consent: the launch asks for the splash at t 0; got %s" % java[:5])
        self.assertEqual((data["CoinNum"], data["MapRoleX"]), (7, 12.5), "the launch read coin and map_role_x")

    def test_settings_after_the_launch_wait_for_the_next_read(self):
        # After the launch a setting is written at once but seen only at the game's next read.
        r = self.play("java\n" + AGREED + "setting coin int 7\nwait 1\njava\ndata\nsettings\nfind agree\n")
        self.assertDumps(r, 5, "settings after the launch")
        _, java1, data, settings, panel = r.docs
        self.assertTrue(calls(java1, "showSplash") == [] and data["CoinNum"] == 0,
                        "a consent stored after the launch does not change this run's start: %s %s"
                        % (java1[:3], data))
        self.assertTrue(settings.get("yinsi_agree") is True and settings.get("coin") == 7,
                        "both settings are in the store at once: %s" % settings)
        self.assertTrue(len(panel) == 1 and panel[0]["shown"], "the consent panel stays: %s" % panel)

        # The next read (a scene switch re-reads the progress) sees a value written mid-run.
        r = self.play(HOME + "setting map_role_x float 123.5\nsetting map_role_y float 456.25\ndata\n"
                      "tap start\nwait 3\ndata\nscene\n")
        self.assertDumps(r, 3, "a setting seen at the next read")
        before, after, scene = r.docs
        self.assertEqual((before["MapRoleX"], before["MapRoleY"]), (0, 0), "not read before the switch")
        self.assertEqual((after["MapRoleX"], after["MapRoleY"], scene), (123.5, 456.25, {"scene": 3}),
                         "read at the switch to the map")

    def test_setting_types(self):
        # bool is true or false; the three types land as themselves.
        r = self.play("setting yinsi_agree bool false\nsetting a int -3\nsetting b float 0.25\nsettings\n"
                      "find agree\n")
        self.assertDumps(r, 2, "typed settings")
        settings, panel = r.docs
        self.assertEqual(settings, {"yinsi_agree": False, "a": -3, "b": 0.25}, "settings keep their types")
        self.assertIs(type(settings["a"]), int)
        self.assertTrue(len(panel) == 1 and panel[0]["shown"], "a stored false consent shows the panel: %s" % panel)
        for line in ("setting yinsi_agree bool 1", "setting yinsi_agree bool True", "setting coin int 1.5",
                     "setting coin float x", "setting coin"):
            with self.subTest(line=line):
                r = self.play(line + "\nscene\n")
                self.assertEqual((r.status, r.docs), (1, []), "refused with status 1: " + r.describe())


# ---- coordinates, frames and time ---------------------------------------------------------

class CoordinatesAndTime(Contract):
    def test_coordinates(self):
        r = self.play("wait 1\nfind agree\n")
        self.assertDumps(r, 1, "find agree")
        x, y = self.one(r.docs[0], "agree")["x"], r.docs[0][0]["y"]
        self.assertLess(y, WIN_H / 2, "the agree button sits in the lower half, y up")
        # The same point with y counted from the top misses; with y up it presses "agree".
        r = self.play("wait 1\ntap %s %s\nsettings\ntap %s %s\nsettings\n" % (x, WIN_H - y, x, y))
        self.assertDumps(r, 2, "taps by coordinates")
        self.assertNotIn("yinsi_agree", r.docs[0], "a tap at y from the top misses agree")
        self.assertIs(r.docs[1].get("yinsi_agree"), True, "a tap at X Y with y up presses agree")

        # World points follow --size: the scene covers the window, origin at the bottom-left.
        r = self.play("wait 1\ntree\n", "--size", "600x900")
        self.assertDumps(r, 1, "tree at 600x900")
        root = r.docs[0]
        self.assertEqual((root["x"], root["y"], root["w"], root["h"]), (300, 450, 600, 900),
                         "the running scene spans 600 x 900 points")

    def test_frames_and_time(self):
        # Every onMore comes at the touch-up on the more-games button: its t is the frame of that up.
        script = HOME + (
            "tap moregame\n"                 # down at 420, up at 421, one frame after: 422
            "frames 2\n"                     # 424
            "drag moregame 20 20 4\n"        # down at 424, four moves a frame apart, up at 429, then 430
            "key back\n"                     # a frame: 431
            "key back\n"                     # 432: the exit panel is up already
            "wait 0.6\n"                     # 468: it has slid in
            "tap close\n"                    # down at 468, up at 469, then 470: it slides out
            "wait 0.01\n"                    # rounds to a frame: 471
            "wait 0.008\n"                   # rounds to none
            "down moregame 3\nup moregame 3\n"   # at once, touch 3: 471
            "down moregame 2\ncancel 2\n"        # a view hears a cancel as an up: 471
            "down moregame\nframes 5\nup moregame\n"  # 476
            "drag moregame 20 20\n"         # ten moves by default: up at 487, then 488
            "java\nlogtimes\n")
        r = self.play(script)
        self.assertDumps(r, 2, "frame walk")
        java, log = r.docs
        more = calls(java, "onMore")
        frames = [frame_of(c["t"]) for c in more]
        self.assertEqual([f for f, _ in frames], [421, 429, 471, 471, 476, 487],
                         "tap, drag, key back, wait and touch ids take their frames: onMore at %s"
                         % [c["t"] for c in more])
        self.assertTrue(all(on for _, on in frames), "onMore at frame times to the microsecond")
        launch = calls(java, "showSplash")
        self.assertTrue(launch and launch[0]["t"] == 0, "t counts from the launch: the splash at 0, got %s"
                        % launch[:1])
        times = [c["t"] for c in java]
        self.assertTrue(times == sorted(times) and max(times) <= 488 * FRAME + 1e-4,
                        "java times in order, within the run")
        self.assertTrue(log and all(isinstance(e, dict) and e["t"] <= 488 * FRAME + 1e-4 for e in log),
                        "log lines carry their virtual time: %s" % log[:3])

    def test_sixty_frames_a_second(self):
        # 60 frames are one second, whichever command runs them, and a long run keeps
        # whole frames at their time.
        r1 = self.play(HOME + "frames 5400\ntap moregame\njava\n")
        r2 = self.play(HOME + "wait 90\ntap moregame\njava\n")
        self.assertDumps(r1, 1, "frames 5400")
        self.assertDumps(r2, 1, "wait 90")
        t1 = [c["t"] for c in calls(r1.docs[0], "onMore")]
        t2 = [c["t"] for c in calls(r2.docs[0], "onMore")]
        self.assertTrue(t1 == t2 and len(t1) == 1 and frame_of(t1[0]) == (5821, True),
                        "frames 5400 and wait 90 both end at frame 5820, t to the microsecond: %s %s" % (t1, t2))

    def test_background(self):
        # Logo, then home through the loading screen: the switch is due a second or two in.
        awake = self.play(AGREED + "frames 1\nwait 5\nscene\n")
        asleep = self.play(AGREED + "frames 1\nbackground\nwait 5\nscene\nforeground\nscene\nwait 3\nscene\n")
        self.assertEqual(awake.docs, [{"scene": 2}], "awake, home is up after 5 s: " + awake.describe())
        self.assertEqual(asleep.docs, [{"scene": 1}, {"scene": 1}, {"scene": 2}],
                         "in the background the game's timers stand still until foreground: " + asleep.describe())
        # A tap and the back key sent in the background never reach the game, not even later.
        r = self.play(HOME + "background\ntap start\nkey back\nwait 1\nforeground\nwait 4\nscene\n"
                      "find tuichu_view\n")
        self.assertDumps(r, 2, "input in the background")
        self.assertEqual(r.docs, [{"scene": 2}, []], "home stays up and no exit panel opens after the foreground")


# ---- touches, keys, the Java side ----------------------------------------------------------

class TouchesKeysJava(Contract):
    def test_stray_touch_events(self):
        # Events of a touch that is not down reach no one: no button is pressed, the
        # script goes on, by selector or by point, with or without a touch id.
        r = self.play(HOME + "up moregame\nmove moregame 4\ncancel 7\nup moregame 9\nup 1 1 5\njava\n")
        self.assertDumps(r, 1, "stray touch events")
        self.assertEqual(calls(r.docs[0], "onMore"), [], "an up without a down presses nothing")

    def test_trophy_drags(self):
        # down, move and up one by one drag a won trophy on the shelf; drag ends at P2.
        shelf = (AGREED + "setting trophy1_open bool true\nsetting trophy1_x int 200\nsetting trophy1_y int 300\n"
                 "wait 7\ntap start\nwait 3\ntap jiangbei\nwait 6\n")
        r = self.play(shelf + "find jiangbei#1\ndown jiangbei#1\nmove 250 350\nmove 300 420\nfind jiangbei#1\n"
                      "up 300 420\ndrag jiangbei#1 420 600 7\nfind jiangbei#1\nsettings\n")
        self.assertDumps(r, 4, "trophy drags")
        start, held, dragged = (self.one(d, "trophy 1") for d in r.docs[:3])
        settings = r.docs[3]
        self.assertEqual((start["x"], start["y"]), (200, 300), "the won trophy at its stored place")
        self.assertEqual((held["x"], held["y"]), (300, 420), "moves of a held touch carry the trophy")
        self.assertEqual((dragged["x"], dragged["y"]), (420, 600), "drag ends where P2 is")
        self.assertEqual((settings.get("trophy1_x"), settings.get("trophy1_y")), (420, 600),
                         "the place stored on release")

    def test_key_back(self):
        r = self.play(HOME + "find tuichu_view\nkey back\nfind tuichu_view\n")
        self.assertDumps(r, 2, "key back")
        self.assertEqual(r.docs[0], [], "no exit panel before the key")
        self.assertTrue(self.one(r.docs[1], "exit panel")["shown"], "the back key opens the exit panel")

    def test_java_events(self):
        # Each entry point acts at once, without a frame.
        flags = {"bannerSuccess": ("BannerSuccess", True), "bannerClose": ("BannerClose", True),
                 "rewardVideoSuccess": ("RewardVideoSuccess", True)}
        r = self.play(HOME + "".join("data\njava %s\ndata\n" % e for e in JAVA_EVENTS))
        self.assertDumps(r, 2 * len(JAVA_EVENTS), "java events")
        for i, event in enumerate(JAVA_EVENTS):
            if event in flags:
                with self.subTest(event=event):
                    field, value = flags[event]
                    self.assertEqual((r.docs[2 * i][field] != value, r.docs[2 * i + 1][field]), (True, value),
                                     "java %s sets %s at once" % (event, field))
        for line in ("java bannersuccess", "java onBannerSuccess", "java bannerSuccess now"):
            with self.subTest(line=line):
                r = self.play(HOME + line + "\nscene\n")
                self.assertEqual((r.status, r.docs), (1, []), "status 1: " + r.describe())


# ---- selectors -----------------------------------------------------------------------------

class Selectors(Contract):
    def test_find_on_the_map(self):
        r = self.play(MAP + "scene\nfind step\nfind step#3\nfind shuzi#3\nfind @mainbtn_next.png\nfind @ads.png\n"
                      "find @no_such.png\nfind step#99\n")
        self.assertDumps(r, 8, "selectors on the map")
        scene, steps, step3, number3, next_button, ads, none, no_tag = r.docs
        self.assertEqual(scene, {"scene": 3}, "the map is up")
        # The container "step" holds the six steps, also named "step": draw order puts it first.
        self.assertEqual([(s["tag"], s["parent"]) for s in steps],
                         [(-1, steps[0]["parent"])] + [(t, "step") for t in range(1, 7)],
                         "find lists every match in draw order")
        self.assertEqual(step3, [steps[3]], "NAME#TAG")
        self.assertEqual((self.one(number3)["name"], number3[0]["tag"]), ("shuzi", 3), "shuzi#3")
        self.assertEqual((self.one(next_button)["visible"], next_button[0]["shown"]), (False, False),
                         "@PICTURE finds the image button, hidden ones too")
        self.assertEqual(self.one(ads)["name"], "__ads", "@PICTURE finds a sprite by the picture it was made of")
        self.assertEqual((none, no_tag), ([], []), "no match: an empty array")

    def test_tap_presses_the_topmost_shown_match(self):
        # The topmost shown match: "step" is the sixth step (show scene), not the container at the origin.
        for script, scene, what in (("tap step\n", 11, "tap step presses the sixth step"),
                                    ("tap shuzi#3\n", 8, "tap shuzi#3 starts dress-up")):
            with self.subTest(script=script):
                r = self.play(MAP + script + "wait 3\nscene\n")
                self.assertEqual((r.status, r.docs), (0, [{"scene": scene}]), what + ": " + r.describe())
        # Hidden matches do not count for a point.
        r = self.play(MAP + "tap @mainbtn_next.png\nscene\n")
        self.assertEqual((r.status, r.docs), (1, []), "a selector with only hidden matches cannot act: "
                         + r.describe())
        self.assertRegex(r.err, r"\bline 5\b")
        # An image button by its picture: the gear unfolds the bar, the home button shows.
        r = self.play(MAP + "find @mainbtn_home.png\ntap @mainbtn_set_on.png\nwait 1\nfind @mainbtn_home.png\n")
        self.assertDumps(r, 2, "gear by picture")
        self.assertEqual((r.docs[0][0]["shown"], r.docs[1][0]["shown"]), (False, True), "the gear unfolds the bar")

    def test_two_nodes_of_one_name(self):
        # Two "common" nodes on home: the hidden one of the title layout first, the rate button
        # drawn later; a tap presses the shown one.
        r = self.play(HOME + "find common\ntap common\njava\n")
        self.assertDumps(r, 2, "common on home")
        found, java = r.docs
        self.assertEqual([c["shown"] for c in found], [False, True], "find common: hidden then shown")
        self.assertEqual(len(calls(java, "onCommon")), 1, "the tap reaches the shown rate button: %s" % java[-2:])


# ---- dumps -----------------------------------------------------------------------------------

def node_shape_errors(node):
    errors = []
    if not (isinstance(node["name"], str) and isinstance(node["tag"], int) and not isinstance(node["tag"], bool)):
        errors.append("name/tag")
    if not (isinstance(node["visible"], bool) and isinstance(node["shown"], bool)):
        errors.append("visible/shown")
    if not (isinstance(node["opacity"], int) and 0 <= node["opacity"] <= 255):
        errors.append("opacity")
    if not all(is_number(node[k]) for k in ("x", "y", "w", "h", "scaleX", "scaleY", "rotation")):
        errors.append("numbers")
    if node["w"] < 0 or node["h"] < 0:
        errors.append("size")
    if not (node["parent"] is None or isinstance(node["parent"], str)):
        errors.append("parent")
    return errors


def failures_in(log):
    # Lines of `log`, or {t, text} entries of `logtimes`.
    return [e for e in log if (e if isinstance(e, str) else e["text"]).startswith("http fail: ")]


class Dumps(Contract):
    def test_dump_shapes(self):
        names = ["scene", "find step", "tree", "data", "settings", "java", "sound", "http", "log"]
        # A tree at home too: the map has no visible node under a hidden one.
        r = self.play(HOME + "tree\ntap start\nwait 3\n" + "\n".join(names) + "\n")
        self.assertDumps(r, 1 + len(names), "one line per dump")
        home_tree, scene, found, tree, data, settings, java, sound, http, log = r.docs

        with self.subTest("scene"):
            self.assertEqual(list(scene.keys()), ["scene"])
            self.assertIsInstance(scene["scene"], int)

        with self.subTest("find"):
            for node in found:
                self.assertEqual(list(node.keys()), FIELDS, "find: exactly the listed fields")
                self.assertEqual(node_shape_errors(node), [], "find: field types in %s" % node)

        with self.subTest("tree"):
            hidden_above = 0
            for where, root in (("home", home_tree), ("map", tree)):
                self.assertIsNone(root["parent"], "tree: the scene has no parent")
                count = 0
                for node, parent in walk(root):
                    count += 1
                    self.assertEqual(list(node.keys()), FIELDS + ["children"], "tree: find's fields plus children")
                    self.assertEqual(node_shape_errors(node), [], "tree: field types in %s" % node["name"])
                    if parent is not None:
                        self.assertEqual(node["parent"], parent["name"], "tree: parent is the parent's name")
                        self.assertEqual(node["shown"], node["visible"] and parent["shown"],
                                         "shown is the node's and all its ancestors' visibility, in the %s "
                                         "tree: %r (tag %d) under %r (shown %s)"
                                         % (where, node["name"], node["tag"], parent["name"], parent["shown"]))
                        hidden_above += node["visible"] and not parent["shown"]
                    else:
                        self.assertEqual(node["shown"], node["visible"], "shown of the scene")
                self.assertGreater(count, 20, "the %s tree holds the running scene's nodes" % where)
            self.assertGreater(hidden_above, 0, "some visible node sits under a hidden one, to test shown by")
            in_tree = [dict((k, n[k]) for k in FIELDS) for n, _ in walk(tree) if n["name"] == "step"]
            self.assertEqual(in_tree, found, "find step gives the tree's nodes in the same order")

        with self.subTest("data"):
            self.assertEqual(list(data.keys()), [name for name, _ in DATA_FIELDS],
                             "data: every field of the store by its name, in order")
            for name, kind in DATA_FIELDS:
                v = data.get(name)
                ok = {"bool": isinstance(v, bool), "int": isinstance(v, int) and not isinstance(v, bool),
                      "float": is_number(v), "pointer": v is None or v is True}[kind]
                self.assertTrue(ok, "data: %s is a %s, got %r" % (name, kind, v))

        with self.subTest("settings"):
            self.assertTrue(isinstance(settings, dict) and settings.get("yinsi_agree") is True,
                            "settings: every key with its value: %s" % settings)
            self.assertTrue(all(isinstance(v, (bool, int, float, str)) for v in settings.values()),
                            "settings values are plain: %s" % settings)

        with self.subTest("java"):
            self.assertTrue(java and all(list(c.keys()) == ["t", "method", "args", "result"]
                                         and isinstance(c["args"], list) and is_number(c["t"])
                                         and isinstance(c["method"], str) for c in java),
                            "java: {t, method, args, result}: %s" % java[:2])
            self.assertEqual([c["t"] for c in java], sorted(c["t"] for c in java), "java: in the order made")
            height = calls(java, "getBannerHeight")
            self.assertTrue(height and all(c["result"] == "50" for c in height),
                            "a call's result as the Java side gave it: %s" % height)

        with self.subTest("sound"):
            self.assertTrue(sound and all(list(s.keys()) == ["t", "op", "file", "id"] and s["op"] in SOUND_OPS
                                          and is_number(s["t"]) and isinstance(s["file"], str)
                                          and isinstance(s["id"], int) for s in sound),
                            "sound: {t, op, file, id} with the listed ops: %s" % sound[:3])
            self.assertEqual([s["t"] for s in sound], sorted(s["t"] for s in sound), "sound: in the order made")

        with self.subTest("http"):
            self.assertTrue(isinstance(http, list) and all(list(h.keys()) == ["t", "url", "tag"] for h in http),
                            "http: an array of {t, url, tag}: %s" % http)

        with self.subTest("log"):
            self.assertTrue(isinstance(log, list) and log and all(isinstance(e, str) for e in log),
                            "log: an array of the engine's lines: %s" % log[:3])
            self.assertEqual([e for e in log if e not in r.err], [], "log lines also go to stderr")


# ---- options ---------------------------------------------------------------------------------

def not_found(path):
    return 404, b"", "text/plain"


class Options(Contract):
    def test_banner_and_safe_area(self):
        for options, height, inset in (((), "50", "0"), (("--banner-height", "80", "--safe-top", "44"), "80", "44")):
            with self.subTest(options=options):
                r = self.play(HOME + "java\n", *options)
                self.assertDumps(r, 1, "java")
                heights = calls(r.docs[0], "getBannerHeight")
                self.assertTrue(heights and all(c["result"] == height for c in heights),
                                "getBannerHeight answers %s: %s" % (height, [c["result"] for c in heights]))
                self.assertEqual([c["args"] for c in calls(r.docs[0], "setBannerY")], [[inset]],
                                 "the cut-out of --safe-top is the banner's offset")

    def test_seed_and_headless_defaults(self):
        script = HOME + "tree\njava\ndata\n"
        default = self.play(script)
        one = self.play(script, "--seed", "1")
        two = self.play(script, "--seed", "2")
        # Neither --headless nor a display: headless, with its defaults.
        implicit = self.play(script, headless=False)
        self.assertEqual(default.status, 0, default.describe())
        self.assertTrue(default.out == one.out == implicit.out,
                        "headless runs default to seed 1; no display means headless")
        self.assertEqual(two.status, 0, two.describe())
        self.assertNotEqual(two.docs[0], one.docs[0], "another seed gives the home screen's stars other places")

        # manual: nobody reports a banner until a `java` line does; auto: the stand-in does.
        manual = self.play(HOME + "wait 10\ndata\n")
        auto = self.play(HOME + "wait 10\ndata\n", "--ads", "auto")
        self.assertDumps(manual, 1, "manual ads")
        self.assertDumps(auto, 1, "auto ads")
        self.assertIs(manual.docs[0]["BannerSuccess"], False, "headless ads default to manual")
        self.assertIs(auto.docs[0]["BannerSuccess"], True, "--ads auto: the stand-in reports the banner")

    def test_window_defaults(self):
        # A display is there (SDL draws off screen): without --headless the player opens a
        # window, whose ads default to auto; --headless keeps the headless defaults. The
        # window runs in real time, so its script is short.
        env = {"DISPLAY": ":99", "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"}
        script = AGREED + "wait 3.5\ndata\n"
        window = self.play(script, headless=False, env=env)
        headless = self.play(script, env=env)
        self.assertDumps(window, 1, "in a window")
        self.assertIs(window.docs[0]["BannerSuccess"], True, "in a window the stand-in reports the banner by itself")
        self.assertDumps(headless, 1, "--headless with a display")
        self.assertIs(headless.docs[0]["BannerSuccess"], False, "--headless with a display: manual ads")

    def test_data_folders(self):
        data = lh.scratch("kept")
        first = self.play(AGREED + "setting coin int 5\n", data=data)
        second = self.play("java\ndata\n", data=data)
        self.assertEqual(first.status, 0, first.describe())
        self.assertDumps(second, 2, "the next run")
        self.assertTrue(calls(second.docs[0], "showSplash") and second.docs[1]["CoinNum"] == 5,
                        "--data keeps the store for the next run: %s" % second.docs)

        # Without --data the store lives in the per-user data folder.
        env = {"XDG_DATA_HOME": lh.scratch("xdg"), "HOME": lh.scratch("home")}
        first = self.play(AGREED, data=False, env=env)
        second = self.play("java\n", data=False, env=env)
        self.assertEqual(first.status, 0, first.describe())
        self.assertDumps(second, 1, "the next run without --data")
        self.assertTrue(calls(second.docs[0], "showSplash"), "the consent of the first run was kept")
        self.assertNotEqual(os.listdir(env["XDG_DATA_HOME"]), [], "the default store is under XDG_DATA_HOME")

        # An empty asset pack: pictures and layouts are missing, the player still runs the script.
        r = self.play("wait 2\nscene\ntree\nkey back\nframes 5\n", "--assets", lh.scratch("empty-pack"))
        self.assertDumps(r, 2, "missing assets never crash the run")

    def test_service(self):
        with lh.StandIn(not_found) as service:
            data = lh.scratch("service")
            # The address as given, a trailing slash dropped; the game asks on entering home.
            r = self.play(HOME + "http\nlogtimes\nsettings\n", "--service", service.base + "/", data=data)
            self.assertDumps(r, 3, "--service")
            sent, log, settings = r.docs
            urls = [h["url"] for h in sent]
            self.assertTrue(sent and all(list(h.keys()) == ["t", "url", "tag"]
                                         and h["url"].startswith(service.base + "/port/api/")
                                         and "//port" not in h["url"] for h in sent),
                            "http: each request to the service's address, {t, url, tag}: %s" % sent)
            self.assertEqual(sorted(service.hits), sorted(u[len(service.base):] for u in urls),
                             "the service saw every request the dump lists")
            fails = failures_in(log)
            # Headless, an answer comes in the frame after its request.
            self.assertEqual([frame_of(f["t"])[0] for f in fails], [frame_of(sent[0]["t"])[0] + 1] * len(sent),
                             "every 404 is a failure a frame after the request: %s / %s" % (fails, sent[:1]))
            self.assertEqual(settings.get("service_url"), service.base, "the address is the stored setting")
            # A later run without the option uses the stored address.
            before = len(service.hits)
            r = self.play(HOME + "http\n", data=data)
            self.assertDumps(r, 1, "the next run")
            self.assertTrue(r.docs[0] and all(h["url"].startswith(service.base) for h in r.docs[0])
                            and len(service.hits) == before + len(r.docs[0]),
                            "the stored address serves the next run: %s" % r.docs[0])
        # No address at all: every request fails.
        r = self.play(HOME + "http\nlog\n")
        self.assertDumps(r, 2, "no service")
        sent, log = r.docs
        self.assertTrue(sent, "the game still asks")
        self.assertEqual(failures_in(log), ["http fail: no service address set"] * len(sent),
                         "no service: every request fails for that reason")

    def test_screenshots(self):
        cwd = lh.scratch("shots")
        absolute = os.path.join(lh.scratch("abs"), "deeper", "c.png")
        r = self.play("wait 1\nscreenshot a.png\nscreenshot sub/b.png\ntap agree\nwait 1\nscreenshot %s\n"
                      "screenshot d.jpg\n" % absolute, "--size", "300x400", cwd=cwd)
        self.assertEqual(r.status, 0, r.describe())
        files = [os.path.join(cwd, "a.png"), os.path.join(cwd, "sub", "b.png"), absolute, os.path.join(cwd, "d.jpg")]
        for path in files:
            with self.subTest(path=os.path.basename(path)):
                self.assertTrue(os.path.exists(path), "written")
                self.assertEqual(png_header(path), (300, 400, 8, 6), "an RGBA PNG of the window's size")
        with open(files[0], "rb") as a, open(files[1], "rb") as b, open(files[2], "rb") as c:
            first, again, later = a.read(), b.read(), c.read()
        self.assertEqual(first, again, "the same frame twice is the same picture")
        self.assertNotEqual(first, later, "the logo is another")

        # The largest window the player accepts still makes its screenshots (one point more
        # is refused as a bad command line).
        for size in ((8192, 3072), (3072, 8192)):
            with self.subTest(size=size):
                path = os.path.join(cwd, "largest-%dx%d.png" % size)
                r = self.play("frames 1\nscreenshot %s\n" % path, "--size", "%dx%d" % size)
                self.assertEqual(r.status, 0, r.describe())
                self.assertEqual(png_header(path) if os.path.exists(path) else None, size + (8, 6))


# ---- streams, determinism, the demo -------------------------------------------------------------

class Streams(Contract):
    def test_standard_input_line_by_line(self):
        # Each dump must answer before the next line is sent: a player that waits for the
        # end of its input never answers, and the session's guard ends it.
        with lh.Player(lh.paths.player).session() as session:
            session.send("wait 1")
            self.assertEqual(session.send("scene"), {"scene": 0}, "a dump answers its line before the next is sent")
            self.assertIsInstance(session.send("find agree"), list)
            status = session.close()
        self.assertEqual((status, session.rest), (0, ""), "nothing more after the last dump")

    def test_lines_that_do_not_read(self):
        # Input that never ends a line stops at the 1 MiB limit as a bad line 1 (status 2),
        # from a device that streams zeros and from a pipe that never stops writing.
        r = self.play("", "--script", "/dev/zero", script_arg=False)
        self.assertEqual((r.status, r.out), (2, ""), r.describe())
        self.assertRegex(r.err, r"\bline 1: the line is longer than 1 MiB")
        with subprocess.Popen(lh.Player(lh.paths.player).argv(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=lh.player_env()) as proc:

            def write_forever():
                try:
                    while True:
                        proc.stdin.write(b"x" * 65536)
                except (BrokenPipeError, ValueError, OSError):
                    pass

            writer = threading.Thread(target=write_forever, daemon=True)
            writer.start()
            # A hang guard, not a timing: a player that keeps collecting the line never stops.
            guard = threading.Timer(60, proc.kill)
            guard.start()
            try:
                out, err = proc.stdout.read(), proc.stderr.read()
                rc = proc.wait()
            finally:
                guard.cancel()
            writer.join()
        self.assertEqual((rc, out), (2, b""), "an endless line on standard input: %r" % err[-300:])
        self.assertRegex(err, rb"\bline 1: the line is longer than 1 MiB")

        # A byte-order mark before the first command is skipped; a NUL in a command is shown escaped.
        r = self.play(b"\xef\xbb\xbfscene\nsce\x00ne\nscene\n")
        self.assertEqual((r.status, r.out), (2, '{"scene":0}\n'), "a marked script runs its first line: "
                         + r.describe())
        self.assertIn('line 2: unknown command "sce\\x00ne"', r.err, "the NUL of line 2 shown escaped")

    def test_determinism(self):
        script = ("wait 0.6\ntap agree\nwait 7\ntap moregame\ntap start\nwait 3\ntree\ntap jiangbei\nwait 3\n"
                  "tree\nsound\njava\ndata\nsettings\nlog\n")
        first = self.play(script)
        second = self.play(script)
        self.assertDumps(first, 7, "the first run")
        self.assertEqual(first.out, second.out, "the same script and seed print the same")

    def test_bundled_demo(self):
        data = lh.scratch("demo")
        for attempt in (1, 2):
            with self.subTest(run=attempt):
                r = self.play("", data=data, headless=False, script_arg=False)
                folders = re.findall(r"(/\S*demo-screenshots)", r.err)
                self.assertEqual((r.status, r.out), (0, ""), r.describe())
                self.assertTrue(folders, "the screenshot folder named on stderr: " + r.describe())
                # The photo the walk saves lies below, in pictures/ and gallery/.
                shots = sorted(os.path.relpath(os.path.join(where, name), folders[0])
                               for where, _, names in os.walk(folders[0]) for name in names)
                self.assertGreaterEqual(len(shots), 5, "a screenshot of each screen: %s" % shots)
                for shot in shots:
                    self.assertEqual(png_header(os.path.join(folders[0], shot)), (768, 1024, 8, 6),
                                     "%s: a 768 x 1024 PNG" % shot)


if __name__ == "__main__":
    lh.main(__doc__, ["player"], workers=4)
