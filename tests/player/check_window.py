#!/usr/bin/env python3
"""End-to-end checks of the player's window mode and its screenshots: runs the real
binary on the demo scene with one script headless and in a window (SDL's offscreen video driver, and a
real X server under xvfb-run when there is one), on each present path (the window's
surface, a renderer's texture, and the automatic choice, which on a virtual X server
is the surface: its GL is a software rasteriser), and compares the screenshots pixel
for pixel. Usage: check_window.py PLAYER"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

PLAYER = ""
SIZE = (240, 320)
failures = []

SCRIPT = """wait 0.5
screenshot start.png
drag star#1 200 60 8
frames 5
screenshot dragged.png
background
wait 0.3
screenshot background.png
foreground
frames 20
screenshot end.png
"""
SHOTS = ["start.png", "dragged.png", "background.png", "end.png"]


def check(cond, what):
    if not cond:
        failures.append(what)
    return cond


def read_png(path):
    """(width, height, RGBA bytes) of an 8-bit RGBA, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is no PNG" % path)
    pos, idat = 8, b""
    width = height = 0
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise ValueError("%s is not 8-bit RGBA without interlace" % path)
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * 4
    out = bytearray(height * stride)
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return width, height, bytes(out)


def run(folder, env_changes, prefix=(), extra=()):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["SDL_AUDIODRIVER"] = "dummy"
    env.update(env_changes)
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(folder, "walk.script")
    with open(script, "w") as f:
        f.write(SCRIPT)
    # The window's defaults differ (time seed, automatic ads): pinned to the headless ones.
    args = list(prefix) + [PLAYER, "--demo", "--script", script, "--data", os.path.join(folder, "data"),
                           "--size", "%dx%d" % SIZE, "--seed", "1", "--ads", "manual"] + list(extra)
    proc = subprocess.run(args, cwd=folder, capture_output=True, text=True, env=env, timeout=120)
    return proc.returncode, proc.stderr


def compare(name, reference, folder):
    for shot in SHOTS:
        path = os.path.join(folder, shot)
        if not check(os.path.exists(path), "%s: %s written" % (name, shot)):
            continue
        width, height, pixels = read_png(path)
        check((width, height) == SIZE, "%s: %s is %dx%d, not %dx%d" % ((name, shot, width, height) + SIZE))
        check(pixels == reference[shot], "%s: %s has the headless pixels" % (name, shot))


def case_window_modes(scratch):
    rc, err = run(os.path.join(scratch, "headless"), {})
    check(rc == 0, "headless: exit 0, got %d: %s" % (rc, err))
    reference = {}
    for shot in SHOTS:
        width, height, pixels = read_png(os.path.join(scratch, "headless", shot))
        check((width, height) == SIZE, "headless: %s is %dx%d" % (shot, width, height))
        reference[shot] = pixels
    check(reference["start.png"] != reference["dragged.png"], "the drag shows in the pictures")
    check(reference["dragged.png"] == reference["background.png"],
          "nothing moves in the background")

    modes = [("offscreen", {"DISPLAY": ":lark-none", "SDL_VIDEODRIVER": "offscreen"}, ())]
    if shutil.which("xvfb-run"):
        modes.append(("xvfb", {}, ("xvfb-run", "-a")))
    else:
        print("note: no xvfb-run here; the X11 window is not checked")
    paths = [("auto", None), ("surface", "frames go to the window's surface"), ("texture", "frames go to a texture")]
    for display, env, prefix in modes:
        for present, says in paths:
            name = "%s, %s" % (display, present)
            folder = os.path.join(scratch, display + "-" + present)
            rc, err = run(folder, env, prefix, ["--present", present])
            check(rc == 0, "%s: exit 0, got %d: %s" % (name, rc, err))
            check("cannot open a window" not in err and "is scaled" not in err,
                  "%s: read back from a window of the frame's size: %s" % (name, err))
            if display == "xvfb" and present == "auto":
                says = "frames go to the window's surface"
            check(says is None or says in err, "%s: says '%s': %s" % (name, says, err))
            compare(name, reference, folder)


def case_no_window_to_be_had(scratch):
    # A display is named but SDL cannot use it: the run falls back to headless.
    folder = os.path.join(scratch, "fallback")
    rc, err = run(folder, {"DISPLAY": ":lark-none", "SDL_VIDEODRIVER": "lark-no-such-driver"})
    check(rc == 0, "fallback: exit 0, got %d: %s" % (rc, err))
    check("cannot open a window" in err and "running headless" in err, "fallback: says so: %s" % err)
    check(all(os.path.exists(os.path.join(folder, s)) for s in SHOTS), "fallback: the screenshots are written")


def case_demo_screenshots(scratch):
    data = os.path.join(scratch, "demo-data")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    proc = subprocess.run([PLAYER, "--demo", "--data", data], capture_output=True, text=True, env=env, timeout=120)
    check(proc.returncode == 0, "demo: exit 0, got %d: %s" % (proc.returncode, proc.stderr))
    folder = os.path.join(data, "demo-screenshots")
    check(folder in proc.stderr, "demo: names %s on stderr" % folder)
    shots = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    walk = ["demo-burst.png", "demo-cell.png", "demo-end.png", "demo-start.png", "demo-widgets.png"]
    check(shots == walk, "demo: the walk's screenshots %s, got %s" % (walk, shots))
    for shot in shots:
        width, height, _ = read_png(os.path.join(folder, shot))
        check((width, height) == (768, 1024), "demo: %s at the default size, got %dx%d" % (shot, width, height))


def main():
    global PLAYER
    PLAYER = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="lark-window-test-") as scratch:
        for case in (case_window_modes, case_no_window_to_be_had, case_demo_screenshots):
            before = len(failures)
            try:
                case(scratch)
            except Exception as error:  # a crash in a case is a failure of that case
                failures.append("%s raised %r" % (case.__name__, error))
            print("%s %s" % ("ok  " if len(failures) == before else "FAIL", case.__name__))
    for failure in failures:
        print("  failed: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
