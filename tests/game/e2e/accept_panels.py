#!/usr/bin/env python3
"""Acceptance of the promotion panels through the headless player against the local
publisher service: the more-games page opened from the home screen builds its popular
grid in blocks of five (5, 6, 10 and 11 apps) and scrolls only when its end lies below
the window; a tap on an icon passes the entry's link (empty without "app_link") to the
Java side and a drag never does; the exit panel the back key opens shows each of fewer
apps than slots once, comes once however often back is pressed, closes, and its exit
button ends the app; a page opened before the catalogue has come fills itself once
the lists arrive.
Usage: accept_panels.py PLAYER ASSETS [unittest options]"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, os.pardir, "support"))
sys.path.insert(0, os.path.join(HERE, os.pardir, os.pardir, os.pardir, "tools", "publisher_service"))
import lark_harness as lh  # noqa: E402
import publisher_service as ps  # noqa: E402
from lark_harness import CONSENT, calls, named, shown  # noqa: E402

# The launch goes to the logo and then home, whose entry asks for the catalogue.
TO_HOME = [CONSENT, "wait 6"]
OPEN_PAGE = ["tap moregames", "wait 1"]


def play(steps, faults=None):
    """One run of the player against a service of its own with `faults`."""
    server = ps.serve(port=0, faults=faults or {}, quiet=True)
    try:
        return lh.Player(lh.paths.player, assets=lh.paths.assets).run(lh.Script(*steps), "--service", server.base)
    finally:
        server.shutdown()
        server.server_close()


def only(tree, name):
    found = named(tree, name)
    assert len(found) == 1, "%s: %d nodes" % (name, len(found))
    return found[0]


def child(node, name):
    found = [c for c in node["children"] if c["name"] == name]
    assert len(found) == 1, "%s under %s: %d nodes" % (name, node["name"], len(found))
    return found[0]


def popular_list(names, unlinked=()):
    """A popular list answer of entries named as given, without icons."""
    apps = []
    for i, name in enumerate(names):
        entry = {"app_id": i, "app_name": name}
        if name not in unlinked:
            entry["app_link"] = "market://" + name
        apps.append(entry)
    return json.dumps({"code": 200, "data": {"apps": apps}}).encode("utf-8")


class Panels(lh.PlayerTest):
    def test_the_popular_grid_in_blocks_of_five(self):
        cases = {5: (["apps_1ceng_shu"], [5], False),
                 6: (["apps_shang_shu", "apps_xia_shu"], [5, 1], False),
                 10: (["apps_shang_shu", "apps_xia_shu"], [5, 5], False),
                 11: (["apps_shang_shu", "apps_zhong_shu", "apps_xia_shu"], [5, 5, 1], True)}
        steps = TO_HOME + OPEN_PAGE + [("page", "tree"), "drag 384 300 384 500", "wait 1", ("dragged", "tree"),
                                       ("catalogue", "catalogue")]
        runs = lh.parallel_map(lambda n: play(steps, {"huobao": ps.Fault("none", count=n)}), list(cases))
        for (count, (blocks, slots, scrolls)), run in zip(cases.items(), runs):
            with self.subTest(apps=count):
                self.assertRan(run)
                hot = [entry["app_name"] for entry in run["catalogue"]["huobao"]["apps"]]
                self.assertEqual(len(hot), count)
                grid = child(only(run["page"], "gundong"), "gengduo")
                self.assertEqual([block["name"] for block in grid["children"]], blocks)
                rows = [shown(child(block, "gengduo")["children"]) for block in grid["children"]]
                self.assertEqual([len(row) for row in rows], slots)
                self.assertEqual([slot["name"] for row in rows for slot in row], hot, "row r shows 5r ... 5r + 4")
                before = only(run["page"], "gundong")["y"]
                after = only(run["dragged"], "gundong")["y"]
                if scrolls:
                    self.assertGreater(after, before + 50, "the page follows the finger")
                else:
                    self.assertEqual(after, before, "\"end\" at 0 or above: the page stays")

    def test_a_tap_opens_the_link_and_a_drag_never(self):
        names = ["hot%d" % i for i in range(11)]
        run = play(TO_HOME + OPEN_PAGE + [
            "drag hot0 hot2 8", "drag hot1 hot6 8", ("after drags", "java"),
            "tap hot0", "tap hot1", ("after taps", "java")],
            {"huobao": ps.Fault("body", body=popular_list(names, unlinked=("hot1",)))})
        self.assertRan(run)
        self.assertEqual(calls(run["after drags"], "onApp"), [], "drags ending on icons open nothing")
        self.assertEqual([c["args"] for c in calls(run["after taps"], "onApp")], [["market://hot0"], [""]],
                         "an entry without a link passes the empty text")

    def test_the_exit_panel(self):
        run = play(TO_HOME + [
            "key back", "wait 1", ("open", "tree"), "key back", "wait 0.2", ("again", "find tuichu_view"),
            "tap close", "wait 1", ("closed", "find tuichu_view"),
            "key back", "wait 1", ("reopened", "find tuichu_view"), ("java before", "java"),
            "tap tuichu", ("after exit", "scene")],
            {"tuichu": ps.Fault("none", count=2)})
        self.assertEqual(run.status, 0, run.describe())
        panel = only(run["open"], "tuichu_view")
        slots = only(panel, "gengduo")
        self.assertEqual(len(slots["children"]), 3)
        filled = sorted(slot["name"] for slot in shown(slots["children"]))
        self.assertEqual(filled, ["Bubble Bakery", "Moonbeam Ice Rink"], "each of the two exit apps once")
        self.assertEqual(len(run["again"]), 1, "back again adds no second panel")
        self.assertEqual(run["closed"], [], "close slides it out and away")
        self.assertEqual(len(run["reopened"]), 1, "the next back opens a new one")
        self.assertEqual(calls(run["java before"], "onExit"), [])
        self.assertNotIn("after exit", run, "the exit button ends the app")

    def test_a_page_opened_early_fills_itself_when_the_lists_come(self):
        # The popular list fails on the home entry and at the page's first steps.
        run = play(TO_HOME + OPEN_PAGE[:1] + ["frames 2", ("early", "tree"), ("early data", "data"),
                                              "wait 2", ("later", "tree"), ("later data", "data"), ("http", "http")],
                   {"huobao": ps.Fault("fail", times=3)})
        self.assertRan(run)
        self.assertFalse(run["early data"]["ISAPPQUEST"])
        self.assertEqual(shown(child(only(run["early"], "gundong"), "xin")["children"]), [],
                         "the row waits hidden")
        self.assertTrue(run["later data"]["ISAPPQUEST"])
        self.assertEqual(len(shown(child(only(run["later"], "gundong"), "xin")["children"])), 4,
                         "four of the seven new apps fill the row")
        asked = [r["tag"] for r in run["http"] if r["tag"] == "http_huobao_app"]
        loaded = [r["tag"] for r in run["http"] if r["tag"] == "http_xin_app"]
        self.assertEqual(len(asked), 4, "asked on the home entry, then by the page until an answer came")
        self.assertEqual(len(loaded), 1, "a loaded list is not asked for again")


if __name__ == "__main__":
    lh.main(__doc__, ["player", "assets"])
