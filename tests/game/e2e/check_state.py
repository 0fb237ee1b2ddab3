#!/usr/bin/env python3
"""End-to-end checks of the game's state, persistence, sound and button bar through the
headless player on the real asset pack: a fresh install, stored progress read at launch
and again at every scene switch, the bar's gear below the banner strip and hidden in
the logo and home scenes, the banner cool-down after the player closes the banner, and
the music started once.
Usage: check_state.py PLAYER ASSETS"""

import json
import os
import subprocess
import sys
import tempfile

PLAYER = ""
ASSETS = ""
failures = []

CONSENT = "setting yinsi_agree bool true"


def play(lines, extra=()):
    """Runs a script given as lines in a fresh data folder; answers the parsed dumps,
    the exit status and standard error."""
    with tempfile.TemporaryDirectory(prefix="lark-state-e2e-") as data:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        proc = subprocess.run([PLAYER, "--headless", "--assets", ASSETS, "--data", data, "--script", "-"]
                              + list(extra), input="\n".join(lines) + "\n", capture_output=True, text=True,
                              env=env, timeout=120)
        return [json.loads(line) for line in proc.stdout.splitlines()], proc.returncode, proc.stderr


def check(condition, what, detail=""):
    if not condition:
        failures.append(what + (": " + str(detail) if detail != "" else ""))


def fresh_install():
    dumps, status, err = play([CONSENT, "wait 2", "scene", "data", "settings"])
    check(status == 0, "fresh install: exit status", err[-400:])
    scene, data, settings = dumps
    check(scene == {"scene": 2}, "fresh install: home", scene)
    expected = {"CoinNum": 0, "Map": 0, "MapRoleX": 0, "MapRoleY": 0, "RewardVideoStepNum": 0, "TouFa": 2,
                "BoyType": 1, "TouShi": 0, "SaveFace": None, "OpenLock": None}
    for key, value in expected.items():
        check(data.get(key) == value, "fresh install: " + key, data.get(key))
    progress = [k for k in settings if k != "yinsi_agree" and k != "has_pingfen"]
    check(progress == [], "fresh install: reading writes no progress", progress)


def stored_progress():
    dumps, status, err = play([
        CONSENT, "setting coin int 42", "setting map int 3", "setting map_role_x float 12.5",
        "setting map_role_y float 7.25", "setting rewardVideoStepNum int 5",
        "data",
        # Changed behind the game's back during the logo: the switch to home reads it.
        "setting coin int 9", "data", "wait 2", "scene", "data",
    ])
    check(status == 0, "stored progress: exit status", err[-400:])
    at_launch, before_switch, scene, after_switch = dumps
    for key, value in {"CoinNum": 42, "Map": 3, "MapRoleX": 12.5, "MapRoleY": 7.25, "RewardVideoStepNum": 5}.items():
        check(at_launch.get(key) == value, "stored progress: " + key + " read at launch", at_launch.get(key))
    check(before_switch["CoinNum"] == 42, "stored progress: no read between switches", before_switch["CoinNum"])
    check(scene == {"scene": 2}, "stored progress: home", scene)
    check(after_switch["CoinNum"] == 9, "stored progress: the switch re-reads the store", after_switch["CoinNum"])


def gear_below_the_banner():
    # getBannerHeight is the Java side's height + 15, plus the cut-out at the top.
    for banner, safe_top in ((0, 0), (50, 0), (50, 40)):
        what = "gear with banner %d, cut-out %d" % (banner, safe_top)
        dumps, status, err = play([CONSENT, "find @mainbtn_set_on.png", "wait 2", "find @mainbtn_set_on.png",
                                   "find @mainbtn_next.png"],
                                  ["--banner-height", str(banner), "--safe-top", str(safe_top)])
        check(status == 0, what + ": exit status", err[-400:])
        if status != 0:
            continue
        logo, home, nxt = dumps
        strip = banner + 15 + safe_top
        for where, found in (("logo", logo), ("home", home)):
            check(len(found) == 1, what + ": one gear in " + where, found)
            if len(found) != 1:
                continue
            gear = found[0]
            check(not gear["shown"], what + ": the bar is hidden in " + where, gear)
            check(gear["w"] == 80 and gear["h"] == 80, what + ": the pack's 80-point gear", gear)
            check(abs(gear["x"] - 50) < 1e-3 and abs(gear["y"] - (1024 - strip - 50)) < 1e-3,
                  what + ": centre 10 points in from the corner below the strip", (gear["x"], gear["y"]))
        check(len(nxt) == 1 and abs(nxt[0]["x"] - (768 - 50)) < 1e-3
              and abs(nxt[0]["y"] - (1024 - strip - 50)) < 1e-3,
              what + ": next in the top-right corner", nxt)


def banner_cool_down():
    dumps, status, err = play([CONSENT, "wait 2", "java bannerClose", "data", "frames 7199", "data", "frames 1",
                               "data"])
    check(status == 0, "banner cool-down: exit status", err[-400:])
    closed, almost, over = dumps
    check(closed["BannerClose"] is True and closed["BannerVisible"] is False,
          "banner cool-down: closing pauses the banner", closed)
    check(almost["BannerClose"] is True, "banner cool-down: still paused one frame before two minutes")
    check(over["BannerClose"] is False, "banner cool-down: over after exactly two minutes")


def music_once():
    dumps, status, err = play([CONSENT, "wait 2", "sound", "wait 3", "sound"])
    check(status == 0, "music: exit status", err[-400:])
    for label, calls in zip(("home", "later"), dumps):
        music = [c for c in calls if c["op"] == "playMusic"]
        check(len(music) == 1 and music[0]["file"] == "sound/bg.mp3", "music: started once (" + label + ")", music)


def main():
    global PLAYER, ASSETS
    PLAYER, ASSETS = sys.argv[1], os.path.abspath(sys.argv[2])
    for case in (fresh_install, stored_progress, gear_below_the_banner, banner_cool_down, music_once):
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
