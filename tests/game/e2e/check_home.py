#!/usr/bin/env python3
"""End-to-end checks of the home screen and the rating and customer-service prompts
through the headless player on the real asset pack: taps before the start button
shows do nothing and a second press is refused; the rating prompt over six map
entries with "quxiao", "close" and "queren" (and a later run that has rated); the
rate, more-games and customer-service buttons with their Java calls.
Usage: check_home.py PLAYER ASSETS"""

import json
import os
import subprocess
import sys
import tempfile

PLAYER = ""
ASSETS = ""
failures = []

# The logo leads to home through the loading screen: the home view is built 1.583 s
# after launch (frame 95), and its start button shows 4 s after that.
HOME_BUILT = 95 / 60


def play(lines, extra=()):
    """Runs a script given as lines; answers the dumps (parsed), the exit status and
    the standard error."""
    with tempfile.TemporaryDirectory(prefix="lark-home-e2e-") as data:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        script = "\n".join(lines) + "\n"
        proc = subprocess.run([PLAYER, "--headless", "--assets", ASSETS, "--data", data, "--script", "-"]
                              + list(extra), input=script, capture_output=True, text=True, env=env, timeout=120)
        dumps = [json.loads(line) for line in proc.stdout.splitlines()]
        return dumps, proc.returncode, proc.stderr


def check(condition, what, detail=""):
    if not condition:
        failures.append(what + (": " + str(detail) if detail != "" else ""))


def calls(java, method):
    return [c for c in java if c["method"] == method]


def shown(found):
    return any(node["shown"] for node in found)


# The walk from home to the map: the start button once it pulses, then the loading
# screen. Back from the map to home: the gear of the button bar, its home button.
TO_MAP = ["wait 4.2", "tap start", "wait 1.5"]
MAP_TO_HOME = ["tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_home.png", "wait 1.3"]


def early_taps_and_one_start():
    lines = ["setting yinsi_agree bool true", "wait 1.6", "find start",
             "tap start", "wait 1.4", "tap start", "wait 2.3", "tap 384 190", "scene", "sound",
             "wait 0.8", "find start", "tap start", "tap start", "tap start", "wait 1.5", "scene", "sound", "java"]
    dumps, status, err = play(lines)
    check(status == 0, "start button: exit status", err[-400:])
    if status != 0:
        return
    start0, scene_early, sound_early, start1, scene_late, sound_late, java = dumps
    check(len(start0) == 1 and start0[0]["scaleX"] == 0, "start button: at scale 0 when home is built", start0)
    check(scene_early == {"scene": 2}, "start button: taps in the first 4 s leave home", scene_early)
    check(not [s for s in sound_early if s["op"] == "playEffect"], "start button: no click before it shows",
          sound_early)
    check(len(start1) == 1 and start1[0]["scaleX"] > 0, "start button: pulsing after 4 s", start1)
    check(scene_late == {"scene": 3}, "start button: the press leads to the map", scene_late)
    clicks = [s for s in sound_late if s["op"] == "playEffect" and s["file"] == "click_btn.mp3"]
    check(len(clicks) == 1, "start button: three quick presses play one click", clicks)
    if clicks:
        hides = [c for c in calls(java, "hideBanner") if c["t"] >= clicks[0]["t"]]
        check(len(hides) == 1, "start button: the scene changes exactly once", hides)
        check(clicks[0]["t"] >= HOME_BUILT + 4.0, "start button: pressed only once it shows", clicks[0])


def rating_later_and_close():
    lines = ["setting yinsi_agree bool true", "wait 1.5"] + TO_MAP + ["find queren"]
    for entry in range(2, 7):
        lines += MAP_TO_HOME + TO_MAP + ["scene", "find queren"]
        if entry == 3:
            # The prompt shields the map's button bar: the gear does not unfold.
            lines += ["tap @mainbtn_set_on.png", "wait 0.5", "find @mainbtn_set_off.png",
                      "tap quxiao", "wait 0.6", "find queren"]
        if entry == 6:
            lines += ["tap close", "wait 0.6", "find queren"]
    lines += ["java", "settings"]
    dumps, status, err = play(lines)
    check(status == 0, "rating, later and close: exit status", err[-600:])
    if status != 0:
        return
    first, rest = dumps[0], dumps[1:]
    check(first == [], "rating: nothing on the first map entry", first)
    prompts = {}
    for entry in range(2, 7):
        scene, found = rest[0], rest[1]
        rest = rest[2:]
        check(scene == {"scene": 3}, "rating: entry %d is on the map" % entry, scene)
        prompts[entry] = shown(found)
        if entry == 3:
            gear_off, after = rest[0], rest[1]
            rest = rest[2:]
            check(not shown(gear_off), "rating: the prompt keeps the button bar from unfolding", gear_off)
            check(after == [], "rating: \"quxiao\" closes the prompt", after)
        if entry == 6:
            after = rest[0]
            rest = rest[1:]
            check(after == [], "rating: \"close\" closes the prompt", after)
    check(prompts == {2: False, 3: True, 4: False, 5: False, 6: True},
          "rating: the prompt on the 3rd and 6th map entries only", prompts)
    java, settings = rest
    check(calls(java, "onCommon") == [], "rating: no rating page without \"queren\"", calls(java, "onCommon"))
    check("has_pingfen" not in settings, "rating: nothing stored without \"queren\"", settings)


def rating_confirm():
    lines = ["setting yinsi_agree bool true", "wait 1.5"] + TO_MAP
    for entry in range(2, 7):
        lines += MAP_TO_HOME + TO_MAP + ["find queren"]
        if entry == 3:
            lines += ["tap queren", "wait 0.6", "find queren", "java", "settings"]
    dumps, status, err = play(lines)
    check(status == 0, "rating, confirm: exit status", err[-600:])
    if status != 0:
        return
    found2, found3, after, java, settings, found4, found5, found6 = dumps
    check(found2 == [] and shown(found3), "rating confirm: the prompt on the 3rd entry", (found2, found3))
    check(after == [], "rating confirm: \"queren\" closes the prompt", after)
    check(len(calls(java, "onCommon")) == 1, "rating confirm: the rating page is asked for once",
          calls(java, "onCommon"))
    check(settings.get("has_pingfen") is True, "rating confirm: \"has_pingfen\" is stored", settings)
    check(found4 == [] and found5 == [] and found6 == [], "rating confirm: no prompt after rating",
          (found4, found5, found6))

    # A later run that has rated: its third map entry asks nothing.
    lines = ["setting yinsi_agree bool true", "setting has_pingfen bool true", "wait 1.5"] + TO_MAP
    for _ in range(2):
        lines += MAP_TO_HOME + TO_MAP + ["scene", "find queren"]
    dumps, status, err = play(lines)
    check(status == 0, "rating, rated run: exit status", err[-600:])
    if status == 0:
        check(dumps == [{"scene": 3}, [], {"scene": 3}, []], "rating: a rated run never shows the prompt", dumps)


def home_buttons():
    lines = ["setting yinsi_agree bool true", "wait 1.6", "find kefu",
             "tap common", "tap moregame", "tap moregame",
             "tap kefu", "wait 0.6", "find kefu_shu",
             "tap kefu", "tap 384 600", "wait 3.5", "tap start", "wait 0.5", "find kefu_shu",
             "tap close", "wait 0.6", "find kefu_shu", "wait 1.5", "scene", "java"]
    dumps, status, err = play(lines, ["--banner-height", "80"])
    check(status == 0, "home buttons: exit status", err[-400:])
    if status != 0:
        return
    kefu, panel, still, gone, scene, java = dumps
    # The button's layout place is 66 points below the top edge; the banner strip is
    # the Java side's 80 points plus the 15-point margin.
    check(len(kefu) == 1 and abs(kefu[0]["y"] - (1024 - 66 - 95)) < 1e-3,
          "home buttons: the customer-service button sits below the banner strip", kefu)
    check(len(calls(java, "onCommon")) == 1, "home buttons: the rate button asks for the rating page",
          calls(java, "onCommon"))
    check(len(calls(java, "onMore")) == 2, "home buttons: each more-games tap calls onMore",
          calls(java, "onMore"))
    check(shown(panel) and len(panel) == 1, "home buttons: the customer-service panel opens", panel)
    check(len(still) == 1 and shown(still), "home buttons: stray taps and start leave the panel up, and one only",
          still)
    check(gone == [], "home buttons: its close button takes it away", gone)
    check(scene == {"scene": 2}, "home buttons: the start button under the panel was not pressed", scene)


def main():
    global PLAYER, ASSETS
    PLAYER, ASSETS = sys.argv[1], os.path.abspath(sys.argv[2])
    for case in (early_taps_and_one_start, rating_later_and_close, rating_confirm, home_buttons):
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
