#!/usr/bin/env python3
"""End-to-end checks of the platform bridge, the consent panel and the home screen's
stars through the headless player: the banner flags and strip driven by `java EVENT`
and by the stand-in's own ads (both must leave the same state), the 120 s pause, the
strip and banner position around a cut-out, refusing the consent (the app ends and
asks again next launch), touches during the pop-in, the policy link.
Usage: check_platform.py PLAYER ASSETS"""

import json
import os
import subprocess
import sys
import tempfile

PLAYER = ""
ASSETS = ""
failures = []
BANNER_FLAGS = ("BannerVisible", "BannerSuccess", "BannerClose", "RewardVideoSuccess")


def play(lines, extra=(), data=None):
    """Runs a script given as lines in the data folder `data` (a fresh one when None);
    answers the dumps (parsed), the exit status and standard error."""
    def run(folder):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        proc = subprocess.run([PLAYER, "--headless", "--assets", ASSETS, "--data", folder, "--script", "-"]
                              + list(extra), input="\n".join(lines) + "\n", capture_output=True, text=True,
                              env=env, timeout=120)
        return [json.loads(line) for line in proc.stdout.splitlines()], proc.returncode, proc.stderr

    if data is not None:
        return run(data)
    with tempfile.TemporaryDirectory(prefix="lark-platform-e2e-") as folder:
        return run(folder)


def check(condition, what, detail=""):
    if not condition:
        failures.append(what + (": " + str(detail) if detail != "" else ""))


def flags(data):
    return {name: data[name] for name in BANNER_FLAGS}


def shown(found):
    return len(found) == 1 and found[0]["shown"]


def methods(java):
    return [call["method"] for call in java]


# Home is up 2 s after a launch with the consent given: the logo, then the loading screen.
HOME = ["setting yinsi_agree bool true", "wait 2"]


def banner_by_hand():
    dumps, status, err = play(HOME + [
        "data", "java bannerSuccess", "data", "find banner_bg", "find __ads",
        "java bannerClose", "data", "find banner_bg",
        "wait 119.98", "data", "frames 1", "data", "java"])
    check(status == 0, "banner by hand: exit status", err[-400:])
    if status != 0:
        return
    home, loaded, strip, marker, closed, strip2, paused, resumed, java = dumps
    check(flags(home) == {"BannerVisible": True, "BannerSuccess": False, "BannerClose": False,
                          "RewardVideoSuccess": False}, "banner by hand: home wants the banner", flags(home))
    check(loaded["BannerSuccess"] and loaded["BannerVisible"], "banner by hand: loaded", flags(loaded))
    check(shown(strip) and shown(marker), "banner by hand: the strip and its marker show", (strip, marker))
    check(flags(closed) == {"BannerVisible": False, "BannerSuccess": False, "BannerClose": True,
                            "RewardVideoSuccess": False}, "banner by hand: closed", flags(closed))
    check(len(strip2) == 1 and not strip2[0]["visible"], "banner by hand: the strip goes with the close", strip2)
    check(paused["BannerClose"], "banner by hand: still paused one frame before 120 s", flags(paused))
    check(not resumed["BannerClose"], "banner by hand: the pause ends at 120 s", flags(resumed))
    check(methods(java).count("showBanner") == 2, "banner by hand: home's showBanner and the loaded one's",
          methods(java))


def auto_ads_match_the_callbacks():
    auto, status, err = play(HOME + ["wait 3", "data", "find banner_bg"], ["--ads", "auto"])
    check(status == 0, "auto ads: exit status", err[-400:])
    manual, status2, err2 = play(HOME + ["wait 3", "java bannerSuccess", "java rewardVideoSuccess", "data",
                                         "find banner_bg"])
    check(status2 == 0, "auto ads: manual run exit status", err2[-400:])
    if status != 0 or status2 != 0:
        return
    check(flags(auto[0]) == {"BannerVisible": True, "BannerSuccess": True, "BannerClose": False,
                             "RewardVideoSuccess": True}, "auto ads: the stand-in reports by itself",
          flags(auto[0]))
    check(flags(auto[0]) == flags(manual[0]), "auto ads: the same state as the java command's",
          (flags(auto[0]), flags(manual[0])))
    check(shown(auto[1]) and shown(manual[1]), "auto ads: the strip shows both ways", (auto[1], manual[1]))


def cut_out():
    for extra, height, inset in ((["--banner-height", "50"], 65, "0"),
                                 (["--banner-height", "50", "--safe-top", "40"], 105, "40"),
                                 (["--banner-height", "0", "--safe-top", "33"], 48, "33")):
        what = "cut-out %s: " % " ".join(extra)
        dumps, status, err = play(["find banner_bg", "java"], extra)
        check(status == 0, what + "exit status", err[-400:])
        if status != 0:
            continue
        strip, java = dumps
        check(len(strip) == 1 and abs(strip[0]["h"] - height) < 1e-3, what + "strip height", strip)
        sent = [call["args"] for call in java if call["method"] == "setBannerY"]
        check(sent == [[inset]], what + "setBannerY gets the cut-out alone", sent)


def consent_refused():
    with tempfile.TemporaryDirectory(prefix="lark-platform-e2e-") as data:
        dumps, status, err = play(["wait 0.6", "tap disagree", "scene"], data=data)
        check(status == 0, "consent refused: the app ends normally", err[-400:])
        check(dumps == [], "consent refused: nothing runs after onExit", dumps)
        again, status, err = play(["settings", "wait 0.6", "find di", "scene"], data=data)
        check(status == 0, "consent refused: next launch exit status", err[-400:])
        if status == 0:
            settings, dialog, scene = again
            check("yinsi_agree" not in settings, "consent refused: nothing stored", settings)
            check(shown(dialog) and scene == {"scene": 0}, "consent refused: the panel comes again",
                  (dialog, scene))


def consent_pop_in_and_link():
    # The dialog is at its place long before the pop-in ends; a tap there counts only after.
    dumps, status, err = play(["wait 0.4", "tap agree", "wait 0.5", "scene", "settings", "java",
                               "tree", "tap yinsi_lianjie", "tree", "settings"])
    check(status == 0, "consent pop-in: exit status", err[-400:])
    if status != 0:
        return
    scene, settings, java, before, after, settings2 = dumps
    check(scene == {"scene": 0} and "yinsi_agree" not in settings, "consent pop-in: a tap during it does nothing",
          (scene, settings))
    check("showSplash" not in methods(java), "consent pop-in: no splash", methods(java))
    check(len(after["children"]) == len(before["children"]) + 1,
          "consent link: one panel more on the root scene", [c["name"] for c in after["children"]])
    check("yinsi_agree" not in settings2, "consent link: stores nothing", settings2)


def home_stars():
    dumps, status, err = play(HOME + ["wait 3", "find @xingxing.png"], ["--size", "1080x2340"])
    check(status == 0, "home stars: exit status", err[-400:])
    if status != 0:
        return
    stars = dumps[0]
    # Five every 0.1 s, each gone after 1.1 s: 50 to 55 alive at any frame.
    check(50 <= len(stars) <= 55, "home stars: a steady rain", len(stars))
    check(all(0 <= s["x"] <= 1080 + s["w"] and 0 <= s["y"] <= 2340 + s["h"] for s in stars),
          "home stars: inside the window", stars[:3])


def main():
    global PLAYER, ASSETS
    PLAYER, ASSETS = sys.argv[1], os.path.abspath(sys.argv[2])
    for case in (banner_by_hand, auto_ads_match_the_callbacks, cut_out, consent_refused, consent_pop_in_and_link,
                 home_stars):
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
