#!/usr/bin/env python3
"""Writes the pictures and layouts of the show scene and of the screenshot panel.

    python3 tools/showpack/show_pack.py [ASSETS_DIR]

ASSETS_DIR defaults to the repository's assets/. The SVG files land under
ASSETS_DIR/pictures (wc_6/ and printscreen/), the layouts under ASSETS_DIR/common
("6_bj.csb", "6.csb", "xiangkuang.csb", "6_ui.csb") and ASSETS_DIR/printscreen
("printscreen.csb"). Files whose text is unchanged are left alone. The bride, the
cake and the grooms are the dress pack's (tools/dresspack), drawn with the face
pack's writers (tools/facepack).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(1, os.path.join(HERE, '..', 'dresspack'))
sys.path.insert(2, os.path.join(HERE, '..', 'facepack'))

import show_art  # noqa: E402
import show_layouts  # noqa: E402
from svg import write_pictures  # noqa: E402


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'assets')
    names = write_pictures(show_art.pictures(), os.path.join(assets, 'pictures'))
    written = show_layouts.write_layouts(assets)
    print('%d pictures, %d layouts' % (len(names), len(written)))


if __name__ == '__main__':
    main()
