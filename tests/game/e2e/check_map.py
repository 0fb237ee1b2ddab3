#!/usr/bin/env python3
"""End-to-end checks of the map, the trophy shelf and notice, the card album and the
step panel's balloons through the headless player on the real asset pack: the step-3
number leads to the dress-up scene 0.7 s later through the loading screen and a second
tap is refused; a tap where step 6 and the cabinet overlap picks the step; the stored
figure position rule; a trophy dragged to the window edge stops there and keeps its
place after a restart; the notice refusing a switch and leading to the shelf; the album
with no open card; a double tap on an enlarged card; balloons in the four fifth-lines.
Usage: check_map.py PLAYER ASSETS"""

import json
import os
import subprocess
import sys
import tempfile

PLAYER = ""
ASSETS = ""
failures = []

CONSENT = "setting yinsi_agree bool true"
# From the launch: logo, home, the start button, the loading screen, the map.
TO_MAP = ["wait 6", "tap start", "wait 3"]


def play(lines, data=None, extra=()):
    """Runs a script given as lines, in `data` or a fresh folder; answers the parsed
    dumps, the exit status and standard error."""
    with tempfile.TemporaryDirectory(prefix="lark-map-e2e-") as fresh:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        proc = subprocess.run([PLAYER, "--headless", "--assets", ASSETS, "--data", data or fresh, "--script", "-"]
                              + list(extra), input="\n".join(lines) + "\n", capture_output=True, text=True,
                              env=env, timeout=120)
        dumps = [json.loads(line) for line in proc.stdout.splitlines()]
        return dumps, proc.returncode, proc.stderr


def check(condition, what, detail=""):
    if not condition:
        failures.append(what + (": " + str(detail) if detail != "" else ""))


def ran(status, err, what):
    check(status == 0, what + ": exit status", err[-400:])
    return status == 0


def near(a, b, tolerance=1e-3):
    return abs(a - b) <= tolerance


def clicks(sound):
    return [c for c in sound if c["op"] == "playEffect" and c["file"] == "click_btn.mp3"]


def step_three_number():
    # tap = down, a frame, up, a frame: after it one frame of the 0.7 s has gone.
    dumps, status, err = play([CONSENT] + TO_MAP + [
        "scene", "sound",
        "tap shuzi#3", "frames 10", "tap step#1", "frames 28", "scene", "frames 1", "scene",
        "find @loading.png", "wait 1.2", "scene", "sound",
    ])
    if not ran(status, err, "step 3 number"):
        return
    on_map, sound_before, at_41, at_42, loading, later, sound_after = dumps
    check(on_map == {"scene": 3}, "step 3 number: on the map", on_map)
    check(at_41 == {"scene": 3}, "step 3 number: no switch 41 frames after the tap", at_41)
    check(at_42 == {"scene": 8}, "step 3 number: dress-up 0.7 s after the tap", at_42)
    check(len(loading) == 1 and loading[0]["shown"], "step 3 number: through the loading screen", loading)
    check(later == {"scene": 8}, "step 3 number: the second tap changed nothing", later)
    check(len(clicks(sound_after)) - len(clicks(sound_before)) == 1, "step 3 number: one click, the second tap refused",
          clicks(sound_after)[-3:])


def step_over_the_cabinet():
    dumps, status, err = play([CONSENT] + TO_MAP + ["find step#6", "find jiangbei"])
    if not ran(status, err, "step over the cabinet"):
        return
    step, cabinet = dumps[0][0], dumps[1][0]
    x0 = max(step["x"] - step["w"] / 2, cabinet["x"] - cabinet["w"] / 2)
    x1 = min(step["x"] + step["w"] / 2, cabinet["x"] + cabinet["w"] / 2)
    y0 = max(step["y"] - step["h"] / 2, cabinet["y"] - cabinet["h"] / 2)
    y1 = min(step["y"] + step["h"] / 2, cabinet["y"] + cabinet["h"] / 2)
    check(x0 < x1 and y0 < y1, "step over the cabinet: the two overlap", (step, cabinet))
    dumps, status, err = play([CONSENT] + TO_MAP + ["tap %g %g" % ((x0 + x1) / 2, (y0 + y1) / 2), "wait 0.8", "scene"])
    if ran(status, err, "step over the cabinet: tap"):
        check(dumps == [{"scene": 11}], "step over the cabinet: the step's show scene, not the shelf", dumps)


def figure_position():
    layout = None
    for size, x, y, moved in (("768x1024", 0, 0, False), ("768x1024", 200, 300, True), ("768x1024", 200, 0, False),
                              ("768x1024", 0, 300, False), ("1080x2340", 200, 300, True)):
        what = "figure stored at (%g, %g) on %s" % (x, y, size)
        dumps, status, err = play([CONSENT, "setting map_role_x float %g" % x, "setting map_role_y float %g" % y]
                                  + TO_MAP + ["find xiaoren"], extra=["--size", size])
        if not ran(status, err, what):
            continue
        figure = dumps[0][0]
        if size == "768x1024" and not moved:
            layout = layout or (figure["x"], figure["y"])
            check((figure["x"], figure["y"]) == layout, what + ": the layout's place", figure)
        elif size == "768x1024":
            check(near(figure["x"], x) and near(figure["y"], y), what + ": moved there", figure)
        else:
            # Fitted: scale 1080 / 768, centred with 450 points above and below.
            scale = 1080 / 768
            check(near(figure["x"], x * scale, 0.01) and near(figure["y"], 450 + y * scale, 0.01),
                  what + ": moved there in the map's space", figure)


def trophy_drag_and_restart():
    # 0.7 s to the switch, 1.1 s to the new view.
    to_shelf = TO_MAP + ["tap jiangbei", "wait 2", "scene"]
    with tempfile.TemporaryDirectory(prefix="lark-map-e2e-kept-") as data:
        dumps, status, err = play([CONSENT, "setting trophy2_open bool true"] + to_shelf + [
            "find jiangbei#2", "settings", "drag jiangbei#2 767 600", "find jiangbei#2", "settings",
        ], data=data)
        if not ran(status, err, "trophy drag"):
            return
        scene, first, stored_first, dragged, stored_dragged = dumps
        check(scene == {"scene": 12}, "trophy drag: the cabinet opens the shelf", scene)
        trophy = first[0]
        check(trophy["shown"], "trophy drag: trophy 2 stands on the shelf", trophy)
        check((stored_first.get("trophy2_x"), stored_first.get("trophy2_y")) == (int(trophy["x"]), int(trophy["y"])),
              "trophy drag: the first visit stores the layout place", stored_first)
        moved = dragged[0]
        check(near(moved["x"] + moved["w"] / 2, 768), "trophy drag: stops with its edge on the window's edge", moved)
        check(near(moved["y"], 600), "trophy drag: follows the finger up and down", moved)
        check((stored_dragged.get("trophy2_x"), stored_dragged.get("trophy2_y")) == (int(moved["x"]), int(moved["y"])),
              "trophy drag: stored at the drop", stored_dragged)

        dumps, status, err = play([CONSENT] + to_shelf + ["find jiangbei#2"], data=data)
        if ran(status, err, "trophy after a restart"):
            again = dumps[1][0]
            check((again["x"], again["y"]) == (moved["x"], moved["y"]), "trophy after a restart: where it was dropped",
                  again)


def notice_then_shelf():
    dumps, status, err = play([CONSENT, "setting trophy4_open bool true"] + TO_MAP + [
        "wintrophy 4", "tap step#2", "wait 0.8", "scene", "find @jiangbei/jiangbei_da4.png",
        "tap @mainbtn_collect.png", "scene",
        # The notice came 0.7 s after the tap; the shelf's switch 4 s after that.
        "wait 3.8", "scene", "wait 0.2", "scene", "wait 1.2", "find jiangbei#4", "find @jiangbei/jiangbei_da4.png",
    ])
    if not ran(status, err, "trophy notice"):
        return
    refused, notice, after_collect, before, after, shelf, gone = dumps
    check(refused == {"scene": 3}, "trophy notice: the step's switch is refused", refused)
    check(len(notice) == 1 and notice[0]["shown"], "trophy notice: the new trophy is shown", notice)
    check(after_collect == {"scene": 3}, "trophy notice: the screen below stays usable", after_collect)
    check(before == {"scene": 3} and after == {"scene": 12}, "trophy notice: the shelf 4 s after the notice",
          (before, after))
    check(len(shelf) == 1 and shelf[0]["shown"], "trophy notice: trophy 4 on the shelf", shelf)
    check(gone == [], "trophy notice: gone with the switch", gone)


def album_without_open_cards():
    taps = ["tap card#%d" % i for i in range(1, 13)]
    dumps, status, err = play([CONSENT] + TO_MAP + ["tap @mainbtn_collect.png", "wait 0.5", "sound"] + taps
                              + ["wait 0.6", "find selectView", "find huiceng", "find card", "sound", "scene",
                                 "tap btn_close", "find card", "find btn_close"])
    if not ran(status, err, "album without open cards"):
        return
    sound_before, enlarged, veil, cards, sound_after, scene, cards_after, close_after = dumps
    check(enlarged == [] and veil == [], "album without open cards: no card grows", (enlarged, veil))
    check(len(cards) == 12 and all(c["shown"] for c in cards), "album without open cards: twelve card backs", cards)
    check(len(clicks(sound_after)) == len(clicks(sound_before)), "album without open cards: no click for a card back")
    check(scene == {"scene": 3}, "album without open cards: nothing below reacted", scene)
    check(cards_after == [] and close_after == [], "album without open cards: the close button closes it",
          (cards_after, close_after))


def double_tap_on_an_enlarged_card():
    dumps, status, err = play([CONSENT, "setting collection3_open bool true"] + TO_MAP + [
        "tap @mainbtn_collect.png", "wait 0.5", "tap card#3", "wait 0.5", "find selectView",
        "tap selectView", "tap selectView", "frames 26", "find selectView", "find card#3",
        "wait 1", "find selectView", "find huiceng", "find card#3",
    ])
    if not ran(status, err, "double tap"):
        return
    enlarged, closing, card, later, veil, card_later = dumps
    check(len(enlarged) == 1 and near(enlarged[0]["scaleX"], 0.6), "double tap: the card grows to 0.6", enlarged)
    check(len(closing) == 1 and closing[0]["opacity"] == 254, "double tap: on its way back", closing)
    # The two taps took four frames; 26 more make the 0.5 s of the first.
    check(later == [] and veil == [], "double tap: gone 0.5 s after the first tap", (later, veil))
    check(card_later[0]["shown"], "double tap: the card is back in the album", card_later)
    check(not card[0]["shown"], "double tap: the card stays hidden while its copy is out", card)


def balloons_in_fifths():
    for size, width in (("768x1024", 768), ("1080x2340", 1080)):
        what = "balloons on %s" % size
        dumps, status, err = play([CONSENT] + TO_MAP + ["tap step#3", "wait 2", "scene", "tap @mainbtn_next.png"]
                                  + ["find @common/qiu%d.png" % k for k in range(1, 5)]
                                  + ["wait 2.5", "scene"], extra=["--size", size])
        if not ran(status, err, what):
            continue
        check(dumps[0] == {"scene": 8}, what + ": in the dress-up scene", dumps[0])
        for k in range(1, 5):
            found = dumps[k]
            check(len(found) == 2, what + ": two balloons of picture %d" % k, found)
            check(all(near(b["x"], width / 5 * k, 0.01) for b in found), what + ": picture %d on fifth-line %d" % (k, k),
                  [b["x"] for b in found])
            # The second of the pair waits 0.8 s at its start, its top on the bottom edge.
            check(len(found) == 2 and near(found[1]["y"] + found[1]["h"] / 2, 0, 0.01),
                  what + ": picture %d just below the bottom edge" % k, found)
        check(dumps[5] == {"scene": 3}, what + ": back on the map 2.5 s later", dumps[5])


def main():
    global PLAYER, ASSETS
    PLAYER, ASSETS = sys.argv[1], os.path.abspath(sys.argv[2])
    for case in (step_three_number, step_over_the_cabinet, figure_position, trophy_drag_and_restart,
                 notice_then_shelf, album_without_open_cards, double_tap_on_an_enlarged_card, balloons_in_fifths):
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
