#!/usr/bin/env python3
"""The promotion panels' pictures and layouts in assets/ are what
tools/apppack/app_pack.py writes: running it again into an empty folder gives the
same files byte for byte, and the folders it owns hold no file it does not write (a
hand edit, or a picture the script has dropped, shows here)."""

import filecmp
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
ASSETS = os.path.join(ROOT, 'assets')
# assets/moregames also holds the button's hand-written spark: only its two layouts,
# written by the script, are compared there.
OWNED = ['pictures/apps', 'pictures/moregames', 'apps']


def files_below(base):
    found = set()
    for folder, _, names in os.walk(base):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), base))
    return found


def main():
    failures = []
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(ROOT, 'tools', 'apppack', 'app_pack.py'), out],
                       check=True, stdout=subprocess.DEVNULL)
        made = files_below(out)
        if not made:
            failures.append('the script wrote nothing')
        for name in sorted(made):
            committed = os.path.join(ASSETS, name)
            if not os.path.exists(committed):
                failures.append('%s: written by the script, missing in assets/' % name)
            elif not filecmp.cmp(committed, os.path.join(out, name), shallow=False):
                failures.append('%s: differs from what the script writes' % name)
        for owned in OWNED:
            for name in sorted(files_below(os.path.join(ASSETS, owned))):
                relative = os.path.join(owned, name)
                if relative not in made:
                    failures.append('%s: in assets/ but not written by the script' % relative)
    for failure in failures:
        print(failure)
    print('%d files checked, %d problems' % (len(made), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
