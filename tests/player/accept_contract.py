#!/usr/bin/env python3
"""Acceptance of the player's driver interface, played on the real game and its built
asset pack: options and their defaults, exit statuses with the line, the launch rule,
coordinates, frames and virtual time, every command and selector, the shape of every
dump, determinism and the bundled demo walk. Usage: accept_contract.py PLAYER"""

import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import threading

PLAYER = ""
SCRATCH = ""
FRAME = 1.0 / 60.0
WIN_H = 1024
failures = []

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

# A consent given by an earlier run: the launch goes to the logo, then home.
AGREED = "setting yinsi_agree bool true\n"
# Home is up and its buttons take taps 7 s in; the map is up 3 s after the start tap.
HOME = AGREED + "wait 7\n"
MAP = HOME + "tap start\nwait 3\n"


def check(cond, what):
    if not cond:
        failures.append(what)
    return cond


def reject_constant(name):
    raise ValueError("%s is not JSON" % name)


class Run:
    """One player process: exit status, standard output read as one JSON document a
    line, standard error."""

    def __init__(self, rc, out, err):
        self.rc, self.out, self.err = rc, out, err
        self.docs = []
        self.json_ok = out == "" or out.endswith("\n")
        for line in out.split("\n")[:-1] if out else []:
            try:
                self.docs.append(json.loads(line, parse_constant=reject_constant))
            except ValueError:
                self.json_ok = False
                self.docs.append(None)

    def describe(self):
        return "status %d, stderr %r" % (self.rc, self.err[-600:])


_runs = [0]


def fresh_dir(label):
    _runs[0] += 1
    path = os.path.join(SCRATCH, "%s-%d" % (label, _runs[0]))
    os.makedirs(path)
    return path


def base_env():
    # No display: the player's defaults are the headless ones unless a case sets them.
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


def run(script, *args, data=None, headless=True, env=None, cwd=None, script_arg=True):
    """Runs the player on `script` given on standard input; a fresh data folder unless
    one is named; `data=False` passes no --data at all."""
    argv = [PLAYER]
    if headless:
        argv.append("--headless")
    if data is None:
        data = fresh_dir("data")
    if data is not False:
        argv += ["--data", data]
    if script_arg:
        argv += ["--script", "-"]
    argv += list(args)
    proc = subprocess.run(argv, input=script, capture_output=True, text=True, env=env or base_env(), cwd=cwd,
                          timeout=120)
    result = Run(proc.returncode, proc.stdout, proc.stderr)
    check(result.json_ok, "stdout holds one JSON document a line and nothing else, got %r" % proc.stdout[:400])
    return result


def frame_of(t):
    """The frame a time falls on, and whether it is that frame's time as printed: to the
    microsecond."""
    n = round(t * 60)
    return n, t == round(n * FRAME, 6)


def calls(java_dump, method):
    return [c for c in java_dump if c["method"] == method]


def walk(node, parent=None):
    yield node, parent
    for child in node.get("children", []):
        yield from walk(child, node)


def png_header(path):
    """(width, height, bit depth, colour type) from a PNG's IHDR, or None."""
    with open(path, "rb") as f:
        head = f.read(33)
    if len(head) < 33 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    width, height, depth, colour = struct.unpack(">IIBB", head[16:26])
    return width, height, depth, colour


# ---- command line and exit statuses ------------------------------------------------------

def case_bad_command_lines():
    cases = [["--bogus"], ["--size", "100"], ["--size", "0x10"], ["--ads", "sometimes"], ["--seed", "-1"],
             ["--seed", "many"], ["--safe-top", "x"], ["--banner-height", "-3"], ["--service", "ftp://host"],
             ["--size", "8193x1"], ["--size", "8192x3073"],
             ["--assets", os.path.join(SCRATCH, "no-such-pack")], ["stray-word"]]
    for args in cases:
        r = run("scene\n", *args)
        check(r.rc == 2 and r.out == "" and r.err.strip() != "",
              "bad command line %s: status 2, nothing on stdout, a reason on stderr; got %s" % (args, r.describe()))
    for args in (["--script"], ["--script", os.path.join(SCRATCH, "no-such.script")], ["--script", SCRATCH]):
        r = run("", *args, script_arg=False)
        check(r.rc == 2 and r.out == "", "bad command line %s: status 2, got %s" % (args, r.describe()))


def case_exit_statuses():
    # (script, status, the line named on stderr, dumps printed before the stop)
    cases = [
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
    for script, status, line, dumps in cases:
        r = run(script)
        ok = check(r.rc == status, "%r: status %d, got %s" % (script, status, r.describe()))
        if ok and line is not None:
            check(re.search(r"\bline %d\b" % line, r.err) is not None,
                  "%r: stderr names line %d, got %r" % (script, line, r.err[-300:]))
        check(len(r.docs) == dumps, "%r: %d dump(s) before the stop, got %d" % (script, dumps, len(r.docs)))


def case_game_ends_the_app():
    # Refusing the consent ends the app through the Java side: the script stops there.
    r = run("wait 1\ntap disagree\nscene\nwait 1\nscene\n")
    check(r.rc == 0 and r.docs == [], "a quit by the game: status 0, no later line runs; got %s %r"
          % (r.describe(), r.docs))


# ---- launch rule and settings -------------------------------------------------------------

def case_launch_rule():
    # Settings (and comments) ahead of every other command prepare what the launch reads.
    r = run("# a previous run's state\n" + AGREED + "\nsetting coin int 7\nsetting map_role_x float 12.5\n"
            "java\ndata\n")
    if check(r.rc == 0 and len(r.docs) == 2, "settings before the launch: %s" % r.describe()):
        java, data = r.docs
        splash = calls(java, "showSplash")
        check(len(splash) == 1 and splash[0]["t"] == 0,
              "a stored consent: the launch asks for the splash at t 0; got %s" % java[:5])
        check(data["CoinNum"] == 7 and data["MapRoleX"] == 12.5, "the launch read coin and map_role_x: %s" % data)

    # After the launch a setting is written at once but seen only at the game's next read.
    r = run("java\n" + AGREED + "setting coin int 7\nwait 1\njava\ndata\nsettings\nfind agree\n")
    if check(r.rc == 0 and len(r.docs) == 5, "settings after the launch: %s" % r.describe()):
        _, java1, data, settings, panel = r.docs
        check(calls(java1, "showSplash") == [] and data["CoinNum"] == 0,
              "a consent stored after the launch does not change this run's start: %s %s" % (java1[:3], data))
        check(settings.get("yinsi_agree") is True and settings.get("coin") == 7,
              "both settings are in the store at once: %s" % settings)
        check(len(panel) == 1 and panel[0]["shown"], "the consent panel stays: %s" % panel)

    # The next read (a scene switch re-reads the progress) sees a value written mid-run.
    r = run(HOME + "setting map_role_x float 123.5\nsetting map_role_y float 456.25\ndata\n"
            "tap start\nwait 3\ndata\nscene\n")
    if check(r.rc == 0 and len(r.docs) == 3, "a setting seen at the next read: %s" % r.describe()):
        before, after, scene = r.docs
        check((before["MapRoleX"], before["MapRoleY"]) == (0, 0), "not read before the switch: %s" % before)
        check((after["MapRoleX"], after["MapRoleY"]) == (123.5, 456.25) and scene == {"scene": 3},
              "read at the switch to the map: %s %s" % (after, scene))

    # bool is true or false; the three types land as themselves.
    r = run("setting yinsi_agree bool false\nsetting a int -3\nsetting b float 0.25\nsettings\nfind agree\n")
    if check(r.rc == 0 and len(r.docs) == 2, "typed settings: %s" % r.describe()):
        settings, panel = r.docs
        check(settings == {"yinsi_agree": False, "a": -3, "b": 0.25} and type(settings["a"]) is int,
              "settings keep their types: %s" % settings)
        check(len(panel) == 1 and panel[0]["shown"], "a stored false consent shows the panel: %s" % panel)
    for line in ("setting yinsi_agree bool 1", "setting yinsi_agree bool True", "setting coin int 1.5",
                 "setting coin float x", "setting coin"):
        r = run(line + "\nscene\n")
        check(r.rc == 1 and r.docs == [], "%r is refused with status 1: %s" % (line, r.describe()))


# ---- coordinates, frames and time ---------------------------------------------------------

def case_coordinates():
    r = run("wait 1\nfind agree\n")
    if not check(r.rc == 0 and len(r.docs) == 1 and len(r.docs[0]) == 1, "find agree: %s" % r.describe()):
        return
    x, y = r.docs[0][0]["x"], r.docs[0][0]["y"]
    check(y < WIN_H / 2, "the agree button sits in the lower half, y up: y = %s" % y)
    # The same point with y counted from the top misses; with y up it presses "agree".
    r = run("wait 1\ntap %s %s\nsettings\ntap %s %s\nsettings\n" % (x, WIN_H - y, x, y))
    if check(r.rc == 0 and len(r.docs) == 2, "taps by coordinates: %s" % r.describe()):
        check("yinsi_agree" not in r.docs[0], "a tap at y from the top misses agree: %s" % r.docs[0])
        check(r.docs[1].get("yinsi_agree") is True, "a tap at X Y with y up presses agree: %s" % r.docs[1])

    # World points follow --size: the scene covers the window, origin at the bottom-left.
    r = run("wait 1\ntree\n", "--size", "600x900")
    if check(r.rc == 0 and len(r.docs) == 1, "tree at 600x900: %s" % r.describe()):
        root = r.docs[0]
        check((root["x"], root["y"], root["w"], root["h"]) == (300, 450, 600, 900),
              "the running scene spans 600 x 900 points: %s" % {k: root[k] for k in ("x", "y", "w", "h")})


def case_frames_and_time():
    # Every onMore comes at the touch-up on the more-games button: its t is the frame of that up.
    script = HOME + (
        "tap moregame\n"                 # down at 420, up at 421, one frame after: 422
        "frames 2\n"                     # 424
        "drag moregame 20 20 4\n"        # down at 424, four moves a frame apart, up at 429, then 430
        "key back\n"                     # a frame: 431
        "key back\n"                     # 432
        "wait 0.01\n"                    # rounds to a frame: 433
        "wait 0.008\n"                   # rounds to none
        "down moregame 3\nup moregame 3\n"   # at once, touch 3: 433
        "down moregame 2\ncancel 2\n"        # a view hears a cancel as an up: 433
        "down moregame\nframes 5\nup moregame\n"  # 438
        "drag moregame 20 20\n"         # ten moves by default: up at 449, then 450
        "java\nlogtimes\n")
    r = run(script)
    if not check(r.rc == 0 and len(r.docs) == 2, "frame walk: %s" % r.describe()):
        return
    java, log = r.docs
    more = calls(java, "onMore")
    frames = [frame_of(c["t"]) for c in more]
    check([f for f, _ in frames] == [421, 429, 433, 433, 438, 449] and all(on for _, on in frames),
          "tap, drag, key back, wait and touch ids take their frames: onMore at %s" % [c["t"] for c in more])
    launch = calls(java, "showSplash")
    check(launch and launch[0]["t"] == 0, "t counts from the launch: the splash at 0, got %s" % launch[:1])
    times = [c["t"] for c in java]
    check(times == sorted(times) and max(times) <= 450 * FRAME + 1e-4, "java times in order, within the run")
    check(log and all(isinstance(e, dict) and e["t"] <= 450 * FRAME + 1e-4 for e in log),
          "log lines carry their virtual time: %s" % log[:3])

    # 60 frames are one second, whichever command runs them, and a long run keeps
    # whole frames at their time.
    r1 = run(HOME + "frames 5400\ntap moregame\njava\n")
    r2 = run(HOME + "wait 90\ntap moregame\njava\n")
    if check(r1.rc == 0 and r2.rc == 0, "frames against wait: %s %s" % (r1.describe(), r2.describe())):
        t1 = [c["t"] for c in calls(r1.docs[0], "onMore")]
        t2 = [c["t"] for c in calls(r2.docs[0], "onMore")]
        check(t1 == t2 and len(t1) == 1 and frame_of(t1[0]) == (5821, True),
              "frames 5400 and wait 90 both end at frame 5820, t to the microsecond: %s %s" % (t1, t2))


def case_background():
    # Logo, then home through the loading screen: the switch is due a second or two in.
    awake = run(AGREED + "frames 1\nwait 5\nscene\n")
    asleep = run(AGREED + "frames 1\nbackground\nwait 5\nscene\nforeground\nscene\nwait 3\nscene\n")
    if check(awake.rc == 0 and asleep.rc == 0, "background runs: %s %s" % (awake.describe(), asleep.describe())):
        check(awake.docs == [{"scene": 2}], "awake, home is up after 5 s: %s" % awake.docs)
        check(asleep.docs == [{"scene": 1}, {"scene": 1}, {"scene": 2}],
              "in the background the game's timers stand still until foreground: %s" % asleep.docs)
    # A tap and the back key sent in the background never reach the game, not even later.
    r = run(HOME + "background\ntap start\nkey back\nwait 1\nforeground\nwait 4\nscene\nfind tuichu_view\n")
    if check(r.rc == 0 and len(r.docs) == 2, "input in the background: %s" % r.describe()):
        check(r.docs[0] == {"scene": 2} and r.docs[1] == [],
              "home stays up and no exit panel opens after the foreground: %s" % r.docs)


# ---- touches, keys, the Java side ----------------------------------------------------------

def case_touch_events():
    # Events of a touch that is not down reach no one: no button is pressed, the script goes on.
    r = run(HOME + "up moregame\nmove moregame 4\ncancel 7\nup moregame 9\njava\n")
    if check(r.rc == 0 and len(r.docs) == 1, "stray touch events: %s" % r.describe()):
        check(calls(r.docs[0], "onMore") == [], "an up without a down presses nothing: %s" % r.docs[0])

    # down, move and up one by one drag a won trophy on the shelf; drag ends at P2.
    shelf = (AGREED + "setting trophy1_open bool true\nsetting trophy1_x int 200\nsetting trophy1_y int 300\n"
             "wait 7\ntap start\nwait 3\ntap jiangbei\nwait 6\n")
    r = run(shelf + "find jiangbei#1\ndown jiangbei#1\nmove 250 350\nmove 300 420\nfind jiangbei#1\n"
            "up 300 420\ndrag jiangbei#1 420 600 7\nfind jiangbei#1\nsettings\n")
    if check(r.rc == 0 and len(r.docs) == 4, "trophy drags: %s" % r.describe()):
        start, held, dragged, settings = [d[0] if isinstance(d, list) and d else d for d in r.docs]
        check((start["x"], start["y"]) == (200, 300), "the won trophy at its stored place: %s" % start)
        check((held["x"], held["y"]) == (300, 420), "moves of a held touch carry the trophy: %s" % held)
        check((dragged["x"], dragged["y"]) == (420, 600), "drag ends where P2 is: %s" % dragged)
        check((settings.get("trophy1_x"), settings.get("trophy1_y")) == (420, 600),
              "the place stored on release: %s" % {k: v for k, v in settings.items() if k.startswith("trophy1")})


def case_key_and_java():
    r = run(HOME + "find tuichu_view\nkey back\nfind tuichu_view\n")
    if check(r.rc == 0 and len(r.docs) == 2, "key back: %s" % r.describe()):
        check(r.docs[0] == [] and len(r.docs[1]) == 1 and r.docs[1][0]["shown"],
              "the back key opens the exit panel: %s" % r.docs)

    # Each entry point acts at once, without a frame.
    flags = {"bannerSuccess": ("BannerSuccess", True), "bannerClose": ("BannerClose", True),
             "rewardVideoSuccess": ("RewardVideoSuccess", True)}
    script = HOME + "".join("data\njava %s\ndata\n" % e for e in JAVA_EVENTS)
    r = run(script)
    if check(r.rc == 0 and len(r.docs) == 2 * len(JAVA_EVENTS), "java events: %s" % r.describe()):
        for i, event in enumerate(JAVA_EVENTS):
            if event in flags:
                field, value = flags[event]
                check(r.docs[2 * i][field] != value and r.docs[2 * i + 1][field] == value,
                      "java %s sets %s at once: %s -> %s" % (event, field, r.docs[2 * i][field],
                                                             r.docs[2 * i + 1][field]))
    for line in ("java bannersuccess", "java onBannerSuccess", "java bannerSuccess now"):
        r = run(HOME + line + "\nscene\n")
        check(r.rc == 1 and r.docs == [], "%r: status 1: %s" % (line, r.describe()))


# ---- selectors -----------------------------------------------------------------------------

def case_selectors():
    r = run(MAP + "scene\nfind step\nfind step#3\nfind shuzi#3\nfind @mainbtn_next.png\nfind @ads.png\n"
            "find @no_such.png\nfind step#99\n")
    if not check(r.rc == 0 and len(r.docs) == 8, "selectors on the map: %s" % r.describe()):
        return
    scene, steps, step3, number3, next_button, ads, none, no_tag = r.docs
    check(scene == {"scene": 3}, "the map is up: %s" % scene)
    # The container "step" holds the six steps, also named "step": draw order puts it first.
    check([s["tag"] for s in steps] == [-1, 1, 2, 3, 4, 5, 6]
          and [s["parent"] for s in steps[1:]] == ["step"] * 6,
          "find lists every match in draw order: %s" % [(s["tag"], s["parent"]) for s in steps])
    check(len(step3) == 1 and step3[0]["tag"] == 3 and step3 == [steps[3]], "NAME#TAG: %s" % step3)
    check(len(number3) == 1 and number3[0]["name"] == "shuzi" and number3[0]["tag"] == 3, "shuzi#3: %s" % number3)
    check(len(next_button) == 1 and next_button[0]["visible"] is False and next_button[0]["shown"] is False,
          "@PICTURE finds the image button, hidden ones too: %s" % next_button)
    check(len(ads) == 1 and ads[0]["name"] == "__ads", "@PICTURE finds a sprite by the picture it was made of: %s"
          % ads)
    check(none == [] and no_tag == [], "no match: an empty array")

    # The topmost shown match: "step" is the sixth step (show scene), not the container at the origin.
    r = run(MAP + "tap step\nwait 3\nscene\n")
    check(r.rc == 0 and r.docs == [{"scene": 11}], "tap step presses the sixth step: %s %s" % (r.describe(), r.docs))
    r = run(MAP + "tap shuzi#3\nwait 3\nscene\n")
    check(r.rc == 0 and r.docs == [{"scene": 8}], "tap shuzi#3 starts dress-up: %s %s" % (r.describe(), r.docs))
    # Hidden matches do not count for a point.
    r = run(MAP + "tap @mainbtn_next.png\nscene\n")
    check(r.rc == 1 and r.docs == [] and re.search(r"\bline 5\b", r.err),
          "a selector with only hidden matches cannot act: %s" % r.describe())
    # An image button by its picture: the gear unfolds the bar, the home button shows.
    r = run(MAP + "find @mainbtn_home.png\ntap @mainbtn_set_on.png\nwait 1\nfind @mainbtn_home.png\n")
    if check(r.rc == 0 and len(r.docs) == 2, "gear by picture: %s" % r.describe()):
        check(not r.docs[0][0]["shown"] and r.docs[1][0]["shown"], "the gear unfolds the bar: %s" % r.docs)

    # Two "common" nodes on home: the hidden one of the title layout first, the rate button
    # drawn later; a tap presses the shown one.
    r = run(HOME + "find common\ntap common\njava\n")
    if check(r.rc == 0 and len(r.docs) == 2, "common on home: %s" % r.describe()):
        found, java = r.docs
        check([c["shown"] for c in found] == [False, True], "find common: hidden then shown, %s" % found)
        check(len(calls(java, "onCommon")) == 1, "the tap reaches the shown rate button: %s" % java[-2:])


# ---- dumps -----------------------------------------------------------------------------------

def is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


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


def case_dump_shapes():
    dumps = ["scene", "find step", "tree", "data", "settings", "java", "sound", "http", "log"]
    r = run(MAP + "\n".join(dumps) + "\n")
    if not check(r.rc == 0 and len(r.docs) == len(dumps),
                 "one line per dump: %d dumps, got %s" % (len(dumps), r.describe())):
        return
    scene, found, tree, data, settings, java, sound, http, log = r.docs

    check(list(scene.keys()) == ["scene"] and isinstance(scene["scene"], int), "scene: {\"scene\": N}: %s" % scene)

    for node in found:
        check(list(node.keys()) == FIELDS, "find: exactly the listed fields, got %s" % list(node.keys()))
        check(not node_shape_errors(node), "find: field types %s in %s" % (node_shape_errors(node), node))

    check(tree["parent"] is None, "tree: the scene has no parent")
    count = 0
    for node, parent in walk(tree):
        count += 1
        if not check(list(node.keys()) == FIELDS + ["children"], "tree: find's fields plus children, got %s"
                     % list(node.keys())):
            break
        errors = node_shape_errors(node)
        check(not errors, "tree: field types %s in %s" % (errors, node["name"]))
        if parent is not None:
            check(node["parent"] == parent["name"], "tree: parent is the parent's name")
            check(node["shown"] == (node["visible"] and parent["shown"]),
                  "shown is the node's and all its ancestors' visibility: %s under %s" % (node["name"], parent["name"]))
        else:
            check(node["shown"] == node["visible"], "shown of the scene")
    check(count > 20, "the tree holds the running scene's nodes: %d" % count)
    in_tree = [dict((k, n[k]) for k in FIELDS) for n, _ in walk(tree) if n["name"] == "step"]
    check(in_tree == found, "find step gives the tree's nodes in the same order")

    check(list(data.keys()) == [name for name, _ in DATA_FIELDS],
          "data: every field of the store by its name, in order; got %s" % list(data.keys()))
    for name, kind in DATA_FIELDS:
        v = data.get(name)
        ok = {"bool": isinstance(v, bool), "int": isinstance(v, int) and not isinstance(v, bool),
              "float": is_number(v), "pointer": v is None or v is True}[kind]
        check(ok, "data: %s is a %s, got %r" % (name, kind, v))

    check(isinstance(settings, dict) and settings.get("yinsi_agree") is True,
          "settings: every key with its value: %s" % settings)
    check(all(isinstance(v, (bool, int, float, str)) for v in settings.values()), "settings values are plain")

    check(java and all(list(c.keys()) == ["t", "method", "args", "result"] and isinstance(c["args"], list)
                       and is_number(c["t"]) and isinstance(c["method"], str) for c in java),
          "java: {t, method, args, result}: %s" % java[:2])
    check([c["t"] for c in java] == sorted(c["t"] for c in java), "java: in the order made")
    height = calls(java, "getBannerHeight")
    check(height and all(c["result"] == "50" for c in height), "a call's result as the Java side gave it")

    check(sound and all(list(s.keys()) == ["t", "op", "file", "id"] and s["op"] in SOUND_OPS and is_number(s["t"])
                        and isinstance(s["file"], str) and isinstance(s["id"], int) for s in sound),
          "sound: {t, op, file, id} with the listed ops: %s" % sound[:3])
    check([s["t"] for s in sound] == sorted(s["t"] for s in sound), "sound: in the order made")

    check(isinstance(http, list) and all(list(h.keys()) == ["t", "url", "tag"] for h in http),
          "http: an array of {t, url, tag}: %s" % http)

    check(isinstance(log, list) and log and all(isinstance(e, str) for e in log),
          "log: an array of the engine's lines: %s" % log[:3])
    check(all(e in r.err for e in log), "log lines also go to stderr")


# ---- options ---------------------------------------------------------------------------------

def java_of(result):
    return result.docs[-1] if result.rc == 0 and result.docs else []


def case_banner_and_safe_area():
    plain = run(HOME + "java\n")
    tall = run(HOME + "java\n", "--banner-height", "80", "--safe-top", "44")
    for result, height, inset in ((plain, "50", "0"), (tall, "80", "44")):
        java = java_of(result)
        heights = calls(java, "getBannerHeight")
        check(heights and all(c["result"] == height for c in heights),
              "getBannerHeight answers %s: %s" % (height, [c["result"] for c in heights]))
        check([c["args"] for c in calls(java, "setBannerY")] == [[inset]],
              "the cut-out of --safe-top is the banner's offset %s: %s" % (inset, calls(java, "setBannerY")))


def case_seed_and_headless_defaults():
    script = HOME + "tree\njava\ndata\n"
    default = run(script)
    one = run(script, "--seed", "1")
    two = run(script, "--seed", "2")
    # Neither --headless nor a display: headless, with its defaults.
    implicit = run(script, headless=False)
    check(default.rc == 0 and default.out == one.out == implicit.out,
          "headless runs default to seed 1; no display means headless")
    check(two.rc == 0 and two.docs[0] != one.docs[0], "another seed gives the home screen's stars other places")

    # manual: nobody reports a banner until a `java` line does; auto: the stand-in does.
    manual = run(HOME + "wait 10\ndata\n")
    auto = run(HOME + "wait 10\ndata\n", "--ads", "auto")
    check(manual.rc == 0 and manual.docs[0]["BannerSuccess"] is False, "headless ads default to manual")
    check(auto.rc == 0 and auto.docs[0]["BannerSuccess"] is True, "--ads auto: the stand-in reports the banner")


def case_window_defaults():
    # A display is there (SDL draws off screen): without --headless the player opens a
    # window, whose ads default to auto; --headless keeps the headless defaults. The
    # window runs in real time, so its script is short.
    env = base_env()
    env.update({"DISPLAY": ":99", "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"})
    script = AGREED + "wait 3.5\ndata\n"
    window = run(script, headless=False, env=env)
    headless = run(script, env=env)
    check(window.rc == 0 and window.docs and window.docs[0]["BannerSuccess"] is True,
          "in a window the stand-in reports the banner by itself: %s" % window.describe())
    check(headless.rc == 0 and headless.docs and headless.docs[0]["BannerSuccess"] is False,
          "--headless with a display: manual ads: %s" % headless.describe())


def case_data_folders():
    data = fresh_dir("kept")
    first = run(AGREED + "setting coin int 5\n", data=data)
    second = run("java\ndata\n", data=data)
    check(first.rc == 0 and second.rc == 0 and calls(second.docs[0], "showSplash")
          and second.docs[1]["CoinNum"] == 5, "--data keeps the store for the next run: %s" % second.describe())

    # Without --data the store lives in the per-user data folder.
    env = base_env()
    env["XDG_DATA_HOME"] = fresh_dir("xdg")
    env["HOME"] = fresh_dir("home")
    first = run(AGREED, data=False, env=env)
    second = run("java\n", data=False, env=env)
    check(first.rc == 0 and second.rc == 0 and calls(second.docs[0], "showSplash")
          and os.listdir(env["XDG_DATA_HOME"]), "the default store is under XDG_DATA_HOME: %s" % second.describe())

    # An empty asset pack: pictures and layouts are missing, the player still runs the script.
    empty = fresh_dir("empty-pack")
    r = run("wait 2\nscene\ntree\nkey back\nframes 5\n", "--assets", empty)
    check(r.rc == 0 and len(r.docs) == 2, "missing assets never crash the run: %s" % r.describe())


class Service:
    """A stand-in of the publisher's web service on the loopback interface: every path
    answers 404, and each request is counted."""

    def __init__(self):
        import http.server

        hits = self.hits = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                hits.append(self.path)
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def failures_in(log):
    # Lines of `log`, or {t, text} entries of `logtimes`.
    return [e for e in log if (e if isinstance(e, str) else e["text"]).startswith("http fail: ")]


def case_service():
    service = Service()
    try:
        data = fresh_dir("service")
        # The address as given, a trailing slash dropped; the game asks on entering home.
        r = run(HOME + "http\nlogtimes\nsettings\n", "--service", service.base + "/", data=data)
        if check(r.rc == 0 and len(r.docs) == 3, "--service: %s" % r.describe()):
            sent, log, settings = r.docs
            urls = [h["url"] for h in sent]
            check(sent and all(list(h.keys()) == ["t", "url", "tag"] and h["url"].startswith(service.base + "/port/api/")
                               and "//port" not in h["url"] for h in sent),
                  "http: each request to the service's address, {t, url, tag}: %s" % sent)
            check(sorted(service.hits) == sorted(u[len(service.base):] for u in urls),
                  "the service saw every request the dump lists: %s vs %s" % (service.hits, urls))
            fails = failures_in(log)
            # Headless, an answer comes in the frame after its request.
            check(len(fails) == len(sent) and all(frame_of(f["t"])[0] == frame_of(sent[0]["t"])[0] + 1 for f in fails),
                  "every 404 is a failure a frame after the request: %s / %s" % (fails, sent[:1]))
            check(settings.get("service_url") == service.base, "the address is the stored setting: %s" % settings)
        # A later run without the option uses the stored address.
        before = len(service.hits)
        r = run(HOME + "http\n", data=data)
        check(r.rc == 0 and r.docs[0] and all(h["url"].startswith(service.base) for h in r.docs[0])
              and len(service.hits) == before + len(r.docs[0]), "the stored address serves the next run")
    finally:
        service.close()
    # No address at all: every request fails.
    r = run(HOME + "http\nlog\n")
    if check(r.rc == 0 and len(r.docs) == 2, "no service: %s" % r.describe()):
        sent, log = r.docs
        check(sent and failures_in(log) == ["http fail: no service address set"] * len(sent),
              "no service: every request fails for that reason: %s" % log)


def case_screenshots():
    cwd = fresh_dir("shots")
    absolute = os.path.join(fresh_dir("abs"), "deeper", "c.png")
    r = run("wait 1\nscreenshot a.png\nscreenshot sub/b.png\ntap agree\nwait 1\nscreenshot %s\n"
            "screenshot d.jpg\n" % absolute, "--size", "300x400", cwd=cwd)
    if not check(r.rc == 0, "screenshots: %s" % r.describe()):
        return
    files = [os.path.join(cwd, "a.png"), os.path.join(cwd, "sub", "b.png"), absolute, os.path.join(cwd, "d.jpg")]
    for path in files:
        check(os.path.exists(path) and png_header(path) == (300, 400, 8, 6),
              "%s: an RGBA PNG of the window's size, got %s" % (path, os.path.exists(path) and png_header(path)))
    if all(os.path.exists(p) for p in files):
        with open(files[0], "rb") as a, open(files[1], "rb") as b, open(files[2], "rb") as c:
            first, again, later = a.read(), b.read(), c.read()
        check(first == again and first != later, "the same frame twice is the same picture; the logo is another")

    # The largest window the player accepts still makes its screenshots (one point more
    # is refused as a bad command line).
    for size in ((8192, 3072), (3072, 8192)):
        path = os.path.join(cwd, "largest-%dx%d.png" % size)
        r = run("frames 1\nscreenshot %s\n" % path, "--size", "%dx%d" % size)
        check(r.rc == 0 and os.path.exists(path) and png_header(path) == size + (8, 6),
              "a screenshot at the largest size %s: %s" % (size, r.describe()))


# ---- streams, determinism, the demo -------------------------------------------------------------

def case_standard_input_line_by_line():
    proc = subprocess.Popen([PLAYER, "--headless", "--data", fresh_dir("stdin"), "--script", "-"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                            env=base_env())
    # A hang guard, not a timing: a player that waits for the end of input never answers.
    guard = threading.Timer(60, proc.kill)
    guard.start()
    try:
        answers = []
        for line in ("wait 1\nscene\n", "find agree\n"):
            proc.stdin.write(line)
            proc.stdin.flush()
            answers.append(proc.stdout.readline())
        proc.stdin.close()
        rest = proc.stdout.read()
        rc = proc.wait()
    finally:
        guard.cancel()
    check(answers[0].strip() == '{"scene":0}' or json.loads(answers[0] or "null") == {"scene": 0},
          "a dump answers its line before the next is sent: %r" % answers)
    check(answers[1].startswith("[") and rest == "" and rc == 0, "standard input: %r %r %d" % (answers, rest, rc))


def case_lines_that_do_not_read():
    # Input that never ends a line stops at the 1 MiB limit as a bad line 1 (status 2),
    # from a device that streams zeros and from a pipe that never stops writing.
    r = run("", "--script", "/dev/zero", script_arg=False)
    check(r.rc == 2 and r.out == "" and re.search(r"\bline 1: the line is longer than 1 MiB", r.err),
          "--script /dev/zero: status 2 with line 1, got %s" % r.describe())
    proc = subprocess.Popen([PLAYER, "--headless", "--data", fresh_dir("endless"), "--script", "-"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=base_env())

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
    check(rc == 2 and out == b"" and re.search(rb"\bline 1: the line is longer than 1 MiB", err),
          "an endless line on standard input: status 2 with line 1, got %d %r" % (rc, err[-300:]))

    # A byte-order mark before the first command is skipped; a NUL in a command is shown escaped.
    proc = subprocess.run([PLAYER, "--headless", "--data", fresh_dir("bytes"), "--script", "-"],
                          input=b"\xef\xbb\xbfscene\nsce\x00ne\nscene\n", capture_output=True, env=base_env(),
                          timeout=120)
    check(proc.returncode == 2 and proc.stdout == b'{"scene":0}\n'
          and b'line 2: unknown command "sce\\x00ne"' in proc.stderr,
          "a marked script runs its first line and names the NUL of line 2: %d %r %r"
          % (proc.returncode, proc.stdout, proc.stderr[-300:]))


def case_determinism():
    script = ("wait 0.6\ntap agree\nwait 7\ntap moregame\ntap start\nwait 3\ntree\ntap jiangbei\nwait 3\n"
              "tree\nsound\njava\ndata\nsettings\nlog\n")
    first = run(script)
    second = run(script)
    check(first.rc == 0 and len(first.docs) == 7 and first.out == second.out,
          "the same script and seed print the same: %s" % first.describe())


def case_bundled_demo():
    data = fresh_dir("demo")
    for attempt in (1, 2):
        r = run("", data=data, headless=False, script_arg=False)
        folders = re.findall(r"(/\S*demo-screenshots)", r.err)
        ok = check(r.rc == 0 and r.out == "" and folders, "demo walk, run %d: %s" % (attempt, r.describe()))
        if not ok:
            return
        shots = sorted(os.listdir(folders[0]))
        check(len(shots) >= 5 and all(png_header(os.path.join(folders[0], s)) == (768, 1024, 8, 6) for s in shots),
              "demo walk, run %d: a 768 x 1024 PNG of each screen: %s" % (attempt, shots))


def main():
    global PLAYER, SCRATCH
    PLAYER = os.path.abspath(sys.argv[1])
    cases = [case_bad_command_lines, case_exit_statuses, case_game_ends_the_app, case_launch_rule,
             case_coordinates, case_frames_and_time, case_background, case_touch_events, case_key_and_java,
             case_selectors, case_dump_shapes, case_banner_and_safe_area, case_seed_and_headless_defaults,
             case_window_defaults, case_data_folders, case_service, case_screenshots, case_standard_input_line_by_line,
             case_lines_that_do_not_read, case_determinism,
             case_bundled_demo]
    only = sys.argv[2:]
    with tempfile.TemporaryDirectory(prefix="lark-accept-") as scratch:
        SCRATCH = scratch
        for case in cases:
            if only and case.__name__ not in only:
                continue
            before = len(failures)
            try:
                case()
            except Exception as error:  # a crash in a case is a failure of that case
                failures.append("%s raised %r" % (case.__name__, error))
            print("%s %s" % ("ok  " if len(failures) == before else "FAIL", case.__name__))
            for failure in failures[before:]:
                print("  failed: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
