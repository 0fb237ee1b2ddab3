#!/usr/bin/env python3
"""The game library a device loads exports exactly its entry points: the start-up
hook, JNI_OnLoad and the five Java callbacks, nothing of the engine or the game."""
import subprocess
import sys

EXPECTED = {
    "lark_game_main",
    "JNI_OnLoad",
    "Java_org_playbox_lib_ADBannerManager_onBannerSuccess",
    "Java_org_playbox_lib_ADBannerManager_onBannerClose",
    "Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoSuccess",
    "Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoClose",
    "Java_org_playbox_lib_ADRewardVideoManager_onRewardVideoCloseComplete",
}


def main():
    library = sys.argv[1]
    out = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True,
                         text=True).stdout
    exported = set()
    for line in out.splitlines():
        parts = line.split()
        # Code and data the library defines; the linker's own markers are not ours.
        if len(parts) == 3 and parts[1] in "TtDdBbRrVvWw" and not parts[2].startswith("_"):
            exported.add(parts[2])
    missing = EXPECTED - exported
    extra = exported - EXPECTED
    if missing or extra:
        print("missing:", sorted(missing))
        print("unexpected:", sorted(extra)[:20], "(%d in all)" % len(extra))
        return 1
    print("exports ok:", len(exported))
    return 0


if __name__ == "__main__":
    sys.exit(main())
