#!/usr/bin/env python3
"""A generated part of the asset pack in assets/ is what its script writes: running
the script again into an empty folder gives the same files byte for byte, and the
folders it owns hold no file it does not write (a hand edit, or a picture the script
has dropped, shows here). Usage:
check_pack_generated.py SCRIPT OWNED [unittest options]
SCRIPT: the generator (tools/facepack/face_pack.py, ...); OWNED: the folders below
assets/ that it owns, separated by commas."""

import filecmp
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
ASSETS = os.path.join(ROOT, 'assets')

sys.path.insert(0, os.path.join(ROOT, 'tests', 'support'))
import lark_harness as lh  # noqa: E402


def files_below(base):
    found = set()
    for folder, _, names in os.walk(base):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), base))
    return found


class Generated(lh.PlayerTest):
    def test_the_pack_is_the_scripts_output(self):
        script = lh.paths.script
        # The harness reads every argument as a path; the list comes back as given.
        owned = [folder for folder in os.path.relpath(lh.paths.owned, os.getcwd()).split(',') if folder]
        self.assertTrue(owned, 'no owned folder named')
        out = lh.scratch('pack')
        proc = subprocess.run([sys.executable, script, out],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.assertEqual(proc.returncode, 0, '%s: %s' % (os.path.basename(script), proc.stderr[-600:]))
        made = files_below(out)
        self.assertTrue(made, 'the script wrote nothing')
        missing, differing = [], []
        for name in sorted(made):
            committed = os.path.join(ASSETS, name)
            if not os.path.exists(committed):
                missing.append(name)
            elif not filecmp.cmp(committed, os.path.join(out, name), shallow=False):
                differing.append(name)
        unwritten = [os.path.join(folder, name) for folder in owned
                     for name in sorted(files_below(os.path.join(ASSETS, folder)))
                     if os.path.join(folder, name) not in made]
        with self.subTest('written'):
            self.assertEqual(missing, [], 'written by the script, missing in assets/')
        with self.subTest('same'):
            self.assertEqual(differing, [], 'differ from what the script writes (%d files checked)' % len(made))
        with self.subTest('owned'):
            self.assertEqual(unwritten, [], 'in assets/ but not written by the script')


if __name__ == '__main__':
    lh.main(__doc__, ['script', 'owned'])
