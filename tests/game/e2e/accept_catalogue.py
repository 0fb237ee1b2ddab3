#!/usr/bin/env python3
"""Acceptance checks of the app catalogue through the headless player against the
local publisher service (tools/publisher_service): the four lists and their icons
from the first home visit, a list that comes empty or fails and is asked for again on
the next visit, hostile and failing icons, the icons' budget, and entries whose members
are missing or of the wrong type.
Usage: accept_catalogue.py PLAYER ASSETS [unittest options: -v, -k PATTERN, TEST...]"""

import contextlib
import os
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, os.pardir, "support"))
sys.path.insert(0, os.path.join(HERE, os.pardir, os.pardir, os.pardir, "tools", "publisher_service"))
import lark_harness as lh  # noqa: E402
import publisher_service as ps  # noqa: E402
from lark_harness import CONSENT  # noqa: E402

# The home scene is built 1.6 s after launch and asks for the lists then; their answers
# come at the next frame and start the icons, which come at the frame after.
HOME_UP = ["wait 2"]
TO_MAP = ["wait 4.2", "tap start", "wait 1.5"]
MAP_TO_HOME = ["tap @mainbtn_set_on.png", "wait 0.5", "tap @mainbtn_home.png", "wait 1.5"]

LISTS = ("tuichu", "xin", "huobao", "chapin")
LIST_TAGS = {"tuichu": "http_tuichu_app", "xin": "http_xin_app", "huobao": "http_huobao_app",
             "chapin": "http_chapin_app"}
PREFIXES = {"tuichu": "tuichu_", "xin": "xin_", "huobao": "huobao_", "chapin": "chapin_"}
FIXTURE = ps.Catalogue(os.path.join(ps.HERE, "catalogue.json"), os.path.join(ps.HERE, "policy.html"))
ICON_BYTES = ps.ICON_SIZE[0] * ps.ICON_SIZE[1] * 4
ACTIVITY_BYTES = ps.ACTIVITY_SIZE[0] * ps.ACTIVITY_SIZE[1] * 4
REFUSED_ICON = "Image: picture too large (limits 1024 per side, 1048576 pixels)"


def dumps(suffix):
    return [("cat" + suffix, "catalogue"), ("data" + suffix, "data"), ("http" + suffix, "http"),
            ("log" + suffix, "log")]


TWO_VISITS = [CONSENT] + HOME_UP + dumps("1") + TO_MAP + MAP_TO_HOME + dumps("2")


@contextlib.contextmanager
def service(faults=None):
    """A publisher service of its own for one test, with faults by endpoint."""
    server = ps.serve(quiet=True, faults=faults or {})
    try:
        yield server
    finally:
        server.shutdown()
        server.server_close()


def play(server, steps):
    """The player's run against `server`, and its peak memory in KiB."""
    script = lh.Script(*steps)
    player = lh.Player(lh.paths.player, assets=lh.paths.assets)
    proc = subprocess.Popen(player.argv("--service", server.base), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=lh.player_env())
    out, err = [], []
    readers = [threading.Thread(target=lambda s=s, into=into: into.append(s.read()))
               for s, into in ((proc.stdout, out), (proc.stderr, err))]
    for reader in readers:
        reader.start()
    guard = threading.Timer(240, proc.kill)
    guard.start()
    try:
        proc.stdin.write(script.text().encode("utf-8"))
        proc.stdin.close()
        # wait4 rather than wait: the child's own peak memory.
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
    finally:
        guard.cancel()
        for reader in readers:
            reader.join()
        proc.stdout.close()
        proc.stderr.close()
    return lh.Run(proc.returncode, out[0], err[0], script.labels), usage.ru_maxrss


def members(entry):
    """An entry of the catalogue dump without its pictures."""
    return {k: v for k, v in entry.items() if k not in ("icon", "activity")}


def sizes(entry, slot):
    picture = entry[slot]
    return None if picture is None else (picture["w"], picture["h"])


def list_requests(http_dump):
    return [e["tag"] for e in http_dump if e["tag"] in LIST_TAGS.values()]


def icon_requests(http_dump):
    return [(e["url"], e["tag"]) for e in http_dump if e["tag"].split("_")[0] + "_" in PREFIXES.values()]


def fails(log):
    return [line for line in log if line.startswith("http fail: ")]


class Catalogue(lh.PlayerTest):
    def assertLists(self, cat, loaded, what):
        self.assertEqual({name: cat[name]["loaded"] for name in LISTS}, {name: name in loaded for name in LISTS},
                         what + ": the loaded flags")
        for name in LISTS:
            self.assertEqual(len(cat[name]["apps"]), len(FIXTURE.lists[name]) if name in loaded else 0,
                             "%s: %s stored once, or not at all" % (what, name))

    def test_lists_and_icons_from_the_service(self):
        with service() as server:
            run, _ = play(server, TWO_VISITS)
            hits = server.state.snapshot()["hits"]
        self.assertRan(run)
        cat = run["cat1"]
        for name in LISTS:
            with self.subTest(list=name):
                self.assertTrue(cat[name]["loaded"])
                self.assertEqual([members(e) for e in cat[name]["apps"]], FIXTURE.entries(name, server.base),
                                 "the entries as sent, in order")
                for entry in cat[name]["apps"]:
                    if name == "chapin":
                        self.assertEqual((sizes(entry, "icon"), sizes(entry, "activity")), (None, ps.ACTIVITY_SIZE))
                    else:
                        self.assertEqual((sizes(entry, "icon"), sizes(entry, "activity")), (ps.ICON_SIZE, None))
        self.assertIs(run["data1"]["ISAPPQUEST"], True)
        self.assertEqual(list_requests(run["http1"]), list(LIST_TAGS.values()))
        expected_icons = [(e["ac_image1"] if name == "chapin" else e["app_image"], PREFIXES[name] + e["app_name"])
                          for name in LISTS for e in FIXTURE.entries(name, server.base)]
        self.assertEqual(icon_requests(run["http1"]), expected_icons, "one download an entry, list by list")
        icons = sum(len(FIXTURE.lists[name]) for name in ("tuichu", "xin", "huobao"))
        self.assertEqual(cat["iconBytes"], icons * ICON_BYTES + len(FIXTURE.lists["chapin"]) * ACTIVITY_BYTES)
        self.assertEqual(fails(run["log1"]), [])
        # Complete: the second visit asks for nothing, and nothing changes.
        self.assertEqual(run["http2"], run["http1"])
        self.assertEqual(run["cat2"], cat)
        self.assertEqual({name: hits[name] for name in LISTS}, {name: 1 for name in LISTS})

    def test_empty_apps_leave_the_list_unloaded_until_a_later_answer(self):
        with service({"huobao": ps.Fault("empty", times=1)}) as server:
            run, _ = play(server, TWO_VISITS)
            hits = server.state.snapshot()["hits"]
        self.assertRan(run)
        self.assertLists(run["cat1"], ("tuichu", "xin", "chapin"), "first visit")
        self.assertIs(run["data1"]["ISAPPQUEST"], False)
        self.assertEqual(icon_requests(run["http1"]), [], "no icon before all four lists")
        # The next visit asks for all four; only the popular list's answer is taken.
        self.assertLists(run["cat2"], LISTS, "second visit")
        self.assertIs(run["data2"]["ISAPPQUEST"], True)
        self.assertEqual(list_requests(run["http2"]), list(LIST_TAGS.values()) * 2)
        self.assertEqual(len(icon_requests(run["http2"])), sum(len(FIXTURE.lists[n]) for n in LISTS))
        self.assertEqual({name: hits[name] for name in LISTS}, {name: 2 for name in LISTS})

    def test_three_lists_and_a_failing_fourth(self):
        # The activity list's fault, and the failure line its answer gives (none: an
        # answer that is not JSON brings no entry and is no failure).
        cases = [
            (ps.Fault("fail"), "http fail: HTTP status 500"),
            (ps.Fault("close"), "http fail: Empty reply from server"),
            (ps.Fault("malformed"), None),
            (ps.Fault("bomb"), None),
            (ps.Fault("huge"), "http fail: body larger than 8388608 bytes"),
            (ps.Fault("huge", size=2 << 20), "http fail: answer refused: larger than 1048576 bytes"),
        ]
        for fault, line in cases:
            with self.subTest(fault=fault.describe()):
                with service({"chapin": fault}) as server:
                    run, _ = play(server, TWO_VISITS)
                    hits = server.state.snapshot()["hits"]
                self.assertRan(run)
                for visit in ("1", "2"):
                    self.assertLists(run["cat" + visit], ("tuichu", "xin", "huobao"), "visit " + visit)
                    self.assertIs(run["data" + visit]["ISAPPQUEST"], False)
                    self.assertEqual(icon_requests(run["http" + visit]), [], "no icon download")
                    self.assertEqual(fails(run["log" + visit]), [line] * int(visit) if line else [])
                self.assertEqual(list_requests(run["http2"]), list(LIST_TAGS.values()) * 2,
                                 "every home visit asks for all four again")
                self.assertEqual({name: hits[name] for name in LISTS}, {name: 2 for name in LISTS})

    def test_hostile_and_failing_icons(self):
        # Every icon a 98 KB file that claims 8192 x 3072: each refused from its header,
        # so the run's memory stays what it is with the real icons.
        with service() as server:
            plain, plain_peak = play(server, [CONSENT] + HOME_UP + dumps("1"))
        with service({"icons": ps.Fault("bomb")}) as server:
            bombs, bomb_peak = play(server, [CONSENT] + HOME_UP + dumps("1"))
        self.assertRan(plain)
        self.assertRan(bombs)
        cat = bombs["cat1"]
        downloads = sum(len(FIXTURE.lists[n]) for n in LISTS)
        self.assertEqual(len(icon_requests(bombs["http1"])), downloads)
        self.assertEqual([sizes(e, slot) for n in LISTS for e in cat[n]["apps"] for slot in ("icon", "activity")],
                         [None] * 2 * downloads)
        self.assertEqual(bombs["log1"].count(REFUSED_ICON), downloads)
        self.assertEqual(cat["iconBytes"], 0)
        self.assertLess(bomb_peak, plain_peak + 64 * 1024,
                        "peak memory %d KiB with the hostile icons, %d KiB without" % (bomb_peak, plain_peak))

        # One icon each way: a refused one counts as a failed download; the other
        # entries keep theirs. "Tiny Garden Chef" is in two lists, each its own download.
        faults = {"icons/cozy_cat.png": ps.Fault("bomb"), "icons/tiny_garden.png": ps.Fault("malformed"),
                  "icons/kite_race.png": ps.Fault("fail"), "icons/sleepy_owl.png": ps.Fault("close"),
                  "icons/crystal_dig.png": ps.Fault("empty")}
        missing = {"Cozy Cat Cafe", "Tiny Garden Chef", "Rainbow Kite Race", "Sleepy Owl Stories", "Crystal Cave Dig"}
        with service(faults) as server:
            run, _ = play(server, [CONSENT] + HOME_UP + dumps("1"))
        self.assertRan(run)
        for name in ("tuichu", "xin", "huobao"):
            for entry in run["cat1"][name]["apps"]:
                self.assertEqual(sizes(entry, "icon") is None, entry["app_name"] in missing,
                                 "%s in %s" % (entry["app_name"], name))
        failures = fails(run["log1"])
        # Sleepy Owl (exit and popular lists) closed twice; Rainbow Kite (new and popular) failed twice.
        self.assertEqual(sorted(failures), sorted(["http fail: Empty reply from server"] * 2 +
                                                  ["http fail: HTTP status 500"] * 2), failures)
        self.assertEqual(run["log1"].count(REFUSED_ICON), 1)

    def test_icons_stay_within_their_budget(self):
        # Every icon 1024 x 1024 (4 MiB decoded): the first eight downloads fill the
        # 32 MiB, every later one is refused, however small it would be.
        side = 1024
        picture = ps.png_bytes(side, side, (bytes(side * 4) for _ in range(side)))
        with service({"icons": ps.Fault("body", body=picture)}) as server:
            run, _ = play(server, [CONSENT] + HOME_UP + dumps("1"))
        self.assertRan(run)
        cat = run["cat1"]
        got = [sizes(e, "activity" if n == "chapin" else "icon") for n in LISTS for e in cat[n]["apps"]]
        self.assertEqual(got, [(side, side)] * 8 + [None] * (len(got) - 8))
        self.assertEqual(cat["iconBytes"], 32 << 20)

    def test_members_as_the_service_sends_them(self):
        body = ('{"data": {"apps": ['
                '{"app_id": "7", "app_name": 5, "app_link": "market://a", "app_image": ICON1},'
                '{"app_id": 2.5, "app_name": "No Link", "app_image": ICON1},'
                '{"app_id": 3, "app_name": "Twin", "app_link": null, "app_image": ICON1},'
                '{"app_id": 4, "app_name": "Twin", "app_link": "market://t", "app_image": ICON2},'
                '"not an entry",'
                '{"app_id": 4294967296, "app_name": "100% %s%n", "app_link": ["x"], "app_image": {"u": 1}}'
                ']}}')
        with service() as server:
            icon1 = '"%s/icons/bubble_bakery.png"' % server.base
            icon2 = '"%s/icons/cozy_cat.png"' % server.base
            server.state.faults["xin"] = ps.Fault("body", body=body.replace("ICON1", icon1)
                                                  .replace("ICON2", icon2).encode("utf-8"))
            run, _ = play(server, [CONSENT] + HOME_UP + dumps("1"))
        self.assertRan(run)
        apps = run["cat1"]["xin"]["apps"]
        got = [(e["app_id"], e["app_name"], e["app_link"], e["app_image"]) for e in apps]
        self.assertEqual(got, [(0, "", "market://a", icon1.strip('"')), (0, "No Link", "", icon1.strip('"')),
                               (3, "Twin", "", icon1.strip('"')), (4, "Twin", "market://t", icon2.strip('"')),
                               (0, "", "", ""), (0, "100% %s%n", "", "")])
        # Two downloads under one tag; each answer goes to both twins, so they end
        # with one picture between them.
        self.assertEqual([tag for _, tag in icon_requests(run["http1"])].count("xin_Twin"), 2)
        self.assertIsNotNone(apps[2]["icon"])
        self.assertEqual(apps[2]["icon"], apps[3]["icon"])
        self.assertIn("http xin_app name:100% %s%n\niamge:\nimage1:\nimage2:", run["log1"])


if __name__ == "__main__":
    lh.main(__doc__, ["player", "assets"], workers=6)
