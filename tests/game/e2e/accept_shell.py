#!/usr/bin/env python3
"""Acceptance checks of the game's shell through the headless player on the built
asset pack: the home entrance on its frames and its buttons, the map's steps, clouds
and cabinet, the next button and balloon panel of the play steps, the trophy shelf and
notice, the card album, the rating prompt and the customer-service panel.
Usage: accept_shell.py PLAYER ASSETS [CASE...] (only the named cases)"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

PLAYER = ""
ASSETS = ""
failures = []

CONSENT = "setting yinsi_agree bool true"
# Frames since launch: the logo leads to home 0.5 s in, and the home view is built
# 1.1 s after that switch; its start button pulses from 4 s after that.
HOME_BUILT = 96
# After the start press (a tap: down, a frame, up, a frame) the map switch comes 0.2 s
# after the up and the map is built 1.1 s later; the loading picture goes 0.1 s after.
TO_MAP = ["frames 400", "tap start", "frames 90"]
# The trophy shelf from the map, and the map again from any scene with the button bar.
MAP_TO_SHELF = ["tap jiangbei", "frames 110"]
BAR_TO_MAP = ["tap @mainbtn_set_on.png", "frames 30", "tap @mainbtn_map.png", "frames 80"]

# Step tag on the map: the scene it starts and whether the button bar shows the next
# button on arrival (from the start in make-up and dress-up only).
STEPS = {1: (6, False), 2: (7, True), 3: (8, True), 4: (9, False), 5: (5, False), 6: (11, False)}


class Script:
    """Driver lines with labelled dumps; `run` answers the dumps by label."""

    def __init__(self, *lines):
        self.lines = list(lines)
        self.labels = []

    def add(self, *lines):
        self.lines += lines
        return self

    def dump(self, label, command):
        self.lines.append(command)
        self.labels.append(label)
        return self

    def run(self, data=None, extra=()):
        with tempfile.TemporaryDirectory(prefix="lark-shell-accept-") as fresh:
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            proc = subprocess.run([PLAYER, "--headless", "--assets", ASSETS, "--data", data or fresh,
                                   "--script", "-"] + list(extra), input="\n".join(self.lines) + "\n",
                                  capture_output=True, text=True, env=env, timeout=120)
        dumps = [json.loads(line) for line in proc.stdout.splitlines()]
        return Result(dict(zip(self.labels, dumps)), proc.returncode, proc.stderr)


class Result:
    def __init__(self, dumps, status, err):
        self.dumps, self.status, self.err = dumps, status, err

    def __getitem__(self, label):
        return self.dumps[label]

    def ran(self, what):
        check(self.status == 0, what + ": exit status %d" % self.status, self.err[-500:])
        return self.status == 0


def check(condition, what, detail=""):
    if not condition:
        failures.append(what + (": " + str(detail)[:600] if detail != "" else ""))


def near(a, b, tolerance=0.01):
    return abs(a - b) <= tolerance


def one(found, what):
    """The single node of a `find` answer."""
    check(len(found) == 1, what + ": exactly one node", found)
    return found[0] if found else {"x": float("nan"), "y": float("nan"), "w": 0, "h": 0, "scaleX": float("nan"),
                                   "scaleY": float("nan"), "visible": False, "shown": False, "rotation": 0,
                                   "opacity": 0}


def shown(found):
    return [node for node in found if node["shown"]]


def effects(sound, name=None, since=-1.0):
    return [s for s in sound if s["op"] == "playEffect" and (name is None or s["file"] == name) and s["t"] > since]


def calls(java, method):
    return [c for c in java if c["method"] == method]


def truncated(stored, value):
    """Whether a stored whole number is `value` cut toward zero (within float noise)."""
    return stored is not None and any(stored == int(value + d) for d in (-1e-3, 0, 1e-3))


def walk(tree):
    yield tree
    for child in tree.get("children", []):
        yield from walk(child)


def named(tree, name):
    return [node for node in walk(tree) if node["name"] == name]


def edges(node):
    return (node["x"] - node["w"] / 2, node["y"] - node["h"] / 2, node["x"] + node["w"] / 2, node["y"] + node["h"] / 2)


def window(size):
    w, h = size.split("x")
    return float(w), float(h)


def small_scale(size, design_w=768.0, design_h=1024.0):
    w, h = window(size)
    return min(w / design_w, h / design_h)


def read_layout(name):
    """The root node of a layout file of the asset pack (JSON with // comments)."""
    # Found as the game finds it: the pack's root, then its search paths.
    path = next((p for p in (os.path.join(ASSETS, d, name) for d in ("", "common", "sound", "particle"))
                 if os.path.exists(p)), os.path.join(ASSETS, name))
    with open(path, encoding="utf-8") as f:
        text = "\n".join(line.split("//")[0] if not line.lstrip().startswith('"') else line
                         for line in f.read().splitlines())
    return json.loads(text)["root"]


def layout_child(root, name):
    for child in root.get("children", []):
        if child.get("name") == name:
            return child
    raise KeyError(name)


def read_png(path):
    """Width, height and rows of RGB(A) tuples (top row first) of an 8-bit PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), (depth, colour)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def shot(lines, size):
    """The screenshot of the window after `lines`, as rows of pixels."""
    with tempfile.TemporaryDirectory(prefix="lark-shell-shot-") as folder:
        path = os.path.join(folder, "shot.png")
        r = Script(*lines, "screenshot " + path).run(extra=["--size", size])
        return read_png(path)[2] if r.ran("screenshot on " + size) else None


# [SECTION] home

def home_entrance():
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
    r = s.run()
    if not r.ran("home entrance"):
        return
    check(r["before"] == [] and len(r["built"]) == 1, "home entrance: the home view is built 1.6 s after launch",
          (r["before"], r["built"]))

    def at(name, frame):
        return one(r[(name, frame)], "home entrance: %s at frame %d" % (name, frame))

    # Cake stand: nothing until 1 s, then linear growth to full size at 1.5 s.
    check(at("taizi", 155)["scaleX"] == 0, "home: the cake stand waits 1 s at scale 0", at("taizi", 155))
    check(near(at("taizi", 171)["scaleX"], 0.5, 0.02), "home: the cake stand half grown at 1.25 s", at("taizi", 171))
    check(at("taizi", 186)["scaleX"] == 1 and at("taizi", 300)["scaleX"] == 1, "home: the cake stand full at 1.5 s",
          at("taizi", 186))

    # The couple: from off the sides, waiting 0.3 s, home after 3 s more (elastic).
    girl_home, boy_home = at("girl", 300), at("boy", 300)
    check(near(at("girl", 114)["x"], -girl_home["x"]) and near(at("girl", 114)["y"], girl_home["y"]),
          "home: the bride starts at minus her layout x", (at("girl", 114), girl_home))
    check(near(at("boy", 114)["x"], boy_home["x"] + 500), "home: the groom starts 500 points right of his place",
          (at("boy", 114), boy_home))
    check(at("girl", 115)["x"] > at("girl", 114)["x"] and at("boy", 115)["x"] < at("boy", 114)["x"],
          "home: the couple slides in after 0.3 s", (at("girl", 115), at("boy", 115)))
    check(near(at("girl", 294)["x"], girl_home["x"]) and near(at("boy", 294)["x"], boy_home["x"]),
          "home: the couple is home at 3.3 s", (at("girl", 294), at("boy", 294)))
    check(at("girl", 171)["x"] > girl_home["x"] or at("girl", 185)["x"] > girl_home["x"]
          or at("girl", 186)["x"] > girl_home["x"], "home: the bride's elastic slide overshoots her place",
          [at("girl", f)["x"] for f in (171, 185, 186)])

    # Title: shown 1000 points up at 1.5 s, dropping from 2.5 s, landed at 3.0 s, then
    # three squashes to 0.8, and a hop of 20 points every second from 3.5 s.
    rest = at("title", 300)
    check(not at("title", 185)["visible"], "home: the title is hidden until 1.5 s", at("title", 185))
    check(at("title", 186)["visible"] and near(at("title", 186)["y"], rest["y"] + 1000),
          "home: the title shows 1000 points up at 1.5 s", (at("title", 186), rest))
    check(near(at("title", 246)["y"], rest["y"] + 1000) and at("title", 247)["y"] < rest["y"] + 1000,
          "home: the title drops from 2.5 s", (at("title", 246), at("title", 247)))
    check(near(at("title", 276)["y"], rest["y"]), "home: the title has landed at 3.0 s", at("title", 276))
    squashes = [(round(at("title", f)["scaleX"], 4), round(at("title", f)["scaleY"], 4)) for f in (282, 288, 294)]
    check(squashes == [(1.1, 0.8), (0.9, 1.1), (0.8, 0.8)], "home: the title squashes in three 0.1 s steps to 0.8",
          squashes)
    check(near(at("title", 306)["y"], rest["y"]) and near(at("title", 336)["y"], rest["y"] + 20, 0.05)
          and near(at("title", 366)["y"], rest["y"], 0.05) and near(at("title", 396)["y"], rest["y"] + 20, 0.05),
          "home: the title hops 20 points once a second from 3.5 s",
          [at("title", f)["y"] for f in (306, 336, 366, 396)])

    # Start: scale 0 until 4 s, then pulsing to 1.1 x its layout scale and back.
    start_rest = at("start", 396)["scaleX"]
    check(all(at("start", f)["scaleX"] == 0 and at("start", f)["w"] == 0 for f in samples if f <= 336),
          "home: the start button stays at scale 0 for 4 s", [at("start", f)["scaleX"] for f in samples])
    check(0 < at("start", 337)["scaleX"] < start_rest, "home: the start button grows from 4 s", at("start", 337))
    check(near(at("start", 366)["scaleX"], 1.1 * start_rest, 1e-4), "home: the pulse peaks at 1.1 x after 0.5 s",
          (at("start", 366), start_rest))
    check(start_rest > 0, "home: the start button's rest scale", start_rest)
    # The home layout's own "common", not the rate button's picture of the same name.
    commons = [n for f in samples for n in r[("common", f)] if n["parent"] == "kaichang"]
    check(len(commons) == len(samples) and not any(n["visible"] for n in commons),
          "home: the layout's \"common\" stays hidden", commons[:2])


def home_start_taps():
    # A tap right on the start button's centre while it is still at scale 0 (the last
    # frame before the pulse), earlier taps, and a later press that does start.
    probe = Script(CONSENT).add("frames %d" % HOME_BUILT).dump("start", "find start").run()
    if not probe.ran("home start taps: probe"):
        return
    centre = one(probe["start"], "home start taps: the start button")
    point = "%g %g" % (centre["x"], centre["y"])
    s = Script(CONSENT, "frames 100", "tap " + point, "frames 100", "tap " + point,
               "frames %d" % (HOME_BUILT + 240 - 204), "tap " + point, "frames 30")
    s.dump("scene", "scene").dump("sound", "sound").dump("java", "java")
    r = s.run()
    if r.ran("home early taps"):
        check(r["scene"] == {"scene": 2}, "home: taps while the start button is at scale 0 do nothing", r["scene"])
        check(effects(r["sound"], "click_btn.mp3") == [], "home: no click before the start button shows",
              effects(r["sound"]))
        # Two switches so far: the logo at launch, home 0.5 s later.
        check(len(calls(r["java"], "hideBanner")) == 2, "home: no switch is begun by early taps",
              calls(r["java"], "hideBanner"))

    # The first frame of the pulse: the press takes; a second press during the 0.2 s
    # squeeze, a more-games tap and a press under the loading screen are all refused.
    first_up = HOME_BUILT + 241 + 1
    s = Script(CONSENT, "frames %d" % (HOME_BUILT + 241), "tap " + point).dump("up_sound", "sound")
    s.add("frames 1", "tap start", "tap moregame", "frames 5").dump("at11", "scene")
    s.add("frames 1").dump("at12", "scene").add("frames 10", "tap " + point, "frames 90")
    s.dump("end", "scene").dump("sound", "sound").dump("java", "java").dump("maps", "find ditu")
    r = s.run()
    if not r.ran("home start press"):
        return
    clicks = effects(r["sound"], "click_btn.mp3")
    check(len(effects(r["up_sound"], "click_btn.mp3")) == 1, "home: the press clicks at once", r["up_sound"])
    check(len(clicks) == 1, "home: one click for four presses", clicks)
    check(r["at11"] == {"scene": 2} and r["at12"] == {"scene": 3}, "home: the map switch 0.2 s after the press",
          (r["at11"], r["at12"]))
    check(r["end"] == {"scene": 3} and len(r["maps"]) == 1, "home: one map", (r["end"], len(r["maps"])))
    check(calls(r["java"], "onMore") == [], "home: after start, more-games is refused too", calls(r["java"], "onMore"))
    # Engine time inside frame n reads (n - 1) / 60: the switch runs in the 12th frame after the up.
    hides = [c for c in calls(r["java"], "hideBanner") if c["t"] > 1]
    check(len(hides) == 1 and near(hides[0]["t"], (first_up + 11) / 60, 0.002),
          "home: the scene changes exactly once", hides)
    check(not clicks or near(clicks[0]["t"], first_up / 60, 0.002), "home: pressed on the pulse's first frame",
          clicks)


def home_again():
    # Home by the button bar: a new entrance, timed from the new view.
    s = Script(CONSENT, *TO_MAP, "tap @mainbtn_set_on.png", "frames 30", "tap @mainbtn_home.png", "frames 64")
    s.dump("before", "find taizi").add("frames 1").dump("built", "find taizi").add("frames 240")
    s.dump("start", "find start").add("frames 1").dump("pulse", "find start")
    s.add("tap start", "frames 11").dump("at12", "scene")
    r = s.run()
    if r.ran("home again"):
        check(r["before"] == [] and len(r["built"]) == 1, "home again: built 1.1 s after the home button",
              (r["before"], r["built"]))
        check(one(r["start"], "home again: start")["scaleX"] == 0 and one(r["pulse"], "home again: start")["scaleX"] > 0,
              "home again: the start button pulses 4 s after the new view", (r["start"], r["pulse"]))
        check(r["at12"] == {"scene": 3}, "home again: start leads to the map again", r["at12"])


def home_publisher_buttons():
    rate = layout_child(read_layout("rateus/rateus.csb"), "common")
    kefu = layout_child(read_layout("kefu/kefu_shu_btn.csb"), "kefu")
    for size, banner, safe_top in (("768x1024", 50, 0), ("768x1024", 0, 0), ("1080x2340", 80, 44)):
        what = "home buttons on %s, banner %d, cut-out %d" % (size, banner, safe_top)
        s = Script(CONSENT, "frames 100").dump("rate", "find @rateus/pingjia_zhongwen.png").dump("kefu", "find kefu")
        s.dump("strip", "find @zhuyi.png")
        r = s.run(extra=["--size", size, "--banner-height", str(banner), "--safe-top", str(safe_top)])
        if not r.ran(what):
            continue
        w, h = window(size)
        scale = min(w / 680, h / 1024)
        button, support = one(shown(r["rate"]), what + ": rate button"), one(shown(r["kefu"]), what + ": kefu")
        # Rate: bottom-left layout, 42 points up and 8 right; customer service: top-left
        # layout, lower by the banner strip (the Java side's height, 15 and the cut-out).
        check(near(button["x"], rate["position"][0] * scale + 8) and near(button["y"], rate["position"][1] * scale + 42),
              what + ": the rate button 8 right and 42 up of its layout place", button)
        strip = banner + 15 + safe_top
        check(near(support["x"], kefu["position"][0] * scale)
              and near(support["y"], h - 1024 * scale + kefu["position"][1] * scale - strip),
              what + ": the customer-service button lower by the banner strip", (support, strip))
        notice = one(r["strip"], what + ": notice strip")
        check(near(notice["x"], w / 2) and near(edges(notice)[1], 0) and near(notice["scaleX"], 0.35 * small_scale(size),
                                                                              1e-5),
              what + ": the notice strip stands centred on the bottom edge at 0.35 x the small scale", notice)

    s = Script(CONSENT, "frames 100", "tap @rateus/pingjia_zhongwen.png", "tap moregame", "tap moregame")
    s.dump("java1", "java")
    # A touch that starts on the button opens the panel wherever it ends.
    s.add("down kefu", "frames 1", "move 384 500", "frames 1", "up 384 500", "frames 1").dump("panel0", "find kefu_shu")
    s.add("frames 29").dump("panel", "find kefu_shu")
    s.add("tap 384 500", "frames 320", "tap moregame", "tap start", "tap @rateus/pingjia_zhongwen.png", "frames 5")
    s.dump("still", "find kefu_shu").dump("scene", "scene").dump("java2", "java")
    # Back-in easing first swells the panel a little; 23 frames in it is well below full size.
    s.add("tap close", "frames 2", "tap close", "frames 18").dump("closing", "find kefu_shu")
    s.add("frames 30").dump("closed", "find kefu_shu")
    s.add("tap moregame", "frames 1").dump("java3", "java")
    r = s.run()
    if not r.ran("home buttons"):
        return
    check(len(calls(r["java1"], "onCommon")) == 1, "home: the rate button asks for the rating page", r["java1"])
    check(len(calls(r["java1"], "onMore")) == 2, "home: each more-games tap calls onMore, also during the entrance",
          calls(r["java1"], "onMore"))
    panel0, panel = one(r["panel0"], "home: kefu panel"), one(r["panel"], "home: kefu panel at 0.5 s")
    check(0 < panel0["scaleX"] < panel["scaleX"] and near(panel["scaleX"], 1.0, 1e-4),
          "home: the customer-service panel pops in over 0.5 s", (panel0, panel))
    check(len(r["still"]) == 1 and r["scene"] == {"scene": 2}, "home: the open panel takes every touch",
          (r["still"], r["scene"]))
    check(len(calls(r["java2"], "onMore")) == 2 and len(calls(r["java2"], "onCommon")) == 1,
          "home: buttons under the open panel do nothing", r["java2"])
    check(len(r["closing"]) == 1 and 0 < r["closing"][0]["scaleX"] < 1, "home: close shrinks the panel",
          r["closing"])
    check(r["closed"] == [], "home: the panel is gone 0.5 s after close", r["closed"])
    check(len(calls(r["java3"], "onMore")) == 3, "home: the screen answers again once the panel is gone",
          calls(r["java3"], "onMore"))


# [SECTION] map

def map_steps():
    for tag, (scene, next_shown) in sorted(STEPS.items()):
        for kind in ("step", "shuzi"):
            node = "%s#%d" % (kind, tag)
            what = "map %s" % node
            s = Script(CONSENT, *TO_MAP).dump("rest", "find " + node).dump("sound0", "sound")
            s.add("tap " + node, "frames 5").dump("pop", "find " + node).add("frames 6").dump("back", "find " + node)
            s.add("frames 29").dump("at41", "scene").dump("loading41", "find @loading.png")
            s.add("frames 1").dump("at42", "scene").dump("loading42", "find @loading.png")
            s.add("frames 17").dump("map59", "find ditu").add("frames 1").dump("map60", "find ditu")
            s.add("frames 47").dump("next107", "find @mainbtn_next.png")
            s.add("frames 1").dump("next108", "find @mainbtn_next.png")
            s.add("frames 5").dump("loading113", "find @loading.png")
            s.add("frames 1").dump("loading114", "find @loading.png").dump("sound", "sound")
            r = s.run()
            if not r.ran(what):
                continue
            rest = one(r["rest"], what)
            pop, back = one(r["pop"], what), one(r["back"], what)
            check(near(pop["scaleX"], 1.1 * rest["scaleX"], 1e-4) and near(back["scaleX"], rest["scaleX"], 1e-4),
                  what + ": pops to 1.1 x in 0.1 s and back in 0.1 s", (rest["scaleX"], pop["scaleX"], back["scaleX"]))
            check(r["at41"] == {"scene": 3} and r["at42"] == {"scene": scene},
                  what + ": scene %d 0.7 s after the tap" % scene, (r["at41"], r["at42"]))
            check(r["loading41"] == [] and len(shown(r["loading42"])) == 1, what + ": through the loading screen",
                  (r["loading41"], r["loading42"]))
            check(len(r["map59"]) == 1 and r["map60"] == [], what + ": the map goes 0.3 s into the switch",
                  (len(r["map59"]), len(r["map60"])))
            check(len(shown(r["loading113"])) == 1 and r["loading114"] == [],
                  what + ": the loading screen goes 1.2 s into the switch", (r["loading113"], r["loading114"]))
            nexts = (len(shown(r["next107"])), len(shown(r["next108"])))
            check(nexts == (0, 1 if next_shown else 0),
                  what + ": the next button %s when the view is built" % ("shows" if next_shown else "stays hidden"),
                  nexts)
            new = effects(r["sound"], since=r["sound0"][-1]["t"] if r["sound0"] else -1)
            check([e["file"] for e in new if e["file"] == "click_btn.mp3"] == ["click_btn.mp3"],
                  what + ": one click", new)


def map_taps():
    # A tap while the settings menu unfolds is the bar's: it folds the menu, no step starts.
    for wait in (1, 10, 16):
        s = Script(CONSENT, *TO_MAP, "tap @mainbtn_set_on.png", "frames %d" % wait, "tap step#1", "frames 60")
        r = s.dump("scene", "scene").dump("gear", "find @mainbtn_set_off.png").dump("home", "find @mainbtn_home.png")
        r = r.run()
        if r.ran("map tap %d frames into the unfold" % wait):
            check(r["scene"] == {"scene": 3} and shown(r["gear"]) == [] and shown(r["home"]) == [],
                  "map: a tap %d frames into the unfold folds the menu and starts no step" % wait,
                  (r["scene"], r["gear"], r["home"]))

    s = Script(CONSENT, *TO_MAP).dump("sound0", "sound").dump("rest1", "find step#1")
    # Nothing there: between the route's steps at the left edge.
    s.add("tap 5 330", "frames 60").dump("nothing", "scene").dump("sound1", "sound")
    s.add("tap shuzi#3", "frames 10", "tap step#1", "frames 3").dump("step1", "find step#1")
    s.add("frames 100").dump("scene", "scene").dump("sound", "sound")
    r = s.run()
    if r.ran("map taps"):
        check(r["nothing"] == {"scene": 3} and len(effects(r["sound1"])) == len(effects(r["sound0"])),
              "map: a tap on no step does nothing", effects(r["sound1"])[-2:])
        check(r["scene"] == {"scene": 8}, "map: the second tap leaves the first choice", r["scene"])
        check(one(r["step1"], "map: step 1")["scaleX"] == one(r["rest1"], "map: step 1")["scaleX"],
              "map: the refused step does not pop", (r["step1"], r["rest1"]))
        since = r["sound0"][-1]["t"] if r["sound0"] else -1
        check(len(effects(r["sound"], "click_btn.mp3", since)) == 1, "map: one click for two taps",
              effects(r["sound"], "click_btn.mp3", since))

    # Where step 6 overlaps the cabinet the step wins; the cabinet alone opens the shelf.
    s = Script(CONSENT, *TO_MAP).dump("step", "find step#6").dump("cabinet", "find jiangbei").run()
    if not s.ran("map overlap"):
        return
    a, b = edges(one(s["step"], "map: step 6")), edges(one(s["cabinet"], "map: cabinet"))
    x0, y0, x1, y1 = max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])
    check(x0 < x1 and y0 < y1, "map: step 6 and the cabinet overlap in this layout", (a, b))
    corner = "%g %g" % (b[2] - 2, b[1] + 2)
    for point, scene in (("%g %g" % ((x0 + x1) / 2, (y0 + y1) / 2), 11), (corner, 12)):
        r = Script(CONSENT, *TO_MAP, "tap " + point, "frames 40").dump("at41", "scene").add("frames 1")
        r = r.dump("at42", "scene").run()
        if r.ran("map tap at " + point):
            check((r["at41"], r["at42"]) == ({"scene": 3}, {"scene": scene}),
                  "map: a tap at %s opens scene %d 0.7 s later" % (point, scene), (r["at41"], r["at42"]))


def map_clouds():
    for size in ("768x1024", "1080x2340"):
        scale = small_scale(size)
        s = Script(CONSENT, "frames 400", "tap start", "frames 77")
        marks = (0, 723, 1470, 1530, 1596)  # frames after the map is built
        now = 0
        for mark in marks:
            s.add("frames %d" % (mark - now))
            now = mark
            for cloud in ("yun1", "yun2", "yun3"):
                s.dump((cloud, mark), "find " + cloud)
        r = s.run(extra=["--size", size])
        if not r.ran("clouds on " + size):
            continue
        x = {(c, m): one(r[(c, m)], "cloud %s" % c)["x"] for c in ("yun1", "yun2", "yun3") for m in marks}
        y = {(c, m): one(r[(c, m)], "cloud %s" % c)["y"] for c in ("yun1", "yun2", "yun3") for m in marks}
        start = {c: (x[(c, 0)], y[(c, 0)]) for c in ("yun1", "yun2", "yun3")}
        target = {"yun1": (start["yun1"][0] - 1100 * scale, start["yun1"][1]), "yun2": start["yun1"],
                  "yun3": start["yun2"]}
        for cloud in ("yun1", "yun2", "yun3"):
            mid = ((start[cloud][0] + target[cloud][0]) / 2, (start[cloud][1] + target[cloud][1]) / 2)
            check(near(x[(cloud, 723)], mid[0], 0.05) and near(y[(cloud, 723)], mid[1], 0.05),
                  "clouds on %s: %s halfway to its target after 12.05 s" % (size, cloud),
                  ((x[(cloud, 723)], y[(cloud, 723)]), mid))
            check(all(near(x[(cloud, m)], start[cloud][0], 0.01) for m in (1470, 1530)),
                  "clouds on %s: %s back at its start, pausing 1.5 s" % (size, cloud),
                  [x[(cloud, m)] for m in (1470, 1530)])
            # 1.1 s after the pause began again (24.1 + 1.5 = 25.6 s): 1/24.1 of the way.
            expect = start[cloud][0] + (target[cloud][0] - start[cloud][0]) * (1596 - 1536) / 1446
            check(near(x[(cloud, 1596)], expect, 0.05), "clouds on %s: %s drifts again after the pause" % (size, cloud),
                  (x[(cloud, 1596)], expect))


def map_road_to_the_edge():
    # The road leaves the screen at the bottom-left corner of the map; on a window
    # taller than the map it must still reach the window's edge, not stop in the meadow.
    road = (246, 222, 176)
    for size, rows_up in (("768x1024", (4, 40)), ("1080x2340", (4, 200, 440))):
        rows = shot([CONSENT, *TO_MAP], size)
        if rows is None:
            continue
        _, h = window(size)
        for up in rows_up:
            line = rows[int(h) - 1 - up][:200]
            check(any(all(abs(p - q) <= 12 for p, q in zip(pixel, road)) for pixel in line),
                  "map on %s: the road %d points above the bottom edge" % (size, up),
                  sorted(set(line))[:6])


def map_figure():
    for x, y, moved in ((0, 0, False), (200, 0, False), (0, 300, False), (200, 300, True)):
        what = "map figure stored at (%g, %g)" % (x, y)
        r = Script(CONSENT, "setting map_role_x float %g" % x, "setting map_role_y float %g" % y, *TO_MAP)
        r = r.dump("figure", "find xiaoren").run(extra=["--size", "1080x2340"])
        if not r.ran(what):
            continue
        figure = one(r["figure"], what)
        layout = layout_child(read_layout("ditu.csb"), "xiaoren")["position"]
        expect = (x, y) if moved else layout
        check(near(figure["x"], expect[0] * 1.40625) and near(figure["y"], 450 + expect[1] * 1.40625),
              what + ": %s" % ("placed there" if moved else "at its layout place"), figure)


# [SECTION] play steps and the balloon panel

def next_button_and_balloons():
    for size, tag in (("768x1024", 2), ("1080x2340", 3)):
        scene = STEPS[tag][0]
        w, h = window(size)
        what = "next in scene %d on %s" % (scene, size)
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
        s.add("frames 100").dump("at149", "scene").add("frames 1").dump("at150", "scene").dump("sound", "sound")
        s.add("frames 18")
        for k in range(1, 5):
            s.dump(("gone", k), "find @common/qiu%d.png" % k)
        r = s.run(extra=["--size", size])
        if not r.ran(what):
            continue
        check(r["scene0"] == {"scene": scene}, what + ": in the play scene", r["scene0"])
        check(shown(r["next"]) == [], what + ": the next button hides when pressed", r["next"])
        check(shown(r["gear"]) == [], what + ": the panel keeps the button bar from unfolding", r["gear"])
        check((r["at149"], r["at150"]) == ({"scene": scene}, {"scene": 3}), what + ": the map 2.5 s after next",
              (r["at149"], r["at150"]))
        new = [e["file"] for e in effects(r["sound"], since=r["sound0"][-1]["t"] if r["sound0"] else -1)]
        check(new.count("click_btn.mp3") == 1 and new.count("hecai.mp3") == 2,
              what + ": one click, the cheer of the button and of the panel", new)
        scale = 2 * small_scale(size)
        for k in range(1, 5):
            # Two balloons per picture: tap's frame has passed, so the first rises and the
            # second waits below the bottom edge in the same column.
            pair0, pair1 = r[("qiu", k, 0)], r[("qiu", k, 1)]
            check(len(pair0) == 2 and len(pair1) == 2, what + ": two balloons of picture %d" % k, pair0)
            if len(pair0) != 2 or len(pair1) != 2:
                continue
            for node in pair0:
                check(near(node["x"], w / 5 * k) and near(node["scaleX"], scale, 1e-5),
                      what + ": balloon %d on the %d/5 line at twice the small scale" % (k, k), node)
            late = [n for n in pair1 if near(n["y"], -n["h"] / 2, 0.01)]
            rising = [n for n in pair1 if n["y"] > -n["h"] / 2 + 0.01]
            check(len(late) == 1 and len(rising) == 1, what + ": of balloons %d one waits, one rises" % k, pair1)
            # The late one of the pair leaves its start 0.8 s after the press.
            lows = [len([n for n in r[("qiu", k, f)] if near(n["y"], -n["h"] / 2, 0.01)]) for f in (48, 49)]
            check(lows == [1, 0], what + ": balloon %d of the second four rises after 0.8 s" % (k + 4), lows)
            if len(rising) == 1:
                early = [n for n in pair0 if n["y"] > -n["h"] / 2 + 0.01][0]
                # A linear rise from -h/2 to the top edge: the duration from one frame's step.
                step = rising[0]["y"] - early["y"]
                duration = (h + rising[0]["h"] / 2) / step / 60
                check(any(near(duration, d / 10, 0.002) for d in range(10, 30)),
                      what + ": balloon %d rises in one of 1.0 ... 2.9 s" % k, duration)
        check(all(r[("gone", k)] == [] for k in range(1, 5)), what + ": the balloons went with the old view",
              [r[("gone", k)] for k in range(1, 5)])


def balloons_leave():
    # Each balloon removes itself on arrival: none is left once the longest has risen
    # (0.8 s + 2.9 s), while the panel is still up because a trophy notice holds the map.
    s = Script(CONSENT, *TO_MAP, "tap step#3", "frames 120", "wintrophy 1", "tap @mainbtn_next.png", "frames 200")
    s.dump("some", "find @common/qiu1.png").add("frames 30")
    for k in range(1, 5):
        s.dump(k, "find @common/qiu%d.png" % k)
    s.dump("scene", "scene")
    r = s.run()
    if r.ran("balloons leave"):
        check(r["scene"] == {"scene": 8}, "balloons: the notice refused the map", r["scene"])
        check(all(r[k] == [] for k in range(1, 5)), "balloons: every balloon is gone 3.7 s in",
              [r[k] for k in range(1, 5)])


# [SECTION] trophies

def shelf_without_trophies():
    s = Script(CONSENT, *TO_MAP, *MAP_TO_SHELF).dump("scene", "scene")
    s.dump("gray", "find jiangbeihui").dump("cups", "find jiangbei").dump("hand", "find move_head")
    s.add("drag jiangbeihui#2 700 900").dump("cups2", "find jiangbei").dump("settings", "settings")
    r = s.run()
    if not r.ran("shelf without trophies"):
        return
    check(r["scene"] == {"scene": 12}, "shelf: the cabinet opens scene 12", r["scene"])
    check(sorted(n["tag"] for n in shown(r["gray"])) == [1, 2, 3, 4, 5, 6], "shelf: six gray silhouettes", r["gray"])
    check(shown(r["cups"]) == [], "shelf: no trophy stands", shown(r["cups"]))
    check(r["hand"] == [], "shelf: no drag hint", r["hand"])
    check([(n["x"], n["y"]) for n in r["cups"]] == [(n["x"], n["y"]) for n in r["cups2"]],
          "shelf: nothing drags", r["cups2"])
    check(not any(k.startswith("trophy") for k in r["settings"]), "shelf: nothing stored", r["settings"])


def shelf_drag_and_restart():
    for size in ("768x1024", "1080x2340"):
        w, h = window(size)
        what = "shelf on " + size
        with tempfile.TemporaryDirectory(prefix="lark-shell-accept-kept-") as data:
            s = Script(CONSENT, "setting trophy1_open bool true", "setting trophy2_open bool true", *TO_MAP,
                       *MAP_TO_SHELF)
            s.dump("cups", "find jiangbei").dump("gray", "find jiangbeihui").dump("hand", "find move_head")
            s.dump("settings0", "settings")
            s.add("tap 2 2").dump("hand1", "find move_head").add("down jiangbei#2").dump("hand2", "find move_head")
            s.add("move %g %g" % (w - 1, h - 1), "frames 1").dump("corner", "find jiangbei#2")
            s.add("move 1 1", "frames 1", "move %g %g" % (w * 0.4, h * 0.3), "frames 1").dump("drop", "find jiangbei#2")
            s.add("up %g %g" % (w * 0.4, h * 0.3), "frames 1").dump("settings1", "settings")
            s.add("drag jiangbei#1 %g %g" % (w - 1, h / 2)).dump("edge", "find jiangbei#1").dump("settings2", "settings")
            r = s.run(data=data, extra=["--size", size])
            if not r.ran(what):
                continue
            cups = {n["tag"]: n for n in r["cups"]}
            check(sorted(t for t, n in cups.items() if n["shown"]) == [1, 2], what + ": trophies 1 and 2 stand",
                  r["cups"])
            check(sorted(n["tag"] for n in shown(r["gray"])) == [3, 4, 5, 6], what + ": silhouettes of the others",
                  r["gray"])
            stored = r["settings0"]
            layout = read_layout("jiangbei.csb")
            places = {c["tag"]: c["position"] for c in layout["children"] if c.get("name") == "jiangbei"}
            for tag in (1, 2):
                check((stored.get("trophy%d_x" % tag), stored.get("trophy%d_y" % tag)) ==
                      (int(places[tag][0]), int(places[tag][1])),
                      what + ": the first visit stores trophy %d's layout place" % tag, stored)
            check(len(shown(r["hand"])) == 1, what + ": trophy 1 gets a drag hint", r["hand"])
            check(len(r["hand1"]) == 1 and r["hand2"] == [],
                  what + ": a touch beside the trophies keeps the hint, one on a trophy takes it away",
                  (r["hand1"], r["hand2"]))
            # Clamped inside the window: the box (content half-size times the shelf's
            # scale) touches the corner exactly.
            corner = one(r["corner"], what + ": corner")
            box = edges(corner)
            check(near(box[2], w, 0.02) and near(box[3], h, 0.02), what + ": dragged into the top-right corner",
                  (box, w, h))
            drop = one(r["drop"], what + ": drop")
            # From the bottom-left corner, where the swing to (1, 1) left it, by the last move.
            expect = (corner["w"] / 2 + w * 0.4 - 1, corner["h"] / 2 + h * 0.3 - 1)
            check(near(drop["x"], expect[0], 0.02) and near(drop["y"], expect[1], 0.02),
                  what + ": moved by the finger's steps, not to the finger", (drop, expect))
            scale = small_scale(size)
            origin_y = (h - 1024 * scale) / 2
            kept = r["settings1"]
            check(truncated(kept.get("trophy2_x"), drop["x"] / scale)
                  and truncated(kept.get("trophy2_y"), (drop["y"] - origin_y) / scale),
                  what + ": the drop place stored at once, in whole shelf points", (kept, drop))
            edge = one(r["edge"], what + ": edge")
            check(near(edges(edge)[2], w, 0.02) and near(edge["y"], h / 2, 0.5), what + ": stopped at the right edge",
                  edge)

            r2 = Script(CONSENT, *TO_MAP, *MAP_TO_SHELF).dump("cups", "find jiangbei").dump("hand", "find move_head")
            r2 = r2.dump("settings", "settings").run(data=data, extra=["--size", size])
            if not r2.ran(what + ", restarted"):
                continue
            again = {n["tag"]: n for n in r2["cups"]}
            stored = r2["settings"]
            for tag in (1, 2):
                expect = (stored["trophy%d_x" % tag] * scale, origin_y + stored["trophy%d_y" % tag] * scale)
                check(again[tag]["shown"] and near(again[tag]["x"], expect[0], 0.01)
                      and near(again[tag]["y"], expect[1], 0.01),
                      what + ": after a restart trophy %d stands where it was left" % tag, (again[tag], expect))
            check(r2["hand"] == [], what + ": no hint once trophy 1 has a place", r2["hand"])


def trophy_notice():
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
    r = s.run()
    if not r.ran("trophy notice"):
        return
    check(r["before"] == [] and r["scene"] == {"scene": 3}, "notice: the switch is refused, the map stays",
          (r["before"], r["scene"]))
    panels = named(r["notice"], "jiangbei_open")
    check(len(panels) == 1, "notice: the notice panel comes with the refused switch", len(panels))
    if panels:
        cups = [n for n in walk(panels[0]) if n["name"] == "jiangbei"]
        check([n["tag"] for n in cups if n["visible"]] == [3], "notice: trophy 3 is the one shown",
              [(n["tag"], n["visible"]) for n in cups])
    cup1, cup30 = one(r["cup1"], "notice: trophy"), one(r["cup30"], "notice: trophy")
    check(0 <= cup1["scaleX"] < 0.3 and near(cup30["scaleX"], 1.0, 1e-4), "notice: the trophy grows to 1 in 0.5 s",
          (cup1["scaleX"], cup30["scaleX"]))
    light1, light30, light60 = (one(r[k], "notice: light") for k in ("light1", "light30", "light60"))
    check(not light1["visible"] and light30["visible"], "notice: the light shows once the trophy has grown",
          (light1, light30))
    check(near(light60["rotation"], 180, 0.5), "notice: the light turns 180 degrees a second", light60)
    check(near(one(r["cup60"], "notice: trophy")["scaleX"], 1.2, 1e-4), "notice: then the trophy pulses to 1.2",
          r["cup60"])
    new = [e["file"] for e in effects(r["sound"], since=r["sound0"][-1]["t"] if r["sound0"] else -1)]
    check("hecai.mp3" in new and "sanhua.mp3" in new, "notice: cheer and confetti sounds", new)
    check(new.count("click_btn.mp3") == 1 and r["scene2"] == {"scene": 3},
          "notice: the map takes no tap while the notice is up", new)
    check(len(shown(r["gear"])) == 1, "notice: the notice claims no touch, the button bar answers", r["gear"])
    check((r["at239"], r["at240"]) == ({"scene": 3}, {"scene": 12}), "notice: the shelf 4 s after the notice came",
          (r["at239"], r["at240"]))
    check(len(r["shelf"]) == 6 and r["gone"] == [], "notice: the shelf is up, the notice gone",
          (len(r["shelf"]), r["gone"]))
    check(r["free"] == {"scene": 3}, "notice: switches go through again after the notice", r["free"])

    # The shelf itself is not refused, and greets the new trophy: that is its
    # announcement, so leaving the shelf goes through.
    s = Script(CONSENT, "setting trophy1_open bool true", "setting trophy2_open bool true", *TO_MAP, "wintrophy 2")
    s.dump("sound0", "sound").add(*MAP_TO_SHELF).dump("scene", "scene").dump("sound", "sound").add(*BAR_TO_MAP)
    s.dump("left", "scene").dump("notice", "find jiangbei_open")
    r = s.run()
    if r.ran("notice and shelf"):
        check(r["scene"] == {"scene": 12}, "notice: a switch to the shelf is not refused", r["scene"])
        new = [e["file"] for e in effects(r["sound"], since=r["sound0"][-1]["t"] if r["sound0"] else -1)]
        check(new.count("lingling.mp3") == 1, "shelf: the newly won trophy chimes", new)
        check(r["left"] == {"scene": 3} and r["notice"] == [], "shelf: the greeted trophy holds back no switch",
              (r["left"], r["notice"]))

    # A trophy won while the shelf is up was not greeted: leaving is refused.
    s = Script(CONSENT, "setting trophy1_open bool true", "setting trophy2_open bool true", *TO_MAP, *MAP_TO_SHELF,
               "wintrophy 2", *BAR_TO_MAP)
    s.dump("left", "scene").dump("notice", "find jiangbei_open").dump("tree", "tree")
    r = s.run()
    if r.ran("notice over the shelf"):
        check(r["left"] == {"scene": 12} and len(r["notice"]) == 1, "notice: leaving the shelf is refused",
              (r["left"], r["notice"]))
        # The refused switch left trophy 1's drag hint on the effect layer: the notice,
        # with its gray backdrop, is drawn over it rather than under a pointing hand.
        layers = [n for n in walk(r["tree"]) if any(c["name"] == "move_head" for c in n.get("children", []))]
        if layers:
            order = [("hand" if c["name"] == "move_head" else "notice" if named(c, "jiangbei_open") else "")
                     for c in layers[0]["children"]]
            check([o for o in order if o] == ["hand", "notice"], "notice: drawn above a guide hand left on the screen",
                  order)
        else:
            check(False, "notice: the shelf's drag hint is still there under the notice")

    # From dress-up, where the next button shows from the start, the notice leads to the
    # shelf without it: it goes as the switch begins, under the loading picture.
    s = Script(CONSENT, *TO_MAP, "tap step#3", "frames 120").dump("next0", "find @mainbtn_next.png")
    s.add("wintrophy 3", "tap @mainbtn_set_on.png", "frames 30", "tap @mainbtn_home.png", "frames 238")
    s.dump("at239", "scene").dump("next239", "find @mainbtn_next.png")
    s.add("frames 1").dump("at240", "scene").dump("next240", "find @mainbtn_next.png")
    s.add("frames 70").dump("shelf", "scene").dump("next", "find @mainbtn_next.png")
    r = s.run()
    if r.ran("notice from a play step"):
        check(len(shown(r["next0"])) == 1 and len(shown(r["next239"])) == 1,
              "notice: the next button stays while the notice is up", (r["next0"], r["next239"]))
        check((r["at239"], r["at240"]) == ({"scene": 8}, {"scene": 12}), "notice: the shelf 4 s after the notice",
              (r["at239"], r["at240"]))
        check(shown(r["next240"]) == [] and shown(r["next"]) == [] and r["shelf"] == {"scene": 12},
              "shelf: no next button once the switch to the shelf begins", (r["next240"], r["next"], r["shelf"]))


# [SECTION] album

def album():
    for size in ("768x1024", "1080x2340"):
        album_on(size)
    album_cases()


def album_on(size):
    w, h = window(size)
    ui = min(w / 680, h / 1024)
    what = "album on " + size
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
    r = s.run(extra=["--size", size])
    if not r.ran(what):
        return
    new = [e["file"] for e in effects(r["sound1"], since=r["sound0"][-1]["t"] if r["sound0"] else -1)]
    check(new.count("click_btn.mp3") == 1 and new.count("hecai.mp3") == 1, what + ": the collect button's sounds", new)
    backs = sorted(n["tag"] for n in r["backs"])
    check(backs == [1, 2, 4, 5, 6, 8, 9, 10, 11, 12], what + ": closed cards show the card back", backs)
    check(sorted(n["tag"] for n in r["cards"]) == list(range(1, 13)), what + ": twelve cards", r["cards"])
    sparkles = {n["tag"]: len(n.get("children", [])) for n in named(r["tree"], "card")}
    check(sparkles.get(3) == 1 and sparkles.get(7) == 1 and sum(sparkles.values()) == 2,
          what + ": both open cards sparkle", sparkles)
    check(r["scene"] == {"scene": 3}, what + ": the map under it takes no tap", r["scene"])
    check(r["closed"] == [], what + ": a closed card does not enlarge", r["closed"])
    check(len(effects(r["sound2"], "click_btn.mp3")) == 3, what + ": an open card clicks (after start and collect)",
          effects(r["sound2"], "click_btn.mp3"))
    rest3, card3 = one(r["rest3"], what + ": card 3"), one(r["card3"], what + ": card 3")
    copy = one(r["enlarging"], what + ": enlarged copy")
    check(not card3["visible"] and near(copy["x"], rest3["x"]) and near(copy["y"], rest3["y"])
          and near(copy["w"], rest3["w"]), what + ": the card hides and its copy starts in its place", (rest3, copy))
    veil = one(r["veil"], what + ": veil")
    box = edges(veil)
    check(box[0] <= 0 and box[1] <= 0 and box[2] >= w and box[3] >= h, what + ": the gray veil covers the window",
          veil)
    # (340, 440) of the 680 x 1024 album, which is fitted and stands on the bottom edge.
    big = one(r["big"], what + ": enlarged")
    check(near(big["x"], (w - 680 * ui) / 2 + 340 * ui, 0.01) and near(big["y"], 440 * ui, 0.01)
          and near(big["scaleX"], 0.6, 1e-4) and near(big["w"], rest3["w"] / rest3["scaleX"] * 0.6, 0.01),
          what + ": the copy grows to 0.6 at (340, 440) of the album in 0.5 s", big)
    shrinking = one(r["shrinking"], what + ": shrinking")
    check(shrinking["opacity"] == 254 and shrinking["scaleX"] < 0.6, what + ": the next tap sends it back",
          shrinking)
    check(len(r["small"]) == 1 and not one(r["card3b"], what + ": card 3")["visible"],
          what + ": the copy is still there 0.48 s later", r["small"])
    check(r["gone"] == [] and r["veil2"] == [] and one(r["card3c"], what + ": card 3")["visible"],
          what + ": 0.5 s later the card is back, copy and veil gone, after one shrink for two taps",
          (r["gone"], r["veil2"], r["card3c"]))
    check(len(r["again"]) == 0, what + ": another card enlarges and shrinks again", r["again"])
    check(r["album"] == [], what + ": the close button takes the album away", r["album"])


def album_cases():
    # The collect button's balloons rise on the button bar and hold nothing back: the
    # map answers as soon as the album is closed.
    s = Script(CONSENT, *TO_MAP, "tap @mainbtn_collect.png")
    for k in range(1, 5):
        s.dump(k, "find @common/qiu%d.png" % k)
    s.add("tap btn_close", "tap step#1", "frames 40").dump("balloons", "find @common/qiu1.png")
    s.add("frames 1").dump("scene", "scene")
    r = s.run()
    if r.ran("album balloons"):
        check(all(len(r[k]) == 2 for k in range(1, 5)), "album: the collect button launches eight balloons",
              [len(r[k]) for k in range(1, 5)])
        check(len(r["balloons"]) > 0 and r["scene"] == {"scene": 6},
              "album: the balloons do not keep the map from a tap", (len(r["balloons"]), r["scene"]))

    # With no open card only the close button acts; one or many open cards sparkle.
    s = Script(CONSENT, *TO_MAP, "tap @mainbtn_collect.png", "frames 60", "tap card#1", "tap card#12",
               "tap 384 512", "frames 40").dump("copy", "find selectView").dump("sound", "sound")
    s.dump("cards", "find card").add("tap btn_close", "frames 1").dump("closed", "find card")
    r = s.run()
    if r.ran("album without open cards"):
        check(r["copy"] == [] and len(r["cards"]) == 12, "album: without open cards taps do nothing", r["copy"])
        check(len(effects(r["sound"], "click_btn.mp3")) == 2, "album: no click but the collect button's and start's",
              effects(r["sound"], "click_btn.mp3"))
        check(r["closed"] == [], "album: the close button still closes", r["closed"])
    for opened, expect in (([6], {6: 1}), (list(range(1, 13)), None)):
        lines = [CONSENT] + ["setting collection%d_open bool true" % i for i in opened] + TO_MAP
        r = Script(*lines, "tap @mainbtn_collect.png").dump("tree", "tree").run()
        if not r.ran("album sparkles"):
            continue
        sparkles = {n["tag"]: len(n.get("children", [])) for n in named(r["tree"], "card") if n.get("children")}
        if expect is not None:
            check(sparkles == expect, "album: one open card sparkles", sparkles)
        else:
            check(sum(sparkles.values()) == 2 and len(sparkles) in (1, 2), "album: two picks among many", sparkles)


# [SECTION] rating prompt

def rating_prompt():
    # Entries: 1 from home, then shelf and back by the button bar; with "quxiao" at the
    # 3rd, "close" at the 6th and "queren" at the 9th; nothing from then on.
    s = Script(CONSENT, *TO_MAP).dump((1, "prompt"), "find PingFen_node")
    answers = {3: "quxiao", 6: "close", 9: "queren"}
    for entry in range(2, 13):
        s.add(*MAP_TO_SHELF, *BAR_TO_MAP).dump((entry, "scene"), "scene").dump((entry, "prompt"), "find PingFen_node")
        if entry == 3:
            s.add("tap step#1", "tap @mainbtn_set_on.png", "tap 30 30", "frames 50")
            s.dump("shielded", "scene").dump("gear", "find @mainbtn_set_off.png")
        if entry in answers:
            # Back-in easing swells the prompt first; 24 frames in it is well below full size.
            s.dump((entry, "java0"), "java").add("tap " + answers[entry], "frames 23")
            s.dump((entry, "shrinking"), "find PingFen_node").add("frames 7")
            s.dump((entry, "after"), "find PingFen_node").dump((entry, "settings"), "settings")
            s.dump((entry, "java"), "java")
    r = s.run()
    if not r.ran("rating prompt"):
        return
    seen = [e for e in range(1, 13) if r[(e, "prompt")]]
    check(seen == [3, 6, 9], "rating: the prompt on the 3rd, 6th and 9th map entries", seen)
    check(all(r[(e, "scene")] == {"scene": 3} for e in range(2, 13)), "rating: every entry is on the map")
    check(r["shielded"] == {"scene": 3} and shown(r["gear"]) == [], "rating: the prompt shields map and button bar",
          (r["shielded"], r["gear"]))
    for entry, answer in answers.items():
        prompt = one(r[(entry, "prompt")], "rating: prompt")
        check(near(prompt["x"], 384) and near(prompt["y"], 512) and near(prompt["scaleX"], 1),
              "rating: the prompt at the window centre at the small scale", prompt)
        shrinking = r[(entry, "shrinking")]
        check(len(shrinking) == 1 and shrinking[0]["scaleX"] < 1, "rating: \"%s\" shrinks the prompt" % answer,
              shrinking)
        check(r[(entry, "after")] == [], "rating: \"%s\" closes the prompt in 0.5 s" % answer, r[(entry, "after")])
        rated = r[(entry, "settings")].get("has_pingfen")
        pages = len(calls(r[(entry, "java")], "onCommon")) - len(calls(r[(entry, "java0")], "onCommon"))
        if answer == "queren":
            check(rated is True and pages == 1, "rating: \"queren\" asks for the page and stores has_pingfen",
                  (rated, pages))
        else:
            check(rated is None and pages == 0, "rating: \"%s\" stores nothing and asks nothing" % answer,
                  (rated, pages))

    for size in ("1080x2340",):
        r = Script(CONSENT, "setting has_pingfen bool true", *TO_MAP, *MAP_TO_SHELF, *BAR_TO_MAP, *MAP_TO_SHELF,
                   *BAR_TO_MAP).dump("prompt", "find PingFen_node").dump("scene", "scene").run(extra=["--size", size])
        if r.ran("rating, rated run"):
            check(r["prompt"] == [] and r["scene"] == {"scene": 3}, "rating: a rated run never asks", r["prompt"])
        r = Script(CONSENT, *TO_MAP, *MAP_TO_SHELF, *BAR_TO_MAP, *MAP_TO_SHELF, *BAR_TO_MAP)
        r = r.dump("prompt", "find PingFen_node").dump("bg", "find bg").run(extra=["--size", size])
        if r.ran("rating on " + size):
            prompt, card = one(r["prompt"], "rating: prompt"), one(r["bg"], "rating: card")
            w, h = window(size)
            check(near(prompt["x"], w / 2) and near(prompt["y"], h / 2) and near(prompt["scaleX"], small_scale(size)),
                  "rating on %s: at the centre at the small scale" % size, prompt)
            box = edges(card)
            check(box[0] >= 0 and box[1] >= 0 and box[2] <= w and box[3] <= h, "rating on %s: the card is on screen"
                  % size, box)


def main():
    global PLAYER, ASSETS
    PLAYER, ASSETS = sys.argv[1], os.path.abspath(sys.argv[2])
    cases = (home_entrance, home_start_taps, home_again, home_publisher_buttons, map_steps, map_taps, map_clouds, map_road_to_the_edge, map_figure,
             next_button_and_balloons, balloons_leave, shelf_without_trophies, shelf_drag_and_restart,
             trophy_notice, album, rating_prompt)
    only = sys.argv[3:]
    for case in cases:
        if only and case.__name__ not in only:
            continue
        try:
            case()
        except Exception as error:  # a dump missing or malformed fails its case, not the run
            failures.append(case.__name__ + ": " + repr(error))
    for failure in failures:
        print("FAIL", failure)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
