#!/usr/bin/env python3
"""Acceptance of the privacy-policy text through the headless player against the local
publisher service: the policy panel opened from the first launch's consent link waits
with its spinner for the text it asks for, then shows the page, and closes back onto
the consent; from the home screen's button it shows at once the text fetched on the
home entry; while the service fails (an error, an answer over the size limits) the
spinner stays and the panel asks again every 0.5 s, and the page comes once the
service answers; a slow answer and an answer of a 1 MB line of tags give a page.
Usage: accept_policy.py PLAYER ASSETS [unittest options]"""
import os
import sys
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, os.pardir, os.pardir, "support"))
sys.path.insert(0, os.path.join(HERE, os.pardir, os.pardir, os.pardir, "tools", "publisher_service"))
import lark_harness as lh  # noqa: E402
import publisher_service as ps  # noqa: E402
from lark_harness import CONSENT, log_texts, shown  # noqa: E402

POLICY_PATH = "/port/api/protocal?p_type=1"
POLICY_TAG = "http_yinsizhengce"
# The consent dialog has popped in after 0.5 s.
OPEN_FROM_CONSENT = ["wait 1", "tap yinsi_lianjie", "frames 1"]
# The fixture text: 8 lines before wrapping, in the page's 22-point font.
FIXTURE_LINES = 8
FONT_SIZE = 22


class Service:
    """The local service in this process, with `faults` from the start."""

    def __init__(self, faults=None):
        self.server = ps.serve(port=0, faults=faults or {}, quiet=True)
        self.base = self.server.base

    def control(self, query):
        with urllib.request.urlopen(self.base + "/_control/" + query, timeout=10) as answer:
            return answer.read()

    def close(self):
        self.server.shutdown()
        self.server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def play(steps, faults=None, options=()):
    with Service(faults) as service:
        return lh.Player(lh.paths.player, assets=lh.paths.assets).run(
            lh.Script(*steps), "--service", service.base, *options)


def policy_requests(http):
    return [r for r in http if r["tag"] == POLICY_TAG]


class PolicyTest(lh.PlayerTest):
    def assertPage(self, found, what, scale=1.0):
        """One shown text label filled with at least the fixture's lines; `scale`, the
        page's on a window of the run's size."""
        info = self.one(found, what)
        self.assertTrue(info["shown"], "%s: %s" % (what, info))
        self.assertGreaterEqual(info["h"], FIXTURE_LINES * FONT_SIZE * scale, "%s: the page's lines: %s" % (what, info))

    def assertRetriesEveryHalfSecond(self, http, at_least):
        times = [r["t"] for r in policy_requests(http)]
        self.assertGreaterEqual(len(times), at_least, times)
        for a, b in zip(times, times[1:]):
            self.assertNear(b - a, 0.5, 1.5 * lh.FRAME, "between two requests")


class FromTheConsentLink(PolicyTest):
    def test_the_spinner_waits_for_the_text_then_the_page_shows_and_closes_onto_the_consent(self):
        shot = os.path.join(lh.scratch("shots"), "page.png")
        r = play(OPEN_FROM_CONSENT + [("spinner", "find video_loading"), ("page at once", "find info"),
                                      "wait 1", ("page", "find info"), ("spinner after", "find video_loading"),
                                      ("http", "http"), ("log", "log"), "screenshot " + shot,
                                      ("close", "find close"), "tap close", "frames 1", ("closed", "find info"),
                                      ("consent", "find agree"), ("settings", "settings")],
                 options=("--size", "384x512"))
        self.assertRan(r)
        self.assertTrue(self.one(r["spinner"], "spinner")["shown"], "the spinner shows while no text has come")
        self.assertEqual(r["page at once"], [], "no page before the text")
        self.assertPage(r["page"], "the page", scale=0.5)
        self.assertEqual(r["spinner after"], [], "the spinner goes with the page")
        requests = policy_requests(r["http"])
        self.assertEqual(len(requests), 1, "asked once; the answer came at once: %s" % r["http"])
        self.assertTrue(requests[0]["url"].endswith(POLICY_PATH), requests[0])
        self.assertTrue(any(line.startswith("http yinsizhengce neirong:<p>Privacy policy of the example games")
                            for line in log_texts(r["log"])), "the answer's text is logged")

        # Text pixels of the page's dark ink under the close bar.
        picture = lh.Picture(shot)
        close = self.one(r["close"], "close")
        top = int(picture.height - (close["y"] - close["h"]))
        ink = sum(1 for y in range(top, picture.height, 2) for x in range(0, picture.width, 2)
                  if max(picture.rgb(x, y)) < 120)
        self.assertGreater(ink, 200, "the text is drawn on the page")

        self.assertEqual(r["closed"], [], "the close button takes the panel away at once")
        self.assertTrue(self.one(r["consent"], "agree")["shown"], "the consent is there again")
        self.assertNotIn("yinsi_agree", r["settings"], "nothing agreed")


class FromTheHomeButton(PolicyTest):
    def test_the_text_fetched_on_the_home_entry_shows_at_once(self):
        r = play([CONSENT, "wait 6", ("home", "scene"), ("button", "find anniu"), ("other form", "find anniu_heng"),
                  "tap anniu", "frames 1", ("page", "find info"), ("spinner", "find video_loading"),
                  ("http", "http"), ("sound", "sound"), ("java", "java")])
        self.assertRan(r)
        self.assertEqual(r["home"], {"scene": 2})
        self.assertTrue(self.one(r["button"], "the button")["shown"])
        self.assertFalse(self.one(r["other form"], "the other form")["shown"], "only the tag-1 form shows")
        self.assertPage(r["page"], "the page")
        self.assertEqual(r["spinner"], [], "no spinner: the text was there")
        self.assertEqual(len(policy_requests(r["http"])), 1, "asked once, on the home entry: %s" % r["http"])
        self.assertIn("doudou.mp3", [s["file"] for s in r["sound"]], "the button's sound")
        self.assertIn("hideBanner", [c["method"] for c in r["java"]][-3:], "the banner steps aside")


class WhileTheServiceFails(PolicyTest):
    def test_the_spinner_stays_and_the_panel_asks_every_half_second_until_the_service_answers(self):
        with Service({"policy": ps.Fault("fail")}) as service:
            player = lh.Player(lh.paths.player, assets=lh.paths.assets)
            with player.session("--service", service.base) as s:
                for line in OPEN_FROM_CONSENT:
                    s.send(line)
                s.send("wait 2.2")
                spinner = s.send("find video_loading")
                http = s.send("http")
                log = s.send("log")
                self.assertEqual(s.send("find info"), [], "no page while the service fails")
                service.control("clear")
                # The request then going out is answered, and the panel looks 0.5 s after it.
                s.send("wait 1.1")
                page = s.send("find info")
                after = s.send("find video_loading")
                later = s.send("http")
                s.send("wait 2")
                last = s.send("http")
                self.assertEqual(s.close(), 0)
        self.assertTrue(self.one(spinner, "spinner")["shown"])
        self.assertRetriesEveryHalfSecond(http, 5)
        self.assertGreaterEqual(sum(1 for line in log_texts(log) if line.startswith("http fail: ")), 5, log)
        self.assertPage(page, "the page once the service answers")
        self.assertEqual(after, [])
        self.assertEqual(len(policy_requests(last)), len(policy_requests(later)), "no request once the page is up")

    def test_answers_over_the_limits_are_failures_the_panel_waits_through(self):
        for size, reason in ((2000000, "http fail: answer refused: larger than 1048576 bytes"),
                             (9 << 20, "http fail: ")):
            with self.subTest(size=size):
                r = play(OPEN_FROM_CONSENT + ["wait 1.1", ("spinner", "find video_loading"), ("page", "find info"),
                                              ("http", "http"), ("log", "log")],
                         faults={"policy": ps.Fault("huge", size=size)})
                self.assertRan(r)
                self.assertTrue(self.one(r["spinner"], "spinner")["shown"])
                self.assertEqual(r["page"], [])
                self.assertRetriesEveryHalfSecond(r["http"], 3)
                self.assertTrue(any(line.startswith(reason) for line in log_texts(r["log"])), log_texts(r["log"]))


class SlowAndLongAnswers(PolicyTest):
    def test_a_slow_answer_and_a_long_line_of_tags_give_a_page(self):
        for fault, what in ((ps.Fault("slow", delay=1.5), "slow"), (ps.Fault("huge", size=1000000), "1 MB of tags")):
            with self.subTest(what):
                r = play(OPEN_FROM_CONSENT + ["wait 1", ("page", "find info"), ("spinner", "find video_loading"),
                                              ("http", "http"), ("log", "log")],
                         faults={"policy": fault})
                self.assertRan(r)
                info = self.one(r["page"], "the page")
                self.assertTrue(info["shown"], info)
                self.assertEqual(r["spinner"], [])
                self.assertEqual(len(policy_requests(r["http"])), 1, r["http"])
                self.assertFalse(any(line.startswith("http fail") for line in log_texts(r["log"])))


if __name__ == "__main__":
    lh.main(__doc__, ["player", "assets"], workers=4)
