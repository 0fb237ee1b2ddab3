#!/usr/bin/env python3
"""Writes the pictures and layouts of the skin-care and make-up scenes.

    python3 tools/facepack/face_pack.py [ASSETS_DIR]

ASSETS_DIR defaults to the repository's assets/. The SVG files land under
ASSETS_DIR/pictures (wc_1/, wc_2/, frame_list/, a few in common/ and particle/),
the layouts under ASSETS_DIR/common. Files whose text is unchanged are left alone.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layouts  # noqa: E402
import makeup  # noqa: E402
import rooms  # noqa: E402
import skincare  # noqa: E402
import tools_art  # noqa: E402
from svg import write_pictures  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'assets')
    pictures = skincare.pictures() + makeup.pictures() + tools_art.pictures() + rooms.pictures()
    names = write_pictures(pictures, os.path.join(assets, 'pictures'))
    common = os.path.join(assets, 'common')
    os.makedirs(common, exist_ok=True)
    written = layouts.write_layouts(common)
    print('%d pictures, %d layouts' % (len(names), len(written)))


if __name__ == '__main__':
    main()
