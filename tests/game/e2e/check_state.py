#!/usr/bin/env python3
"""End-to-end checks of the game's state, persistence, sound and button bar through the
headless player on the real asset pack: a fresh install, stored progress read at launch
and again at every scene switch, the bar's gear below the banner strip and hidden in
the logo and home scenes, the banner cool-down after the player closes the banner, the
music started once, and the bar at work on the map.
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


def shown_at(found, what, x=None, y=None, shown=True):
    check(len(found) == 1, what + ": one match", found)
    if len(found) != 1:
        return
    node = found[0]
    check(node["shown"] == shown, what + (": shown" if shown else ": hidden"), node)
    if x is not None:
        check(abs(node["x"] - x) < 1e-3 and abs(node["y"] - y) < 1e-3, what + ": at (%g, %g)" % (x, y),
              (node["x"], node["y"]))


def bar_on_the_map():
    # Banner height 0 on the Java side: the strip is the 15-point margin, the gear's
    # centre 50 points in from the left and 50 below the strip.
    gear_y = 1024 - 15 - 50
    dumps, status, err = play([
        CONSENT, "wait 6", "tap start", "wait 3", "scene",
        "find @mainbtn_set_on.png", "find @mainbtn_map.png", "find @mainbtn_next.png", "find @mainbtn_collect.png",
        "tap @mainbtn_set_on.png", "wait 0.5",
        "find @mainbtn_home.png", "find @mainbtn_common.png", "find @mainbtn_set_off.png",
        "tap @mainbtn_music_on.png", "find @mainbtn_music_off.png", "sound",
        "tap 400 300", "wait 0.5", "find @mainbtn_home.png", "scene",
        "tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_home.png", "wait 2", "scene",
        "find @mainbtn_set_on.png",
    ], ["--banner-height", "0"])
    check(status == 0, "bar on the map: exit status", err[-400:])
    if status != 0:
        return
    (on_map, gear, map_button, nxt, collect, home, common, gear_close, music_off, sound, home_folded, still_map,
     at_home, gear_home) = dumps
    check(on_map == {"scene": 3}, "bar on the map: the start button leads to the map", on_map)
    shown_at(gear, "bar on the map: gear", 50, gear_y)
    shown_at(map_button, "bar on the map: no map button on the map", shown=False)
    shown_at(nxt, "bar on the map: no next button on the map", shown=False)
    shown_at(collect, "bar on the map: folded collect right of the gear", 140, gear_y)
    shown_at(home, "bar on the map: unfolded home 90 right of the gear", 140, gear_y)
    shown_at(common, "bar on the map: unfolded common three steps below", 50, gear_y - 270)
    shown_at(gear_close, "bar on the map: the closing gear", 50, gear_y)
    shown_at(music_off, "bar on the map: sound-off after sound-on", 50, gear_y - 90)
    ops = [c["op"] for c in sound]
    check(ops[-2:] == ["stopAllEffects", "pauseMusic"], "bar on the map: the switch goes off", ops[-4:])
    shown_at(home_folded, "bar on the map: a tap outside folds the menu", shown=False)
    check(still_map == {"scene": 3}, "bar on the map: ... and does nothing else", still_map)
    check(at_home == {"scene": 2}, "bar on the map: the home button goes home", at_home)
    shown_at(gear_home, "bar on the map: the bar is hidden at home", shown=False)


def main():
    global PLAYER, ASSETS
    PLAYER, ASSETS = sys.argv[1], os.path.abspath(sys.argv[2])
    for case in (fresh_install, stored_progress, gear_below_the_banner, banner_cool_down, music_once,
                 bar_on_the_map):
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
