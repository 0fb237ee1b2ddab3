#!/usr/bin/env python3
"""End-to-end check of `--record`: the real game plays in a window on a virtual X
server (xvfb-run) while a fake person (XTest input: mouse clicks, a drag, the Escape
key) plays it; the ads come from the Java stand-in by itself. The recording, played
headless with the options its header names, must end on the same scene, state and
picture as the window did. Usage: check_record.py PLAYER ASSETS [unittest options]

With --person FOLDER it is instead the fake person: run inside xvfb-run, it starts the
player's window as FOLDER/argv.json says and plays it."""

import ctypes
import ctypes.util
import json
import os
import shlex
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
import lark_harness as lh  # noqa: E402

SIZE = (384, 512)
# The person's play: frames of `play`, then the end state as the window has it.
PLAY_FRAMES = 960
WINDOW_SCRIPT = "play %d\nscene\ndata\nscreenshot end.png\n" % PLAY_FRAMES
XK_ESCAPE = 0xFF1B


# ---- the fake person (runs under xvfb-run) --------------------------------------------

class XPerson:
    """Mouse and keys through the XTest extension of the X server in DISPLAY."""

    def __init__(self):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                        ctypes.POINTER(ctypes.c_uint)]
        self.x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        self.x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                                   ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        # Windows come and go while the tree is walked (SDL makes short-lived ones): an
        # error about one that went is no reason to stop.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore = handler_type(lambda display, error: 0)
        self.x11.XSetErrorHandler.argtypes = [handler_type]
        self.x11.XSetErrorHandler(self._ignore)
        self.dpy = self.x11.XOpenDisplay(None)
        if not self.dpy:
            raise RuntimeError("no X display in DISPLAY")
        self.origin = None

    def _children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x11.XQueryTree(self.dpy, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            self.x11.XFree(children)
        return found

    def find_window(self, title, timeout):
        """Waits for the top-level window named `title`; its top-left corner on the screen."""
        root = self.x11.XDefaultRootWindow(self.dpy)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            stack = self._children(root)
            while stack:
                window = stack.pop()
                name = ctypes.c_char_p()
                if self.x11.XFetchName(self.dpy, window, ctypes.byref(name)) and name.value:
                    matched = name.value.decode("utf-8", "replace") == title
                    self.x11.XFree(name)
                    if matched:
                        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
                        self.x11.XTranslateCoordinates(self.dpy, window, root, 0, 0, ctypes.byref(x),
                                                       ctypes.byref(y), ctypes.byref(child))
                        self.origin = (x.value, y.value)
                        return self.origin
                stack.extend(self._children(window))
            time.sleep(0.05)
        raise RuntimeError("no window %r appeared" % title)

    def move(self, point):
        """The pointer to a world point (y up) of the window."""
        x, y = point
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, self.origin[0] + int(x), self.origin[1] + SIZE[1] - 1 - int(y), 0)
        self.x11.XFlush(self.dpy)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def key(self, keysym, down):
        self.xtst.XTestFakeKeyEvent(self.dpy, self.x11.XKeysymToKeycode(self.dpy, keysym), 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)


def play_as_person(folder):
    """Starts the window, plays the plan in it, waits for its end; the run's outcome in
    FOLDER/window.json."""
    with open(os.path.join(folder, "argv.json")) as f:
        setup = json.load(f)
    with open(os.path.join(folder, "stdout"), "wb") as out, open(os.path.join(folder, "stderr"), "wb") as err:
        proc = subprocess.Popen(setup["argv"], stdout=out, stderr=err, cwd=folder, env=os.environ)
        person = XPerson()
        person.find_window("lark player", 30)
        start = time.monotonic()

        def at(seconds):
            time.sleep(max(0.0, start + seconds - time.monotonic()))

        for step in setup["plan"]:
            at(step["at"])
            if step["do"] == "click":
                person.move(step["p"])
                person.button(True)
                time.sleep(0.05)
                person.button(False)
            elif step["do"] == "drag":
                person.move(step["from"])
                person.button(True)
                for i in range(1, 11):
                    time.sleep(0.03)
                    person.move([a + (b - a) * i / 10 for a, b in zip(step["from"], step["to"])])
                person.button(False)
            elif step["do"] == "key":
                person.key(XK_ESCAPE, True)
                time.sleep(0.1)
                person.key(XK_ESCAPE, False)
        try:
            status = proc.wait(timeout=120)
        except subprocess.TimeoutExpired:
            proc.send_signal(signal.SIGTERM)
            status = proc.wait(timeout=30)
    with open(os.path.join(folder, "window.json"), "w") as f:
        json.dump({"status": status}, f)


# ---- the check ----------------------------------------------------------------------

def replay_options(recording):
    """The options the recording's header names for its replay, without the two placeholders."""
    with open(recording) as f:
        for line in f:
            words = shlex.split(line.lstrip("#"))
            if words[:2] == ["lark_player", "--headless"]:
                options = words[1:]
                for name in ("--data", "--script"):
                    i = options.index(name)
                    del options[i:i + 2]
                return options
    raise AssertionError("the recording names no replay command line")


class Record(lh.PlayerTest):
    def test_a_window_recording_replays_headless_to_the_same_end(self):
        if not shutil.which("xvfb-run"):
            self.skipTest("no xvfb-run here: the window is not recorded")
        folder = lh.scratch("window")
        data = os.path.join(folder, "data")
        player = lh.Player(lh.paths.player, assets=lh.paths.assets)
        # The consent given before: the recording must carry it in its settings.
        prepared = player.run("setting yinsi_agree bool true\nwait 6\nfind start\n",
                              "--size", "%dx%d" % SIZE, data=data)
        self.assertRan(prepared, "the headless look at the home screen")
        start = self.one([n for n in prepared.docs[0] if n["shown"]], "start")
        start = (start["x"], start["y"])

        script = os.path.join(folder, "window.script")
        with open(script, "w") as f:
            f.write(WINDOW_SCRIPT)
        recording = os.path.join(folder, "recorded.script")
        argv = player.argv("--size", "%dx%d" % SIZE, "--record", recording, data=data, headless=False,
                           script=script)
        # Home comes about 2 s in; the first clicks find it, a later one lands on the map.
        plan = [{"at": t, "do": "click", "p": start} for t in (4.0, 5.0, 6.0)]
        plan += [{"at": 9.0, "do": "drag", "from": (SIZE[0] * 0.3, SIZE[1] * 0.4), "to": (SIZE[0] * 0.7, SIZE[1] * 0.6)},
                 {"at": 10.5, "do": "key"}, {"at": 11.5, "do": "click", "p": (SIZE[0] * 0.5, SIZE[1] * 0.5)}]
        with open(os.path.join(folder, "argv.json"), "w") as f:
            json.dump({"argv": argv, "plan": plan}, f)
        env = lh.player_env({"SDL_AUDIODRIVER": "dummy"})
        person = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 800x600x24", sys.executable,
                                 os.path.abspath(__file__), "--person", folder],
                                capture_output=True, env=env, timeout=300)
        self.assertEqual(person.returncode, 0, person.stderr.decode("utf-8", "replace")[-2000:])
        with open(os.path.join(folder, "window.json")) as f:
            status = json.load(f)["status"]
        with open(os.path.join(folder, "stdout"), "rb") as out, open(os.path.join(folder, "stderr"), "rb") as err:
            window = lh.Run(status, out.read(), err.read(), ["scene", "data"])
        self.assertRan(window, "the window")
        self.assertIn("record: ", window.err)
        self.assertNotEqual(window["scene"], {"scene": 2}, "the clicks took the game off the home screen")

        with open(recording) as f:
            recorded = f.read()
        self.assertIn("setting yinsi_agree bool true\n", recorded)
        for line in ("down ", "move ", "up ", "keydown back", "keyup back", "java bannerSuccess"):
            self.assertIn("\n" + line, recorded, "the recording has a %r line" % line)

        replay_folder = lh.scratch("replay")
        replay = player.run("", *replay_options(recording), data=os.path.join(replay_folder, "data"),
                            script_from=recording, cwd=replay_folder)
        replay = lh.Run(replay.status, replay.out.encode(), replay.err.encode(), ["scene", "data"])
        self.assertRan(replay, "the replay")
        self.assertEqual(replay["scene"], window["scene"])
        self.assertEqual(replay["data"], window["data"])
        shown = lh.Picture(os.path.join(folder, "end.png")).pixels
        self.assertTrue(lh.Picture(os.path.join(replay_folder, "end.png")).pixels == shown,
                        "the replay's last picture is the window's")
        self.assertTrue(lh.Picture(recording + ".png").pixels == shown, "the recording's own last frame too")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--person":
        play_as_person(sys.argv[2])
        sys.exit(0)
    lh.main(__doc__, ["player", "assets"])
