#!/usr/bin/env python3
"""CPU the windowed player spends on the map under a virtual X server: starts
`xvfb-run -a PLAYER` on a script that agrees to the consent, taps start and waits on
the map, then reads the player's user + system time from /proc over SECONDS of wall
clock once the map is up. Extra arguments go to the player (e.g. --present texture).
Usage: window_cpu.py PLAYER ASSETS [SECONDS] [PLAYER ARGS...]"""

import os
import subprocess
import sys
import tempfile
import time

SETTLE = 12.0  # launch, logo, home, the start tap and the loading screen


def main():
    player, assets = os.path.realpath(sys.argv[1]), sys.argv[2]
    span = float(sys.argv[3]) if len(sys.argv) > 3 else 20.0
    extra = sys.argv[4:]
    tick = os.sysconf("SC_CLK_TCK")
    with tempfile.TemporaryDirectory(prefix="lark-window-cpu-") as folder:
        script = os.path.join(folder, "map.script")
        with open(script, "w") as f:
            f.write("setting yinsi_agree bool true\nwait 6\ntap start\nwait %g\n" % (SETTLE + span))
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        proc = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", player, "--assets", assets,
                                 "--data", folder, "--script", script, "--size", "768x1024", "--seed", "1"] + extra,
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        pid = None
        for _ in range(100):
            for entry in os.listdir("/proc"):
                try:
                    if entry.isdigit() and os.readlink("/proc/%s/exe" % entry) == player:
                        pid = entry
                except OSError:
                    pass
            if pid:
                break
            time.sleep(0.1)
        if not pid:
            print("the player did not start")
            return 1

        def cpu():
            fields = open("/proc/%s/stat" % pid).read().rsplit(")", 1)[1].split()
            return (int(fields[11]) + int(fields[12])) / tick

        time.sleep(SETTLE)
        c0, t0 = cpu(), time.time()
        time.sleep(span)
        c1, t1 = cpu(), time.time()
        proc.wait()
        said = [line for line in proc.stderr.read().splitlines() if "frames go to" in line]
        print("player on the map: %.2f s of CPU in %.1f s = %.3f of a core%s" %
              (c1 - c0, t1 - t0, (c1 - c0) / (t1 - t0), (" (" + said[0].split("] ", 1)[-1] + ")") if said else ""))
        return proc.returncode


if __name__ == "__main__":
    sys.exit(main())
