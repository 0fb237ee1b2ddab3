#!/usr/bin/env python3
"""Acceptance of the game's frame through the headless player on the built asset pack:
the two launch paths and the consent panel, the logo and the loading sequence to the
frame, the back key, scene switches and what each entry asks of the Java side, the
button bar's placement, folds, buttons and scene adaptation, the sound switch, the
banner and reward callbacks, the interstitial throttle, background and foreground.
Usage: accept_frame.py PLAYER ASSETS"""

import concurrent.futures
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading

PLAYER = ""
ASSETS = ""
CONSENT = "setting yinsi_agree bool true"
# With the consent given: the logo at launch, home asked for in frame 30 and built in
# frame 96; its start button answers from 4 s after the build.
HOME_UP = ["wait 1.7"]
TO_MAP = ["wait 4.2", "tap start", "wait 1.5"]
# On the map, a step is chosen on the touch's end: 0.7 s of pop, then the 1.1 s load.
STEP_TO_SCENE = "wait 2"


class Run:
    """One run of the player: `dumps` by label, the exit status and standard error."""

    def __init__(self, dumps, status, err):
        self.dumps, self.status, self.err = dumps, status, err

    def __getitem__(self, label):
        return self.dumps[label]


def play(steps, options=(), data=None):
    """Runs a script. A step is a command, or (label, dump command) whose one line of
    output is kept under the label. `data` is the data folder (a fresh one when None)."""
    labels = [step[0] for step in steps if isinstance(step, tuple)]
    script = "\n".join(step[1] if isinstance(step, tuple) else step for step in steps) + "\n"

    def run(folder):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        proc = subprocess.run([PLAYER, "--headless", "--assets", ASSETS, "--data", folder, "--script", "-"]
                              + list(options), input=script, capture_output=True, text=True, env=env,
                              timeout=240)
        lines = [json.loads(line) for line in proc.stdout.splitlines()]
        return Run(dict(zip(labels, lines)), proc.returncode, proc.stderr)

    if data is not None:
        return run(data)
    with tempfile.TemporaryDirectory(prefix="lark-accept-frame-") as folder:
        return run(folder)


DUMPS = ("scene", "find", "tree", "data", "settings", "java", "sound", "http", "log")


class Session:
    """The player driven line by line through standard input, for checks that must
    find the frame where something happens before they look around it."""

    def __init__(self, options=(), settings=()):
        self._folder = tempfile.TemporaryDirectory(prefix="lark-accept-frame-")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # Standard error goes to a file: a pipe nobody reads could fill and stall the player.
        self._err = open(os.path.join(self._folder.name, "stderr.txt"), "w+")
        data = os.path.join(self._folder.name, "data")
        os.mkdir(data)
        self._proc = subprocess.Popen([PLAYER, "--headless", "--assets", ASSETS, "--data", data,
                                       "--script", "-"] + list(options), stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=self._err, text=True, env=env)
        for line in settings:
            self.send(line)

    def send(self, command):
        """Runs one command; answers its dump (parsed) when it is one."""
        self._proc.stdin.write(command + "\n")
        self._proc.stdin.flush()
        if command.split()[0] in DUMPS:
            line = self._proc.stdout.readline()
            if not line:
                self._err.seek(0)
                raise RuntimeError("the player stopped at '%s': %s" % (command, self._err.read()[-600:]))
            return json.loads(line)
        return None

    def frames_until(self, test, dump, limit):
        """Advances frame by frame until test(dump) holds; answers the frames taken
        (0 when it already holds), None past the limit."""
        for taken in range(limit + 1):
            if test(self.send(dump)):
                return taken
            self.send("frames 1")
        return None

    def scene(self):
        return self.send("scene")["scene"]

    def close(self):
        self._proc.stdin.close()
        status = self._proc.wait(timeout=60)
        self._proc.stdout.close()
        self._err.close()
        self._folder.cleanup()
        return status


class Case:
    """The failures of one case, collected rather than raised so a case reports them all."""

    def __init__(self, name):
        self.name, self.failures = name, []

    def check(self, condition, what, detail=""):
        if not condition:
            self.failures.append("%s: %s%s" % (self.name, what, (": " + str(detail)) if detail != "" else ""))
        return condition

    def ran(self, run):
        return self.check(run.status == 0, "exit status %d" % run.status, run.err[-600:])


def methods(java):
    return [call["method"] for call in java]


def ops(sound):
    return [(call["op"], call["file"]) for call in sound]


def near(a, b, eps=1e-3):
    return abs(a - b) <= eps


def one(found):
    return found[0] if len(found) == 1 else None


def at(node, x, y, eps=1e-3):
    return node is not None and near(node["x"], x, eps) and near(node["y"], y, eps)


def layer(tree, index):
    """The root scene's children are the five layers, bottom to top, then the strip."""
    return tree["children"][index]


# [SECTION] launch


def launch_without_consent(case):
    run = play([("s0", "scene"), ("bar", "find @mainbtn_set_on.png"), "wait 3", ("s3", "scene"),
                ("tree", "tree"), ("logo", "find @logo.png"), ("java", "java"), ("sound", "sound")])
    if not case.ran(run):
        return
    case.check(run["s0"] == {"scene": 0} and run["s3"] == {"scene": 0}, "no scene while the panel waits",
               (run["s0"], run["s3"]))
    tree = run["tree"]
    names = [child["name"] for child in tree["children"]]
    case.check(len(names) == 7 and names[5:] == ["banner_bg", "__ads"], "five layers, then the strip", names)
    main = [child["name"] for child in layer(tree, 1)["children"]]
    case.check(len(main) == 1 and [c["name"] for c in layer(tree, 1)["children"][0]["children"]] == ["yinsi_view"],
               "the consent panel is the main layer's one view", main)
    case.check(run["logo"] == [], "no logo before consent", run["logo"])
    case.check(one(run["bar"]) is not None and not run["bar"][0]["shown"], "the button bar is hidden", run["bar"])
    for method in ("showSplash", "onAllInit", "showBanner", "hideBanner", "showInterstitial"):
        case.check(method not in methods(run["java"]), "no %s before consent" % method, methods(run["java"]))
    case.check(ops(run["sound"]) == [("playEffect", "yinsizhengce_res/tanchukuang.mp3")],
               "the panel's sound and nothing else", ops(run["sound"]))


def consent_pop_in_boundary(case):
    # The dialog scales in for 0.5 s (30 frames); a touch before the end is ignored.
    for frames, agreed in ((29, False), (30, True)):
        run = play(["frames %d" % frames, "down agree", ("settings", "settings"), "up agree", "wait 0.5",
                    ("scene", "scene"), ("java", "java")])
        if not case.ran(run):
            continue
        what = "touch after %d frames" % frames
        case.check(run["settings"].get("yinsi_agree", False) is agreed, what + ": consent stored " + str(agreed),
                   run["settings"])
        case.check(("showSplash" in methods(run["java"])) is agreed, what + ": splash " + str(agreed),
                   methods(run["java"]))
        case.check(run["scene"] == {"scene": 1 if agreed else 0}, what + ": scene", run["scene"])


def consent_agreed(case):
    with tempfile.TemporaryDirectory(prefix="lark-accept-frame-") as data:
        # The touch stores the consent; the dialog's own action hides it and asks for
        # the splash in the next frame, then waits 0.2 s.
        run = play(["wait 0.6", "down agree", ("settings0", "settings"), ("sound", "sound"), "frames 1",
                    ("di", "find di"), ("java", "java"), "cancel", "frames 10", ("before", "scene"), "frames 1",
                    ("after", "scene"),
                    ("bar", "find @mainbtn_set_on.png"), ("panel", "find yinsi_view"), ("logo", "find @logo.png"),
                    ("loading", "find @loading.png"), "frames 29", ("logo_end", "scene"), "frames 1",
                    ("home_asked", "scene"), ("java2", "java"), ("settings", "settings")], data=data)
        if case.ran(run):
            case.check(run["settings0"].get("yinsi_agree") is True, "the touch stores the consent",
                       run["settings0"])
            dialog = one(run["di"])
            case.check(dialog is not None and not dialog["visible"], "the dialog hides", run["di"])
            case.check(ops(run["sound"])[-1] == ("playEffect", "yinsizhengce_res/tanjinkuang.mp3"),
                       "the agree sound", ops(run["sound"]))
            case.check(methods(run["java"])[-1] == "showSplash", "the splash is asked for with the hide",
                       methods(run["java"]))
            # The 0.2 s wait ends in the 12th frame after the touch.
            case.check(run["before"] == {"scene": 0} and run["after"] == {"scene": 1},
                       "the logo 12 frames after the touch", (run["before"], run["after"]))
            case.check(run["panel"] == [], "the switch removes the panel", run["panel"])
            case.check(one(run["logo"]) is not None and one(run["logo"])["shown"], "the logo shows", run["logo"])
            case.check(run["loading"] == [], "the logo comes without the loading screen", run["loading"])
            case.check(one(run["bar"]) is not None and not run["bar"][0]["shown"], "the bar stays hidden on the logo")
            calls = methods(run["java2"])
            case.check(calls.count("onAllInit") == 1 and calls.index("showSplash") < calls.index("onAllInit"),
                       "onAllInit once, after the splash", calls)
            case.check(run["logo_end"] == {"scene": 1} and run["home_asked"] == {"scene": 2},
                       "home asked for 0.5 s (30 frames) after the logo", (run["logo_end"], run["home_asked"]))
            case.check(run["settings"].get("yinsi_agree") is True, "consent stored", run["settings"])
        # The same data folder again: straight to the logo, the splash first.
        again = play([("scene", "scene"), ("panel", "find yinsi_view"), ("logo", "find @logo.png"),
                      ("java", "java")], data=data)
        if case.ran(again):
            case.check(again["scene"] == {"scene": 1} and again["panel"] == [], "second launch: the logo at once",
                       (again["scene"], again["panel"]))
            case.check(one(again["logo"]) is not None, "second launch: the logo picture", again["logo"])
            calls = methods(again["java"])
            case.check(calls[:3] == ["getBannerHeight", "getBannerHeight", "setBannerY"]
                       and calls[3:] == ["showSplash", "hideBanner", "onAllInit"],
                       "second launch: strip, splash, then the logo's switch", calls)


def consent_refused_and_link(case):
    run = play(["wait 0.6", "tap yinsi_lianjie", ("tree", "tree"), ("settings", "settings"), ("scene", "scene"),
                "tap disagree", ("after", "scene")])
    case.check(run.status == 0, "exit status", run.err[-600:])
    names = [child["name"] for child in run["tree"]["children"]]
    case.check(len(names) == 8 and names[5:7] == ["banner_bg", "__ads"], "the policy panel above the strip",
               names)
    case.check("yinsi_agree" not in run["settings"] and run["scene"] == {"scene": 0},
               "the link stores nothing and switches nothing", (run["settings"], run["scene"]))
    # onExit ends the app: nothing after it runs.
    case.check("after" not in run.dumps, "disagree ends the app", run.dumps.get("after"))


# [SECTION] logo and loading screen


def logo_and_loading_frames(case):
    run = play([CONSENT, ("s_launch", "scene"), ("logo0", "find @logo.png"), ("load0", "find @loading.png"),
                "frames 29", ("s29", "scene"), "frames 1", ("s30", "scene"), ("load30", "find @loading.png"),
                ("tree30", "tree"), ("java30", "java"), ("sound30", "sound"),
                "frames 5", ("sound35", "sound"), "frames 1", ("sound36", "sound"),
                "frames 11", ("logo47", "find @logo.png"), "frames 1", ("logo48", "find @logo.png"),
                "frames 47", ("home95", "find start"), ("java95", "java"), "frames 1", ("home96", "find start"),
                ("java96", "java"), ("bar96", "find @mainbtn_set_on.png"), "frames 5",
                ("load101", "find @loading.png"), "frames 1", ("load102", "find @loading.png"), ("tree102", "tree")])
    if not case.ran(run):
        return
    case.check(run["s_launch"] == {"scene": 1} and run["s29"] == {"scene": 1} and run["s30"] == {"scene": 2},
               "logo from launch, home asked for in frame 30", (run["s_launch"], run["s29"], run["s30"]))
    logo = one(run["logo0"])
    case.check(logo is not None and logo["shown"] and at(logo, 384, 512), "the logo centred", run["logo0"])
    case.check(run["load0"] == [], "no loading screen before the logo", run["load0"])
    loading = one(run["load30"])
    case.check(loading is not None and loading["shown"] and at(loading, 384, 512), "the loading picture centred",
               run["load30"])
    effects = layer(run["tree30"], 4)["children"]
    case.check(len(effects) == 1, "the loading view is the effect layer's only child", effects)
    case.check(methods(run["java30"])[-1] == "hideBanner", "the switch hides the banner first",
               methods(run["java30"]))
    case.check(ops(run["sound30"])[-1] == ("stopAllEffects", ""), "the switch stops the effects",
               ops(run["sound30"]))
    preloads = [("preloadEffect", name) for name in
                ("click_btn.mp3", "lingling.mp3", "shua.mp3", "tumo.mp3", "xiangji.mp3", "xingxing.mp3")]
    case.check([o for o in ops(run["sound35"]) if o[0] == "preloadEffect"] == [],
               "no preload before 0.1 s", ops(run["sound35"]))
    case.check([o for o in ops(run["sound36"]) if o[0] == "preloadEffect"] == preloads,
               "six preloads in order 0.1 s into the loading screen", ops(run["sound36"]))
    case.check(len(run["logo47"]) == 1 and run["logo48"] == [], "the old view goes 0.3 s in",
               (run["logo47"], run["logo48"]))
    case.check(run["home95"] == [] and len(run["home96"]) >= 1, "the home view is built 1.1 s in",
               (run["home95"], run["home96"]))
    case.check("showBanner" not in methods(run["java95"]) and methods(run["java96"]).count("showBanner") == 1,
               "home shows the banner as it is built", methods(run["java96"]))
    case.check(one(run["bar96"]) is not None and not run["bar96"][0]["shown"], "the bar is hidden at home")
    case.check(len(run["load101"]) == 1 and run["load102"] == [], "the loading screen goes 1.2 s in",
               (run["load101"], run["load102"]))
    # Home's stars have no children; the loading view holds its picture.
    case.check(not any(c["children"] for c in layer(run["tree102"], 4)["children"]),
               "nothing of the loading view stays", layer(run["tree102"], 4)["children"])


def tall_window_pictures(case):
    run = play([CONSENT, ("logo", "find @logo.png"), "frames 30", ("loading", "find @loading.png")],
               ["--size", "1080x2340"])
    if not case.ran(run):
        return
    # Both cover the window: 768 × 1024 at 2340 / 1024, centred.
    for label in ("logo", "loading"):
        node = one(run[label])
        case.check(node is not None and near(node["w"], 1755, 0.01) and near(node["h"], 2340, 0.01)
                   and at(node, 540, 1170, 0.01), label + " covers the tall window", run[label])


def background_holds_the_clock(case):
    run = play([CONSENT, "frames 10", "background", "wait 5", ("s_bg", "scene"), "foreground", "frames 19",
                ("s29", "scene"), "frames 1", ("s30", "scene"), "wait 2", "background", "wait 1", "foreground",
                ("sound", "sound")])
    if not case.ran(run):
        return
    case.check(run["s_bg"] == {"scene": 1}, "nothing moves in the background", run["s_bg"])
    case.check(run["s29"] == {"scene": 1} and run["s30"] == {"scene": 2},
               "the logo's timer resumes where it was (frame 30 of engine time)", (run["s29"], run["s30"]))
    case.check(not any(o[0] in ("pauseMusic", "resumeMusic") for o in ops(run["sound"])),
               "no music pause or resume around the background", ops(run["sound"]))


def layouts_fit_the_window(case):
    # The consent layout is designed for 680 × 1024, fitted and centred; its dialog is
    # put at the window's centre. The map's play area (768 × 1024) is fitted and
    # centred, its background covers the window from the bottom edge.
    for w, h in ((768, 1024), (1080, 2340), (1536, 1024)):
        what = "%dx%d" % (w, h)
        s680 = min(w / 680, h / 1024)
        s768, big = min(w / 768, h / 1024), max(w / 768, h / 1024)
        run = play(["wait 0.6", ("panel", "find yinsi_view"), ("di", "find di")], ["--size", "%dx%d" % (w, h)])
        mapped = play([CONSENT] + HOME_UP + TO_MAP + [("ditu", "find ditu"), ("bj", "find ditu_bj")],
                      ["--size", "%dx%d" % (w, h)])
        if not (case.ran(run) and case.ran(mapped)):
            continue
        expected = {"panel": (680 * s680, 1024 * s680, w / 2, h / 2, s680),
                    "di": (560 * s680, 700 * s680, w / 2, h / 2, 1.0)}
        for label, (ew, eh, ex, ey, scale) in expected.items():
            node = one(run[label])
            case.check(node is not None and near(node["w"], ew, 0.01) and near(node["h"], eh, 0.01)
                       and at(node, ex, ey, 0.01) and near(node["scaleX"], scale, 1e-5),
                       "%s: %s %gx%g at (%g, %g)" % (what, label, ew, eh, ex, ey), run[label])
        ditu, bj = one(mapped["ditu"]), one(mapped["bj"])
        case.check(ditu is not None and near(ditu["scaleX"], s768, 1e-5) and at(ditu, w / 2, h / 2, 0.01),
                   what + ": the map fitted and centred", ditu)
        case.check(bj is not None and near(bj["scaleX"], big, 1e-5) and near(bj["y"] - bj["h"] / 2, 0, 0.01)
                   and near(bj["x"], w / 2, 0.01), what + ": its background covering from the bottom", bj)


# [SECTION] back key


def back_key(case):
    for where, steps in (("consent panel", ["wait 0.6"]), ("home", [CONSENT] + HOME_UP)):
        run = play(steps + ["key back", "key back", ("exit", "find tuichu_view"), ("tree", "tree"), "wait 1",
                            "key back", ("later", "find tuichu_view")])
        if not case.ran(run):
            continue
        names = [child["name"] for child in run["tree"]["children"]]
        case.check(len(run["exit"]) == 1 and names[-1] == "tuichu_view" and names[5:7] == ["banner_bg", "__ads"],
                   where + ": one exit panel, on the root scene above the strip", names)
        case.check(len(run["later"]) == 1, where + ": a third press while it is up adds none", run["later"])


# [SECTION] scene switches


def switch_from_home_to_map(case):
    session = Session(settings=[CONSENT])
    try:
        session.send(HOME_UP[0])
        session.send("wait 1")
        case.check(len(session.send("find @xingxing.png")) > 0, "stars fall at home")
        session.send("wait 3.2")
        # Changed behind the game's back: the switch itself reads the store again.
        session.send("setting coin int 5")
        session.send("tap start")
        taken = session.frames_until(lambda s: s["scene"] == 3, "scene", 120)
        if not case.check(taken is not None, "the start button switches to the map"):
            return
        case.check(session.send("find @xingxing.png") == [], "the switch clears the stars")
        effects = layer(session.send("tree"), 4)["children"]
        case.check(len(effects) == 1 and one(session.send("find @loading.png")) is not None,
                   "the loading view is all the effect layer holds", effects)
        java = session.send("java")
        case.check(methods(java)[-1] == "hideBanner", "the banner is hidden at the switch", methods(java)[-3:])
        data = session.send("data")
        case.check(data["BannerVisible"] is False and data["CoinNum"] == 5, "banner flag down, progress re-read",
                   (data["BannerVisible"], data["CoinNum"]))
        case.check(ops(session.send("sound"))[-1] == ("stopAllEffects", ""), "the effects are stopped")
        switch_t = java[-1]["t"]
        session.send("frames 65")
        case.check(session.send("find ditu") == [] and session.send("find start") == [],
                   "neither view in the frame before the build")
        session.send("frames 1")
        case.check(len(session.send("find ditu")) == 1, "the map is built 1.1 s after the switch")
        java = session.send("java")
        shows = [c for c in java if c["method"] == "showBanner" and c["t"] > switch_t]
        case.check(len(shows) == 1 and near(shows[0]["t"] - switch_t, 1.1, 1e-4), "the banner asked for with it",
                   shows)
        case.check(one(session.send("find @mainbtn_set_on.png"))["shown"], "the bar shows on the map")
        session.send("wait 1")
        case.check(session.send("find @xingxing.png") == [], "no stars away from home")
        music = [c["file"] for c in session.send("sound") if c["op"] == "playMusic"]
        case.check(music == ["sound/bg.mp3"], "the music started once, at home", music)
    finally:
        case.check(session.close() == 0, "exit status")


def second_switch_wins(case):
    # From skin care: home, then the map 43 frames later, while the first loading
    # screen still has 23 frames to go before it would build home.
    session = Session(settings=[CONSENT])
    try:
        for command in HOME_UP + TO_MAP + ["tap step#1", STEP_TO_SCENE, "tap @mainbtn_set_on.png", "wait 0.5"]:
            session.send(command)
        java0 = len(session.send("java"))
        session.send("down @mainbtn_home.png")
        session.send("up @mainbtn_home.png")
        case.check(session.scene() == 2, "the first switch")
        # The fold shows the opening gear again 0.3 s later.
        session.send("frames 19")
        session.send("tap @mainbtn_set_on.png")
        session.send("frames 20")
        session.send("down @mainbtn_map.png")
        session.send("up @mainbtn_map.png")
        frames = 19 + 2 + 20
        case.check(session.scene() == 3, "the second switch")
        case.check(len(session.send("find @loading.png")) == 1 and len(layer(session.send("tree"), 4)["children"])
                   == 1, "one loading screen: the first went with the effect layer")
        session.send("frames %d" % (66 - frames))
        case.check(session.send("find start") == [], "home is never built")
        session.send("frames %d" % (frames - 1))
        case.check(session.send("find ditu") == [], "the map not yet, one frame before its 1.1 s")
        session.send("frames 1")
        case.check(len(session.send("find ditu")) == 1, "the map 1.1 s after the second switch")
        session.send("frames 6")
        case.check(session.send("find @loading.png") == [] and session.scene() == 3, "and only the map")
        calls = methods(session.send("java")[java0:])
        case.check(calls == ["hideBanner", "hideBanner", "showBanner"], "one entry's banner", calls)
        bar = one(session.send("find @mainbtn_set_on.png"))
        case.check(bar is not None and bar["shown"], "the bar adapted to the map")
    finally:
        case.check(session.close() == 0, "exit status")


def pop_ups_go_with_the_loading_screen(case):
    # The photo panel stays on the pop-up layer, open, taking no touch of its own:
    # the map button still answers, and the panel goes 0.3 s into the switch.
    run = play([CONSENT] + HOME_UP + TO_MAP + [
        "tap step#1", STEP_TO_SCENE, "tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_save.png", "wait 0.5",
        # The save button leaves the menu open.
        ("ui0", "tree"), "down @mainbtn_map.png", "up @mainbtn_map.png",
        "frames 17", ("ui17", "tree"), "frames 1", ("ui18", "tree"), "wait 1", ("d", "data"),
        ("strip", "find banner_bg")])
    if not case.ran(run):
        return
    counts = [len(layer(run[label], 3)["children"]) for label in ("ui0", "ui17", "ui18")]
    case.check(counts[0] >= 1 and counts[1] == counts[0] and counts[2] == 0,
               "the pop-up layer is cleared 18 frames into the loading screen", counts)
    case.check(run["d"]["BannerVisible"] is True, "the map asks for the banner again", run["d"]["BannerVisible"])


def home_again(case):
    run = play([CONSENT] + HOME_UP + TO_MAP + [
        "tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_home.png", "wait 1.2", ("scene", "scene"),
        "wait 1", ("stars", "find @xingxing.png"), ("bar", "find @mainbtn_set_on.png"), ("sound", "sound"),
        ("data", "data"), ("java", "java")])
    if not case.ran(run):
        return
    case.check(run["scene"] == {"scene": 2}, "home again", run["scene"])
    case.check(len(run["stars"]) >= 50, "the stars fall again", len(run["stars"]))
    case.check(one(run["bar"]) is not None and not run["bar"][0]["shown"], "the bar is hidden", run["bar"])
    music = [c["file"] for c in run["sound"] if c["op"] == "playMusic"]
    case.check(music == ["sound/bg.mp3"], "the music is started by the first visit only", music)
    case.check(run["data"]["FirstHome"] is True, "the first visit is remembered for the run")
    case.check(methods(run["java"]).count("showBanner") == 3, "home, map, home: a banner each",
               methods(run["java"]).count("showBanner"))


def effects_cleared_by_switch(case):
    # The map's tap sparkles on the effect layer, at the step, at the small scale;
    # the switch 0.7 s after the touch's end takes them away.
    w, h = 1080, 2340
    scale = min(w / 768, h / 1024)
    run = play([CONSENT] + HOME_UP + TO_MAP + [
        ("step", "find step#2"), "down step#2", "up step#2", "frames 1", ("tree1", "tree"), "frames 40",
        ("tree41", "tree"), ("s41", "scene"), "frames 1", ("tree42", "tree"), ("s42", "scene")],
        ["--size", "%dx%d" % (w, h)])
    if not case.ran(run):
        return
    step = one(run["step"])
    for label in ("tree1", "tree41"):
        effects = layer(run[label], 4)["children"]
        sparkles = effects[0] if len(effects) == 1 else None
        case.check(sparkles is not None and at(sparkles, step["x"], step["y"], 0.01)
                   and near(sparkles["scaleX"], scale, 1e-5), label + ": one burst at the step, small scale",
                   effects)
    case.check(run["s41"] == {"scene": 3} and run["s42"] == {"scene": 7}, "the switch 42 frames after the touch",
               (run["s41"], run["s42"]))
    effects = layer(run["tree42"], 4)["children"]
    case.check(len(effects) == 1 and effects[0]["children"] and effects[0]["children"][0]["w"] > 1000,
               "the switch leaves the loading view alone on the effect layer", effects)


def fresh_state_and_store(case):
    defaults = {"BannerSuccess": False, "ISAPPQUEST": False, "BannerClose": False, "FirstHome": False,
                "CoinNum": 0, "MapRoleX": 0, "MapRoleY": 0, "Map": 0, "SaveFace": None, "BoyType": 1,
                "MeiMao1": 1, "JieMao1": 1, "YanYing": 1, "YanXian": 1, "TongKong": 1, "SaiHong": 1, "KouHong": 1,
                "TouFa": 2, "TouShi": 0, "YiFu": 1, "Shoe": 1, "TouSha": 0, "XiangLian": 0, "ErHuan": 0,
                "ShouChi": 0, "ShangYi": 0, "XiaYi": 0, "DanGao": 1, "NaiYou": 0, "DanGaoZhuangShi": 0, "Hua": 0,
                "BannerVisible": False, "RewardVideoStepNum": 0, "OpenLock": None, "RewardVideoSuccess": False}
    run = play([("data", "data")] + ["wait 0.6", "tap agree", "wait 3"] + [("settings", "settings")])
    if case.ran(run):
        case.check(run["data"] == defaults, "a fresh install's state store, field by field",
                   {k: v for k, v in run["data"].items() if defaults.get(k, "?") != v})
        case.check(run["settings"] == {"yinsi_agree": True}, "reading writes nothing back", run["settings"])
    stored = play([CONSENT, "setting coin int -3", "setting map int 4", "setting map_role_x float 2.5",
                   "setting map_role_y float -1.25", "setting rewardVideoStepNum int 9", ("data", "data")])
    if case.ran(stored):
        got = {k: stored["data"][k] for k in ("CoinNum", "Map", "MapRoleX", "MapRoleY", "RewardVideoStepNum")}
        case.check(got == {"CoinNum": -3, "Map": 4, "MapRoleX": 2.5, "MapRoleY": -1.25, "RewardVideoStepNum": 9},
                   "stored progress read before the first screen", got)


# Where each step of the map leads, and how the entry treats the bar and the ads:
# (tap, scene, interstitial asked for, next button shown).
ENTRIES = (("step#1", 6, True, False), ("step#2", 7, True, True), ("step#3", 8, None, True),
           ("step#4", 9, True, False), ("step#5", 5, True, False), ("step#6", 11, False, False),
           ("jiangbei", 12, False, False))


def scene_entries(case):
    def entry(row):
        target, scene, interstitial, next_shown = row
        run = play([CONSENT] + HOME_UP + TO_MAP + [("java0", "java"), "tap " + target, STEP_TO_SCENE,
                                                    ("scene", "scene"), ("java", "java"),
                                                    ("bar", "find @mainbtn_set_on.png"),
                                                    ("next", "find @mainbtn_next.png"),
                                                    ("map", "find @mainbtn_map.png")])
        return row, run

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        results = list(pool.map(entry, ENTRIES))
    for (target, scene, interstitial, next_shown), run in results:
        what = "%s -> scene %d" % (target, scene)
        if not case.check(run.status == 0, what + ": exit status", run.err[-600:]):
            continue
        case.check(run["scene"] == {"scene": scene}, what + ": scene", run["scene"])
        new = run["java"][len(run["java0"]):]
        calls = methods(new)
        case.check(calls[:1] == ["hideBanner"] and "showBanner" in calls, what + ": banner hidden, then shown",
                   calls)
        if calls[:1] == ["hideBanner"] and "showBanner" in calls:
            built = new[calls.index("showBanner")]["t"]
            case.check(near(built - new[0]["t"], 1.1, 1e-4), what + ": the view built 1.1 s after the switch",
                       (new[0]["t"], built))
        if interstitial is not None:
            asked = "showInterstitial" in calls
            case.check(asked == interstitial, what + ": interstitial " + str(interstitial), calls)
            if asked:
                case.check(calls.index("showInterstitial") > calls.index("showBanner"),
                           what + ": the interstitial after the banner", calls)
        case.check(one(run["bar"]) is not None and run["bar"][0]["shown"], what + ": the bar shows", run["bar"])
        case.check(one(run["next"]) is not None and run["next"][0]["visible"] == next_shown,
                   what + ": next button shown " + str(next_shown), run["next"])
        case.check(one(run["map"]) is not None and run["map"][0]["shown"], what + ": map button shown", run["map"])


# [SECTION] the publisher's service on the first home visit


class Service:
    """A local stand-in of the publisher's web service: the policy text, the four
    catalogue lists (those in `failing` answer 404) and the icon pictures."""

    LISTS = {"/port/api/appList?type=1": "tuichu", "/port/api/appList?type=2": "xin",
             "/port/api/appList?type=5": "huobao", "/port/api/activityList": "chapin"}

    def __init__(self, failing=()):
        with open(os.path.join(ASSETS, "common", "hei.png"), "rb") as f:
            picture = f.read()
        service = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                body, kind = None, "application/json"
                if self.path == "/port/api/protocal?p_type=1":
                    body = json.dumps({"data": {"p_content": "<p>Rules</p><p>More&nbsp;rules</p>"}})
                elif self.path in Service.LISTS and Service.LISTS[self.path] not in failing:
                    name = Service.LISTS[self.path]
                    body = json.dumps({"data": {"apps": [{"app_id": 1, "app_name": name + "1",
                                                          "app_link": "market://" + name,
                                                          "app_image": service.base + "/icon/" + name + ".png",
                                                          "ac_image1": service.base + "/icon/act.png",
                                                          "ac_image2": ""}]}})
                elif self.path.startswith("/icon/"):
                    body, kind = picture, "image/png"
                data = body.encode() if isinstance(body, str) else body
                self.send_response(200 if data is not None else 404)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(data or b"")))
                self.end_headers()
                self.wfile.write(data or b"")

            def log_message(self, *args):
                pass

        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.base = "http://127.0.0.1:%d" % self._server.server_address[1]
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


def requests_of(http_dump):
    """(path after "/port/" or "/icon/", tag) of each request."""
    return [(entry["url"].split("/port/")[-1].split("/icon/")[-1], entry["tag"]) for entry in http_dump]


LIST_REQUESTS = [("api/appList?type=1", "http_tuichu_app"), ("api/appList?type=2", "http_xin_app"),
                 ("api/appList?type=5", "http_huobao_app"), ("api/activityList", "http_chapin_app")]
POLICY_REQUEST = [("api/protocal?p_type=1", "http_yinsizhengce")]
MAP_TO_HOME = ["tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_home.png", "wait 1.2"]


def first_home_requests(case):
    # (what the service does, the lists it fails): the first visit asks for the
    # policy and the four lists; a later one asks again for all four only while one
    # has not come.
    for label, failing in (("no service", None), ("all answered", ()), ("one list failing", ("chapin",))):
        service = Service(failing) if failing is not None else None
        try:
            options = ["--service", service.base] if service else []
            run = play([CONSENT] + HOME_UP + [("http1", "http"), ("data1", "data"), ("log1", "log")] + TO_MAP
                       + MAP_TO_HOME + [("http2", "http"), ("data2", "data"), ("log2", "log")], options)
        finally:
            if service:
                service.close()
        what = label + ": "
        if not case.check(run.status == 0, what + "exit status", run.err[-600:]):
            continue
        first = requests_of(run["http1"])
        complete = failing == ()
        icons = [("tuichu.png", "tuichu_tuichu1"), ("xin.png", "xin_xin1"), ("huobao.png", "huobao_huobao1"),
                 ("act.png", "chapin_chapin1")] if complete else []
        case.check(first == POLICY_REQUEST + LIST_REQUESTS + icons, what + "the first visit's requests", first)
        case.check(run["data1"]["ISAPPQUEST"] is complete, what + "catalogue complete " + str(complete))
        texts = list(run["log1"])
        fails = [t for t in texts if t.startswith("http fail: ")]
        case.check(len(fails) == (5 if service is None else len(failing or ())),
                   what + "one failure line per failed request", fails)
        if service is None:
            case.check(all(t == "http fail: no service address set" for t in fails),
                       what + "each failure says that no address is set", fails)
        if service:
            case.check("http yinsizhengce neirong:<p>Rules</p><p>More&nbsp;rules</p>" in texts,
                       what + "the policy text arrives", texts)
        again = requests_of(run["http2"])[len(first):]
        case.check(again == ([] if complete else LIST_REQUESTS), what + "home again asks for the lists only "
                   + ("while one is missing" if not complete else "never"), again)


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


def bar_geometry(case):
    # (window, Java side's banner height, cut-out, scene to look at): the strip is the
    # banner + 15 + the cut-out; s the small scale; the gear and next pictures 80 wide.
    rows = (((768, 1024), 0, 0, "step#1"), ((1080, 2340), 50, 40, "step#1"), ((1080, 2340), 50, 40, None))
    for (w, h), banner, cut, target in rows:
        what = "%dx%d banner %d cut-out %d %s" % (w, h, banner, cut, target or "map")
        scale = min(w / 768, h / 1024)
        f = 90 * scale
        ox, oy = 50 * scale, h - (banner + 15 + cut) - 50 * scale
        steps = [CONSENT] + HOME_UP + TO_MAP + ((["tap " + target, STEP_TO_SCENE]) if target else [])
        steps += ["wait 0.5"] + bar_dumps("f_") + ["tap @mainbtn_set_on.png", "wait 0.5"] + bar_dumps("u_")
        # Folded again by a tap outside the buttons as soon as the closing gear shows,
        # while the buttons still swing back upright.
        steps += ["tap @mainbtn_set_off.png", "wait 0.5", "tap @mainbtn_set_on.png", "wait 0.3",
                  "tap %g %g" % (w / 2, h / 2), "wait 0.5"] + bar_dumps("r_")
        run = play(steps, ["--size", "%dx%d" % (w, h), "--banner-height", str(banner), "--safe-top", str(cut)])
        if not case.check(run.status == 0, what + ": exit status", run.err[-600:]):
            continue
        on_map = target is None
        for prefix, rest, label in (("f_", FOLDED, "folded"), ("u_", UNFOLDED, "unfolded"),
                                    ("r_", FOLDED, "folded mid-unfold")):
            for name, (dx, dy, shown) in rest.items():
                node = one(run[prefix + name])
                if on_map and name == "map":
                    shown = False
                ok = node is not None and node["visible"] == shown and near(node["rotation"], 0) and (
                    not shown or at(node, ox + dx * f, oy + dy * f))
                case.check(ok, "%s: %s %s at (%g, %g) shown %s" % (what, label, name, dx, dy, shown), node)
            steps_down = (6 if label == "unfolded" else 3) - (1 if on_map else 0)
            games = more_games(run[prefix + "tree"])
            case.check(at(games, ox, oy - (steps_down * f + 20)), "%s: %s more-games button %g steps down" %
                       (what, label, steps_down), (games["x"], games["y"]))
            nxt = one(run[prefix + "next"])
            case.check(at(nxt, w - 50 * scale, oy), what + ": next button in the top-right corner", nxt)


def next_button_pulse(case):
    for (w, h) in ((768, 1024), (1080, 2340)):
        scale = min(w / 768, h / 1024)
        run = play([CONSENT, "frames 45", ("f45", "find @mainbtn_next.png"), "frames 45",
                    ("f90", "find @mainbtn_next.png"), "frames 90", ("f180", "find @mainbtn_next.png"),
                    "frames 90", ("f270", "find @mainbtn_next.png")], ["--size", "%dx%d" % (w, h)])
        if not case.ran(run):
            continue
        # From s to 0.8 s in 1.5 s, then to 1.2 s in 1.5 s, for ever.
        for label, factor in (("f45", 0.9), ("f90", 0.8), ("f180", 1.2), ("f270", 0.8)):
            node = one(run[label])
            case.check(node is not None and near(node["scaleX"], factor * scale, 1e-4)
                       and near(node["scaleY"], factor * scale, 1e-4),
                       "%dx%d: scale %g s after frame %s" % (w, h, factor, label[1:]), node)


def new_ops(before, after):
    return [(c["op"], c["file"]) for c in after[len(before):]]


def sound_switch(case):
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
    if not case.ran(run):
        return
    expected = (("s0", "s1", [click, ("stopAllEffects", ""), ("pauseMusic", "")],
                 "off: the click, then every effect stopped and the music paused"),
                ("s1", "s2", [], "off: a video's close resumes nothing"),
                ("s2", "s3", [], "off: the tap that folds is silent"),
                ("s3", "s4", [], "off: the gear's click is not played"),
                ("s4", "s5", [("resumeMusic", "")], "on: the music resumes, the click was not played"),
                ("s5", "s6", [("resumeMusic", "")], "on: a video's close resumes the music"),
                ("s6", "s7", [click], "on: clicks again"))
    for before, after, ops_expected, what in expected:
        got = new_ops(run[before], run[after])
        case.check(got == ops_expected, "sound " + what, got)
    case.check(not one(run["on"])["visible"] and one(run["off"])["visible"], "the off button stands in")
    case.check(one(run["on2"])["visible"], "the on button is back")
    case.check(run["still"] == {"scene": 3}, "the folding tap does not reach the map", run["still"])
    case.check(run["scene"] == {"scene": 6} and click in new_ops(run["s7"], run["s8"]),
               "the step answers with its click", (run["scene"], new_ops(run["s7"], run["s8"])))
    case.check(not any(o[0] == "playMusic" for o in new_ops(run["s0"], run["s8"])), "no music restarted")


def next_button_celebration(case):
    # Dress-up shows the next button from the start; its press ends on the map 2.5 s
    # (150 frames) after the touch's end.
    w, h = 768, 1024
    run = play([CONSENT] + HOME_UP + TO_MAP + ["tap step#3", STEP_TO_SCENE, ("s0", "sound"),
                                               "down @mainbtn_next.png", "up @mainbtn_next.png",
                                               ("next", "find @mainbtn_next.png"), ("s1", "sound"),
                                               ("tree0", "tree"), ("qiu1", "find @common/qiu1.png"),
                                               ("qiu4", "find @common/qiu4.png"), "frames 30", ("tree30", "tree"),
                                               "tap @mainbtn_set_on.png", "wait 0.5",
                                               ("gear", "find @mainbtn_set_off.png"), "frames 87",
                                               ("s149", "scene"), "frames 1", ("s150", "scene")])
    if not case.ran(run):
        return
    case.check(not one(run["next"])["visible"], "the next button hides at the press", run["next"])
    got = new_ops(run["s0"], run["s1"])
    case.check(got[:1] == [("playEffect", "click_btn.mp3")] and got[1:] == [("playEffect", "hecai.mp3")] * 2,
               "the click, then the panel's cheer and the bar's", got)

    def balloons(tree):
        # The main layer holds the scene view, then the panel.
        panel = layer(tree, 1)["children"][1:]
        return panel[0]["children"] if len(panel) == 1 else None

    start, later = balloons(run["tree0"]), balloons(run["tree30"])
    if case.check(start is not None and len(start) == 8, "the step panel with eight balloons on the main layer",
                  start):
        for i, balloon in enumerate(start):
            k = i % 4 + 1
            case.check(near(balloon["x"], w / 5 * k, 1e-3) and near(balloon["y"] + balloon["h"] / 2, 0)
                       and near(balloon["scaleX"], 2), "balloon %d just below the bottom at %d/5, twice the scale"
                       % (i, k), balloon)
        for label, k in (("qiu1", 1), ("qiu4", 4)):
            case.check(len(run[label]) == 2 and all(near(b["x"], w / 5 * k, 1e-3) for b in run[label]),
                       "two balloons of picture %d in column %d" % (k, k), run[label])
        if case.check(later is not None and len(later) == 8, "all eight still rising after 0.5 s", later):
            case.check(all(later[i]["y"] > start[i]["y"] for i in range(4)), "balloons 0-3 rise at once",
                       [b["y"] for b in later])
            case.check(all(near(later[i]["y"], start[i]["y"]) for i in range(4, 8)), "balloons 4-7 wait 0.8 s",
                       [b["y"] for b in later])
    case.check(one(run["gear"]) is not None and not one(run["gear"])["visible"],
               "the panel takes the tap meant for the gear", run["gear"])
    case.check(run["s149"] == {"scene": 8} and run["s150"] == {"scene": 3}, "the map 150 frames after the press",
               (run["s149"], run["s150"]))


def bar_buttons(case):
    # On the skin-care scene, unfolded: (button, what it must do).
    click = ("playEffect", "click_btn.mp3")
    rows = ("home", "map", "save", "common", "collect")
    for name in rows:
        run = play([CONSENT] + HOME_UP + TO_MAP + [
            "tap step#1", STEP_TO_SCENE, "tap @mainbtn_set_on.png", "wait 0.5", ("java0", "java"), ("s0", "sound"),
            ("tree0", "tree"), ("d0", "data"), "down @mainbtn_%s.png" % name, "up @mainbtn_%s.png" % name,
            ("scene", "scene"), ("java1", "java"), ("s1", "sound"), ("tree1", "tree"), ("d1", "data"),
            "frames 12", ("b12", "find @mainbtn_%s.png" % name), "frames 12", ("b24", "find @mainbtn_%s.png" % name),
            "wait 2", ("later", "scene"), ("gear", "find @mainbtn_set_on.png")])
        if not case.check(run.status == 0, name + ": exit status", run.err[-600:]):
            continue
        java = methods(run["java1"][len(run["java0"]):])
        got = new_ops(run["s0"], run["s1"])
        ui0, ui1 = len(layer(run["tree0"], 3)["children"]), len(layer(run["tree1"], 3)["children"])
        if name in ("home", "map"):
            scene = 2 if name == "home" else 3
            case.check(run["scene"] == {"scene": scene} and run["later"] == {"scene": scene},
                       name + ": switches through the loading screen", (run["scene"], run["later"]))
            # The click after the switch, which stops every effect.
            case.check(got == [("stopAllEffects", ""), click], name + ": effects stopped, then the click", got)
            case.check(java[:1] == ["hideBanner"], name + ": the banner goes at the switch", java)
            gear = one(run["gear"])
            case.check(gear is not None and gear["shown"] == (name == "map") and gear["visible"],
                       name + ": the bar " + ("shows" if name == "map" else "is hidden"), run["gear"])
            continue
        case.check(run["scene"] == {"scene": 6} and run["later"] == {"scene": 6}, name + ": no switch",
                   (run["scene"], run["later"]))
        if name == "collect":
            case.check(got == [click, ("playEffect", "hecai.mp3")], name + ": the click, then the cheer", got)
            bar = layer(run["tree1"], 2)["children"]
            case.check(len(bar) == len(layer(run["tree0"], 2)["children"]) + 8, name + ": eight balloons on the bar",
                       len(bar))
            case.check(ui1 == ui0 + 1, name + ": the album on the pop-up layer", (ui0, ui1))
            continue
        case.check(got == [click], name + ": the click", got)
        if name == "save":
            case.check(ui1 == ui0 + 1, name + ": the photo panel on the pop-up layer", (ui0, ui1))
            case.check(java == ["hideBanner"] and run["d0"]["BannerVisible"] and not run["d1"]["BannerVisible"],
                       name + ": the banner hidden while it is up", java)
        else:
            case.check(java == ["showCommon"] and ui1 == ui0, name + ": showCommon and nothing else", (java, ui1))
        # The pulse: to 1.2 times in 0.2 s, back in 0.2 s.
        for label, factor in (("b12", 1.2), ("b24", 1.0)):
            node = one(run[label])
            case.check(node is not None and near(node["scaleX"], factor, 1e-4),
                       "%s: scale %g after %s frames" % (name, factor, label[1:]), run[label])


# [SECTION] advertisements


def interstitial_throttle(case):
    # Skin care asks for one; make-up entered 1799 frames later may not, 1800 later
    # must. A step tap ends in its scene's entry 1 + 42 + 66 frames after the touch:
    # the touch's frame, the map's 0.7 s pop, the 1.1 s loading screen.
    for aim, expected in ((1799, 1), (1800, 2)):
        session = Session(settings=[CONSENT])
        try:
            for command in HOME_UP + TO_MAP + ["tap step#1"]:
                session.send(command)
            if not case.check(session.frames_until(lambda j: "showInterstitial" in methods(j), "java", 300)
                              is not None, "skin care asks for an interstitial"):
                continue
            frames = 0
            for command, n in (("tap @mainbtn_set_on.png", 2), ("wait 0.5", 30), ("tap @mainbtn_map.png", 2),
                               ("wait 2", 120), ("frames %d" % (aim - 109 - 154), aim - 109 - 154)):
                session.send(command)
                frames += n
            shows = methods(session.send("java")).count("showBanner")
            session.send("tap step#2")
            taken = session.frames_until(lambda j: methods(j).count("showBanner") == shows + 1, "java", 300)
            java = session.send("java")
            case.check(taken is not None and frames + 2 + taken == aim, "make-up entered %d frames on" % aim,
                       None if taken is None else frames + 2 + taken)
            case.check(methods(java).count("showInterstitial") == expected and session.scene() == 7,
                       "%d frames on: %d interstitial(s) in all" % (aim, expected), methods(java)[-4:])
        finally:
            case.check(session.close() == 0, "exit status")


def banner_through_switches(case):
    flags = ("BannerVisible", "BannerSuccess", "BannerClose")
    # Each row: what the Java side or the player does, then what must hold:
    # (label, steps, (visible, loaded, paused), strip shown, new showBanner calls).
    rows = (("loaded on the logo", ["frames 5", "java bannerSuccess"], (False, True, False), False, 0),
            ("home built", ["frames 91"], (True, True, False), True, 1),
            ("home to the map", ["wait 4.2", "tap start", "wait 1.5"], (True, True, False), True, 1),
            ("closed by the player", ["java bannerClose"], (False, False, True), False, 0),
            ("skin care within the pause", ["tap step#1", STEP_TO_SCENE], (False, False, True), False, 0),
            ("a late load while paused", ["java bannerSuccess"], (False, True, True), False, 0),
            # 7200 frames after the close, less the 122 of skin care's entry.
            ("still paused one frame before 120 s", ["frames 7077"], (False, True, True), False, 0),
            ("the pause over", ["frames 1"], (False, True, False), False, 0),
            ("the map after the pause", ["tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_map.png", "wait 1.3"],
             (True, True, False), True, 1),
            ("closed again", ["java bannerClose"], (False, False, True), False, 0),
            ("reward video ready", ["java rewardVideoSuccess"], (False, False, True), False, 0))
    steps = [CONSENT]
    for label, commands, _, _, _ in rows:
        steps += commands + [(label + " data", "data"), (label + " strip", "find banner_bg"),
                             (label + " ads", "find __ads"), (label + " java", "java")]
    run = play(steps)
    if not case.ran(run):
        return
    shows = 0
    for label, _, expected, strip, new_shows in rows:
        data = run[label + " data"]
        case.check(tuple(data[name] for name in flags) == expected, label + ": banner flags " + str(expected),
                   {name: data[name] for name in flags})
        shown = [one(run[label + " strip"]), one(run[label + " ads"])]
        case.check(all(node is not None and node["visible"] == strip for node in shown),
                   label + ": strip and marker shown " + str(strip), shown)
        count = methods(run[label + " java"]).count("showBanner")
        case.check(count - shows == new_shows, label + ": %d showBanner call(s)" % new_shows, count - shows)
        shows = count
    case.check(run["reward video ready data"]["RewardVideoSuccess"] is True, "the reward video's ready flag")


def main():
    global PLAYER, ASSETS
    PLAYER, ASSETS = sys.argv[1], os.path.abspath(sys.argv[2])
    cases = [launch_without_consent, consent_pop_in_boundary, consent_agreed, consent_refused_and_link,
             logo_and_loading_frames, tall_window_pictures, layouts_fit_the_window,
             background_holds_the_clock, back_key,
             switch_from_home_to_map, home_again, first_home_requests, effects_cleared_by_switch, fresh_state_and_store,
             second_switch_wins, pop_ups_go_with_the_loading_screen, scene_entries, bar_geometry, next_button_pulse, sound_switch,
             next_button_celebration, bar_buttons, interstitial_throttle,
             banner_through_switches]
    only = set(sys.argv[3:])

    def run_case(function):
        case = Case(function.__name__)
        try:
            function(case)
        except Exception as error:  # a dump missing or malformed fails its case
            case.failures.append("%s: %r" % (case.name, error))
        return case

    chosen = [c for c in cases if not only or c.__name__ in only]
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        results = list(pool.map(run_case, chosen))
    failures = [f for case in results for f in case.failures]
    for failure in failures:
        print("FAIL", failure)
    print("%d case(s), %d failure(s)" % (len(results), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
