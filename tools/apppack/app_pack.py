#!/usr/bin/env python3
"""Writes the pictures and layouts of the promotion panels.

    python3 tools/apppack/app_pack.py [ASSETS_DIR]

ASSETS_DIR defaults to the repository's assets/. The SVG files land under
ASSETS_DIR/pictures/apps and ASSETS_DIR/pictures/moregames, the layouts under
ASSETS_DIR/apps and ASSETS_DIR/moregames. Files whose text is unchanged are left
alone. The SVG writer is that of tools/facepack.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, '..', 'facepack'))

import app_art  # noqa: E402
import app_layouts  # noqa: E402
from svg import write_pictures  # noqa: E402


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'assets')
    names = write_pictures(app_art.pictures(), os.path.join(assets, 'pictures'))
    written = app_layouts.write_layouts(assets)
    print('%d pictures, %d layouts' % (len(names), len(written)))


if __name__ == '__main__':
    main()
