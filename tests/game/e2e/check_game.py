#!/usr/bin/env python3
"""End-to-end checks of the game's frame through the headless player on the real
asset pack: the consent and logo paths of the launch, the loading screen, the back
key, the hidden banner strip and the scale of the start-up pictures on a tall window.
Usage: check_game.py PLAYER ASSETS"""

import json
import os
import struct
import subprocess
import sys
import tempfile

PLAYER = ""
ASSETS = ""
failures = []


def play(lines, extra=()):
    """Runs a script given as lines; answers the dumps (parsed) and the exit status."""
    with tempfile.TemporaryDirectory(prefix="lark-game-e2e-") as data:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        script = "\n".join(lines).replace("$DATA", data) + "\n"
        proc = subprocess.run([PLAYER, "--headless", "--assets", ASSETS, "--data", data, "--script", "-"]
                              + list(extra), input=script, capture_output=True, text=True, env=env, timeout=120)
        dumps = [json.loads(line) for line in proc.stdout.splitlines()]
        shots = {}
        for name in os.listdir(data):
            if name.endswith(".png"):
                with open(os.path.join(data, name), "rb") as f:
                    shots[name] = f.read()
        return dumps, proc.returncode, proc.stderr, shots


def check(condition, what, detail=""):
    if not condition:
        failures.append(what + (": " + str(detail) if detail != "" else ""))


def png_size(data):
    return struct.unpack(">II", data[16:24])


def layer(tree, index):
    return tree["children"][index]


def consent_first():
    dumps, status, err, _ = play(["scene", "wait 3", "scene", "tree", "java"])
    check(status == 0, "consent path: exit status", err[-400:])
    scene0, scene3, tree, java = dumps
    check(scene0 == {"scene": 0} and scene3 == {"scene": 0}, "consent path: no scene until the panel switches",
          (scene0, scene3))
    names = [c["name"] for c in tree["children"]]
    check(len(names) == 7 and names[5:] == ["banner_bg", "__ads"], "consent path: five layers, then the strip",
          names)
    check(len(layer(tree, 1)["children"]) == 1, "consent path: the panel is the one view of the main layer")
    check(not any(call["method"] == "showSplash" for call in java), "consent path: no splash requested", java)


def logo_then_home():
    dumps, status, err, shots = play([
        "setting yinsi_agree bool true",
        "scene", "find @logo.png", "find @loading.png", "screenshot $DATA/logo.png",
        "wait 0.5", "scene", "find @loading.png", "wait 0.5", "screenshot $DATA/loading.png",
        "wait 0.7", "find @loading.png", "find @logo.png", "scene",
    ])
    check(status == 0, "logo path: exit status", err[-400:])
    if status != 0:
        return
    (s1, logo, loading0, s2, loading1, loading2, logo2, s3) = dumps
    check(s1 == {"scene": 1}, "logo path: the logo at once", s1)
    check(len(logo) == 1 and logo[0]["shown"], "logo path: the logo picture is up", logo)
    check(loading0 == [], "logo path: no loading screen before the logo", loading0)
    check(s2 == {"scene": 2}, "logo path: home 0.5 s later", s2)
    check(len(loading1) == 1 and loading1[0]["shown"], "logo path: home comes through the loading screen",
          loading1)
    check(loading2 == [] and logo2 == [], "logo path: 1.2 s later the loading screen and the logo are gone",
          (loading2, logo2))
    check(s3 == {"scene": 2}, "logo path: still home", s3)
    for name in ("logo.png", "loading.png"):
        check(name in shots and png_size(shots[name]) == (768, 1024), "logo path: screenshot " + name,
              png_size(shots[name]) if name in shots else "missing")


def back_key():
    dumps, status, err, _ = play(["key back", "key back", "find tuichu_view", "wait 1", "find tuichu_view"])
    check(status == 0, "back key: exit status", err[-400:])
    first, later = dumps
    check(len(first) == 1 and first[0]["parent"] == "", "back key: one exit panel on the root scene", first)
    check(len(later) == 1, "back key: it stays", later)


def banner_strip():
    # The Java side's height, the 15-point margin and the cut-out at the top.
    for options, height in ((["--banner-height", "50"], 65), (["--banner-height", "90", "--safe-top", "40"], 145)):
        dumps, status, err, _ = play(["find banner_bg", "find __ads"], options)
        what = "banner strip %s: " % " ".join(options)
        check(status == 0, what + "exit status", err[-400:])
        strip, marker = dumps
        check(len(strip) == 1 and not strip[0]["visible"], what + "hidden after start-up", strip)
        check(len(marker) == 1 and not marker[0]["visible"], what + "the marker is hidden too", marker)
        if strip and marker:
            s, m = strip[0], marker[0]
            check(abs(s["w"] - 768) < 1e-3, what + "as wide as the window", s["w"])
            check(abs(s["h"] - height) < 1e-3, what + "as tall as the banner", s["h"])
            check(abs(s["y"] + s["h"] / 2 - 1024) < 1e-3, what + "at the top", s)
            check(abs((m["y"] - m["h"] / 2) - (1024 - height)) < 1e-3, what + "the marker right below it", m)


def consent_then_logo():
    dumps, status, err, _ = play(["wait 0.6", "tap agree", "frames 9", "scene", "frames 1", "scene", "java",
                                  "settings", "wait 0.5", "scene"])
    check(status == 0, "consent agreed: exit status", err[-400:])
    if status != 0:
        return
    before, after, java, settings, home = dumps
    # The tap is the touch-down, a frame, the touch-up and a frame: 12 frames in all are 0.2 s.
    check(before == {"scene": 0} and after == {"scene": 1}, "consent agreed: the logo 0.2 s after the touch",
          (before, after))
    methods = [call["method"] for call in java]
    check("showSplash" in methods and methods.index("showSplash") < methods.index("onAllInit"),
          "consent agreed: the splash is asked for before the logo starts", methods)
    check(settings.get("yinsi_agree") is True, "consent agreed: stored", settings)
    check(home == {"scene": 2}, "consent agreed: home 0.5 s after the logo", home)


def tall_window():
    dumps, status, err, _ = play(["setting yinsi_agree bool true", "find @logo.png"], ["--size", "1080x2340"])
    check(status == 0, "tall window: exit status", err[-400:])
    logo = dumps[0]
    check(len(logo) == 1, "tall window: the logo", logo)
    if logo:
        # Covers the window: 768 × 1024 at 2340 / 1024.
        check(abs(logo[0]["w"] - 1755) < 0.01 and abs(logo[0]["h"] - 2340) < 0.01,
              "tall window: the logo covers the window", logo[0])
        check(abs(logo[0]["x"] - 540) < 0.01 and abs(logo[0]["y"] - 1170) < 0.01,
              "tall window: the logo is centred", logo[0])


def main():
    global PLAYER, ASSETS
    PLAYER, ASSETS = sys.argv[1], os.path.abspath(sys.argv[2])
    for case in (consent_first, consent_then_logo, logo_then_home, back_key, banner_strip, tall_window):
        try:
            case()
        except Exception as error:  # a dump missing or malformed counts as a failure of its case
            failures.append(case.__name__ + ": " + repr(error))
    for failure in failures:
        print("FAIL", failure)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
