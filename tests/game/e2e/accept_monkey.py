#!/usr/bin/env python3
"""A short monkey soak of the real game through the headless player on the built asset
pack, from a first launch (the consent panel): the run lives through its events
without ending the app, two runs of one seed give the same events, report, state and
picture, and the events it wrote play again as a script to the same end.
Usage: accept_monkey.py PLAYER ASSETS [unittest options]"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "support"))
import lark_harness as lh  # noqa: E402

EVENTS = 2000
SEED = 3
KINDS = ("tap", "nodeTap", "drag", "longPress", "back", "background", "java", "closePanel")


class Monkey(lh.PlayerTest):
    def soak(self, label, first):
        """One run from a first launch: `first` (a step of a Script), then the final scene,
        state and picture."""
        folder = lh.scratch(label)
        picture = os.path.join(folder, "end.png")
        script = lh.Script(first, ("scene", "scene"), ("data", "data"), "screenshot " + picture)
        run = lh.Player(lh.paths.player, assets=lh.paths.assets).run(script, timeout=600)
        self.assertRan(run, label)
        with open(picture, "rb") as f:
            return run, f.read()

    def test_same_seed_same_run_and_its_events_play_again(self):
        runs = []
        for label in ("first", "second"):
            events = os.path.join(lh.scratch(label + "-events"), "events.script")
            run, picture = self.soak(label, ("report", "monkey %d %d %s" % (EVENTS, SEED, events)))
            with open(events) as f:
                runs.append((run, picture, f.read()))
        (first, picture, events), (second, picture2, events2) = runs
        self.assertEqual(events, events2, "the same events")
        self.assertEqual(first.docs, second.docs, "the same report, scene and state")
        self.assertTrue(picture == picture2, "the same picture at the end")

        report = first["report"]
        self.assertEqual((report["events"], report["seed"]), (EVENTS, SEED))
        self.assertEqual(sorted(report["kinds"]), sorted(KINDS))
        self.assertEqual(sum(report["kinds"].values()), EVENTS)
        self.assertEqual(report["scene"], first["scene"]["scene"])
        # From the consent panel on: past it, and through more than the logo and home.
        self.assertEqual(report["scenes"][0], 0)
        self.assertGreaterEqual(len(report["scenes"]), 4, report)
        self.assertGreater(report["kinds"]["back"], 0, "the back key, and so the exit panel, came up")
        self.assertIn("resident memory", first.err)

        # The file is a script: played on a fresh first launch it ends where the run did.
        replay, replayed = self.soak("replay", events.rstrip("\n"))
        self.assertEqual(replay["scene"], first["scene"])
        self.assertEqual(replay["data"], first["data"])
        self.assertTrue(replayed == picture, "the replay ends on the same picture")


if __name__ == "__main__":
    lh.main(__doc__, ["player", "assets"])
