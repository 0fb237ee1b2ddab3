#!/usr/bin/env python3
"""Writes the pictures and layouts of the dress-up, cake and groom selection scenes.

    python3 tools/dresspack/dress_pack.py [ASSETS_DIR]

ASSETS_DIR defaults to the repository's assets/. The SVG files land under
ASSETS_DIR/pictures (wc_3/, 3/, wc_4/, wc_5/ and the grooms' heart in particle/), the
layouts under ASSETS_DIR/common. Files whose text is unchanged are left alone. The
face geometry and the SVG and layout writers are those of tools/facepack.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, '..', 'facepack'))

import accessories  # noqa: E402
import bride  # noqa: E402
import cake  # noqa: E402
import cells  # noqa: E402
import dress_layouts  # noqa: E402
import grooms  # noqa: E402
import hair  # noqa: E402
import outfits  # noqa: E402
import rooms  # noqa: E402
from svg import write_pictures  # noqa: E402


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'assets')
    pictures = (bride.pictures() + hair.pictures() + outfits.pictures() + accessories.pictures() + cake.pictures()
                + grooms.pictures() + cells.pictures() + rooms.pictures())
    names = write_pictures(pictures, os.path.join(assets, 'pictures'))
    common = os.path.join(assets, 'common')
    os.makedirs(common, exist_ok=True)
    written = dress_layouts.write_layouts(common)
    print('%d pictures, %d layouts' % (len(names), len(written)))


if __name__ == '__main__':
    main()
