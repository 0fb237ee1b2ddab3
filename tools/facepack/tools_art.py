"""The tools of the two bars, the pictures that follow the finger, the bars themselves.

Where the game computes a tool's working point (its tip) from the picture's size, the
picture puts the working end there; each function says where.
"""

import math
import random

from face import shade
from svg import Picture, circle, ellipse, group, line, note, path, poly, rect, num

PINK = '#f48fb1'
PINK_DARK = '#d81b60'
PINK_LINE = '#e48aae'
STEEL = '#cfd8dc'
STEEL_DARK = '#90a4ae'
GOLD = '#f6c453'
GOLD_DARK = '#b8862b'
WOOD = '#e8c39e'


def along(x, y, degrees, parts):
    """Parts drawn in a frame whose +x axis starts at (x, y) and points `degrees`
    clockwise from the picture's +x axis (SVG y down)."""
    return group(parts, transform='translate(%s %s) rotate(%s)' % (num(x), num(y), num(degrees)))


def shine(x, y, h, w=6, opacity=0.55):
    return rect(x, y, w, h, rx=w / 2, fill='#ffffff', fill_opacity=opacity)


# ---- skin-care tools ------------------------------------------------------------------

def face_wash_bottle():
    pic = Picture('wc_1/wc_ui/wc_ximiannai', 110, 180, 'Face wash: a pump bottle of foaming cleanser, sky blue, bubbles on the label.')
    body = pic.linear(14, 0, 96, 0, [(0, '#b3e5fc'), (1, '#4fc3f7')])
    pic.add(note('pump'),
            rect(46, 8, 18, 26, rx=4, fill='#ffffff', stroke=STEEL_DARK, stroke_width=2),
            rect(16, 8, 40, 11, rx=5, fill='#ffffff', stroke=STEEL_DARK, stroke_width=2),
            rect(36, 32, 38, 18, rx=5, fill='#eceff1', stroke=STEEL_DARK, stroke_width=2),
            note('bottle'),
            rect(14, 48, 82, 126, rx=24, fill=body, stroke='#29a3d9', stroke_width=3),
            shine(24, 60, 90),
            note('label with bubbles'),
            rect(28, 84, 58, 62, rx=14, fill='#ffffff', stroke='#81d4fa', stroke_width=2),
            circle(48, 108, 11, fill='#e1f5fe', stroke='#4fc3f7', stroke_width=2.5),
            circle(67, 100, 7, fill='#e1f5fe', stroke='#4fc3f7', stroke_width=2.5),
            circle(65, 124, 9, fill='#e1f5fe', stroke='#4fc3f7', stroke_width=2.5),
            circle(45, 104, 3, fill='#ffffff'))
    return pic


def cleansing_brush():
    # Its tip is the top centre of the picture: the foam on the bristles.
    pic = Picture('wc_1/wc_ui/wc_ximiannai_shua', 100, 190,
                  'Face-wash brush: a round soft brush held upright, its bristles covered in foam at the top.')
    handle = pic.linear(34, 0, 66, 0, [(0, '#f8bbd0'), (1, PINK)])
    parts = [note('handle'),
             path('M 34 104 L 66 104 L 62 178 Q 50 188 38 178 Z', fill=handle, stroke=PINK_DARK, stroke_width=2.5),
             shine(40, 112, 56, 5),
             circle(50, 150, 7, fill='#ffffff', stroke=PINK_DARK, stroke_width=2),
             note('the round head'),
             path('M 8 66 C 8 110 92 110 92 66 Z', fill='#ffffff', stroke=STEEL_DARK, stroke_width=2.5),
             ellipse(50, 66, 42, 12, fill='#f8bbd0', stroke=PINK_LINE, stroke_width=2),
             note('bristles')]
    for i in range(17):
        x = 14 + i * 4.5
        top = 40 + abs(i - 8) * 1.5
        parts.append(line(x, 68, x, top, stroke='#fce4ec', stroke_width=3.4))
    parts.append(note('foam'))
    for x, y, r in ((50, 22, 17), (30, 32, 13), (70, 31, 13), (38, 14, 10), (62, 12, 10), (16, 44, 8), (84, 44, 8),
                    (50, 42, 11)):
        parts.append(circle(x, y, r, fill='#ffffff', stroke='#bfe3f3', stroke_width=2))
        parts.append(circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill='#e3f4fb'))
    pic.add(parts)
    return pic


def shampoo():
    pic = Picture('wc_1/wc_ui/wc_xifashui2', 110, 180, 'Shampoo: a mint bottle with a flip cap and a flower on the label.')
    body = pic.linear(12, 0, 98, 0, [(0, '#c8ece8'), (1, '#4db6ac')])
    petals = [ellipse(55, 104 - 11, 7, 11, fill='#f48fb1', stroke='#ec407a', stroke_width=1.5, transform='rotate(%d 55 104)' % a) for a in range(0, 360, 60)]
    pic.add(rect(30, 6, 50, 30, rx=9, fill='#00897b', stroke='#00695c', stroke_width=3),
            rect(40, 2, 30, 10, rx=4, fill='#26a69a', stroke='#00695c', stroke_width=2),
            path('M 28 36 L 82 36 C 100 52 100 64 98 80 L 98 160 C 98 172 90 176 80 176 L 30 176 '
                 'C 20 176 12 172 12 160 L 12 80 C 10 64 10 52 28 36 Z', fill=body, stroke='#00897b', stroke_width=3),
            shine(22, 64, 92),
            rect(26, 74, 58, 70, rx=12, fill='#ffffff', fill_opacity=0.95, stroke='#80cbc4', stroke_width=2),
            group(petals), circle(55, 104, 6, fill='#ffd54f'),
            path('M 36 132 Q 55 124 74 132', fill='none', stroke='#26a69a', stroke_width=3))
    return pic


def conditioner():
    pic = Picture('wc_1/wc_ui/wc_hufasu2', 110, 180, 'Conditioner: a peach tube standing on its cap, a heart and a wave of hair on it.')
    body = pic.linear(14, 0, 96, 0, [(0, '#ffe0d2'), (1, '#ffab91')])
    pic.add(note('crimped top'),
            rect(16, 6, 78, 14, rx=3, fill='#ffccbc', stroke='#f08a6a', stroke_width=2.5),
            polyline([(22, 8), (22, 18)], stroke='#f08a6a', stroke_width=1.5),
            polyline([(34, 8), (34, 18)], stroke='#f08a6a', stroke_width=1.5),
            polyline([(46, 8), (46, 18)], stroke='#f08a6a', stroke_width=1.5),
            note('tube'),
            path('M 16 20 L 94 20 L 82 140 L 28 140 Z', fill=body, stroke='#f08a6a', stroke_width=3),
            shine(26, 30, 96, 6),
            path('M 55 92 C 38 78 40 60 55 68 C 70 60 72 78 55 92 Z', fill='#ff7f6e'),
            path('M 34 112 C 44 104 54 120 64 112 C 70 108 74 108 78 112', fill='none', stroke='#8d5a3b', stroke_width=3),
            note('cap'),
            rect(26, 140, 58, 36, rx=8, fill='#ff8a80', stroke='#e5534b', stroke_width=3),
            line(30, 152, 80, 152, stroke='#ffcdd2', stroke_width=2))
    return pic


def polyline(points, **kw):
    from svg import polyline as pl
    return pl(points, fill='none', **kw)


def cream_jar():
    pic = Picture('wc_1/wc_ui/wc_hufu', 150, 120, 'Face cream: an open pink jar, a swirl of white cream on top, the gold lid leaning on it.')
    jar = pic.linear(12, 0, 118, 0, [(0, '#fce4ec'), (1, PINK)])
    lid = pic.linear(120, 0, 148, 0, [(0, '#ffe082'), (1, GOLD_DARK)])
    pic.add(note('lid'),
            ellipse(134, 70, 13, 40, fill=lid, stroke=GOLD_DARK, stroke_width=2.5),
            ellipse(131, 70, 6, 32, fill='#fff3c4', fill_opacity=0.7),
            note('jar'),
            path('M 12 54 L 118 54 L 114 106 Q 65 118 16 106 Z', fill=jar, stroke=PINK_DARK, stroke_width=3),
            rect(12, 58, 106, 10, fill=GOLD, stroke=GOLD_DARK, stroke_width=2),
            path(heart_d(65, 88, 10), fill='#ffffff', fill_opacity=0.9),
            note('cream'),
            ellipse(65, 54, 53, 13, fill='#fffaf2', stroke='#ead9c6', stroke_width=2.5),
            path('M 34 52 C 36 30 58 26 66 34 C 76 22 96 32 92 50 C 80 40 74 46 66 40 C 56 44 46 40 34 52 Z',
                 fill='#ffffff', stroke='#ead9c6', stroke_width=2),
            path('M 62 34 C 64 22 74 14 80 16 C 76 22 72 30 70 36 Z', fill='#ffffff', stroke='#ead9c6', stroke_width=2))
    return pic


def heart_d(x, y, s):
    return ('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % tuple(num(v) for v in (
        x, y + s * 0.9, x - s * 1.2, y + s * 0.1, x - s * 0.6, y - s * 0.9, x, y - s * 0.3,
        x + s * 0.6, y - s * 0.9, x + s * 1.2, y + s * 0.1, x, y + s * 0.9)))


def lotion():
    pic = Picture('wc_1/wc_ui/wc_runfulu', 96, 190, 'Lotion: a tall bottle of pearly lilac lotion, a gold cap, a drop on the label.')
    glass = pic.linear(12, 0, 84, 0, [(0, '#f8efff'), (1, '#e6c8f2')])
    liquid = pic.linear(0, 100, 0, 186, [(0, '#e9c2f7'), (1, '#c58fdc')])
    cap = pic.linear(30, 0, 66, 0, [(0, '#ffe082'), (1, GOLD_DARK)])
    pic.add(note('cap'),
            rect(30, 4, 36, 46, rx=10, fill=cap, stroke=GOLD_DARK, stroke_width=2.5),
            shine(36, 10, 32, 5, 0.6),
            rect(36, 48, 24, 10, fill='#fff3c4', stroke=GOLD_DARK, stroke_width=2),
            note('bottle'),
            rect(12, 56, 72, 130, rx=20, fill=glass, stroke='#b27cc9', stroke_width=3),
            path('M 14 100 L 82 100 L 82 166 C 82 178 76 184 64 184 L 32 184 C 20 184 14 178 14 166 Z', fill=liquid),
            shine(20, 66, 100),
            rect(26, 110, 44, 48, rx=10, fill='#ffffff', stroke='#ce93d8', stroke_width=2),
            path('M 48 118 C 40 132 38 138 40 142 C 43 150 53 150 56 142 C 58 138 56 132 48 118 Z',
                 fill='#ab47bc'))
    return pic


def mask_bowl():
    pic = Picture('wc_1/wc_ui/wc_mianmo', 150, 110, 'Clay mask: a white bowl heaped with mint-green clay, a wooden spatula in it.')
    bowl = pic.linear(10, 0, 140, 0, [(0, '#ffffff'), (1, '#e0e7ec')])
    clay = pic.radial(70, 50, 60, [(0, '#c8e6c9'), (1, '#81c784')])
    pic.add(note('spatula'),
            along(92, 56, -52, [rect(0, -6, 62, 12, rx=6, fill=WOOD, stroke='#b08456', stroke_width=2)]),
            note('clay'),
            ellipse(72, 54, 58, 14, fill=clay, stroke='#66bb6a', stroke_width=2.5),
            path('M 30 54 C 36 34 58 30 70 40 C 82 28 106 34 112 54 Z', fill=clay, stroke='#66bb6a', stroke_width=2.5),
            circle(56, 44, 2, fill='#5a9e5e'), circle(84, 46, 2, fill='#5a9e5e'), circle(70, 36, 1.8, fill='#5a9e5e'),
            note('bowl'),
            path('M 8 56 L 136 56 C 132 88 110 106 72 106 C 34 106 12 88 8 56 Z', fill=bowl, stroke=STEEL_DARK, stroke_width=3),
            path('M 30 78 Q 72 92 114 78', fill='none', stroke='#f8bbd0', stroke_width=5))
    return pic


def mask_brush():
    # Drawn with the handle at the bottom right; the game holds it by that corner
    # and paints at (0.25 w, 0.68 h from the bottom) = (42.5, 54.4): the bristles.
    pic = Picture('wc_1/wc_ui/wc_mianmo_shua', 170, 170, 'Mask brush: a flat fan brush with mint clay on its bristles, handle down to the right.')
    parts = []
    bristles = 'M 0 -25 L 40 -12 L 40 12 L 0 25 Q -6 0 0 -25 Z'
    parts.append(path(bristles, fill='#fff8e7', stroke='#d7c6a5', stroke_width=2))
    for k in range(-5, 6):
        parts.append(line(2, k * 4.4, 38, k * 2.1, stroke='#eadcc0', stroke_width=1))
    parts.append(path('M 0 -25 L 16 -19.8 L 16 19.8 L 0 25 Q -6 0 0 -25 Z', fill='#81c784', stroke='#66bb6a', stroke_width=2))
    parts.append(rect(40, -13, 22, 26, rx=3, fill=STEEL, stroke=STEEL_DARK, stroke_width=2))
    parts.append(path('M 62 -8 L 176 -5 Q 182 0 176 5 L 62 8 Z', fill=PINK, stroke=PINK_DARK, stroke_width=2))
    parts.append(line(70, -3, 160, -2, stroke='#ffffff', stroke_width=2.5, stroke_opacity=0.6))
    tip = (42.5 - 16 * math.cos(math.radians(45)), 54.4 - 16 * math.sin(math.radians(45)))
    pic.add(along(tip[0], tip[1], 45, parts))
    return pic


def spray():
    # The picture that follows the finger when spraying: the nozzle at (61, 11),
    # where the game puts the mist, its tip the top centre.
    pic = Picture('wc_1/wc_shiyong/wc_huasa', 122, 214, 'Water spray: a clear aqua mist bottle, its pump on top, a drop on the label.')
    glass = pic.linear(21, 0, 101, 0, [(0, '#e0f7fa'), (1, '#80deea')])
    water = pic.linear(0, 120, 0, 208, [(0, '#b2ebf2'), (1, '#4dd0e1')])
    pic.add(note('pump head with the nozzle on top'),
            rect(40, 6, 42, 12, rx=5, fill='#ffffff', stroke=STEEL_DARK, stroke_width=2),
            ellipse(61, 11, 4, 2.6, fill='#546e7a'),
            rect(36, 16, 50, 50, rx=12, fill='#ffffff', stroke=STEEL_DARK, stroke_width=2.5),
            rect(44, 62, 34, 22, rx=4, fill='#eceff1', stroke=STEEL_DARK, stroke_width=2),
            note('bottle'),
            rect(21, 82, 80, 128, rx=22, fill=glass, stroke='#26c6da', stroke_width=3),
            path('M 23 124 L 99 124 L 99 188 C 99 200 92 208 80 208 L 42 208 C 30 208 23 200 23 188 Z', fill=water),
            line(61, 84, 61, 200, stroke='#ffffff', stroke_width=2, stroke_opacity=0.7),
            shine(29, 92, 100),
            ellipse(61, 150, 24, 22, fill='#ffffff', fill_opacity=0.95, stroke='#80deea', stroke_width=2),
            path('M 61 136 C 54 148 52 154 54 158 C 56 166 66 166 68 158 C 70 154 68 148 61 136 Z', fill='#29b6f6'),
            circle(40, 196, 3, fill='#ffffff', fill_opacity=0.8), circle(80, 186, 2.5, fill='#ffffff', fill_opacity=0.8))
    return pic


def finger():
    # A hand pointing up; the cream is taken on the fingertip at (0.14 w, top).
    pic = Picture('wc_1/wc_shiyong/wc_xiahsou', 130, 170, 'A hand with its index finger up, a dab of cream on the fingertip.')
    skin, line_c = '#ffe0cc', '#dba58a'
    pic.add(note('sleeve'),
            path('M 52 150 L 112 150 L 116 170 L 48 170 Z', fill='#f8bbd0', stroke=PINK_LINE, stroke_width=2.5),
            note('fist'),
            path('M 40 96 C 40 74 60 66 80 70 C 104 66 122 80 120 104 C 120 130 108 152 82 154 C 60 156 42 140 40 120 Z',
                 fill=skin, stroke=line_c, stroke_width=3),
            path('M 58 84 C 70 80 82 84 84 94', fill='none', stroke=line_c, stroke_width=2.5),
            path('M 84 82 C 96 80 108 86 108 98', fill='none', stroke=line_c, stroke_width=2.5),
            path('M 60 118 C 76 110 96 112 106 124', fill='none', stroke=line_c, stroke_width=2.5),
            note('index finger'),
            path('M 12 20 C 10 8 28 4 32 16 L 56 90 L 38 98 Z', fill=skin, stroke=line_c, stroke_width=3),
            path('M 16 18 C 17 12 25 10 27 17 L 28 24 L 19 27 Z', fill='#ffeef2', stroke=line_c, stroke_width=1.5),
            note('cream on the fingertip'),
            path('M 8 12 C 6 0 24 -2 30 6 C 36 12 28 22 18 22 C 12 22 9 18 8 12 Z', fill='#ffffff', stroke='#ead9c6', stroke_width=2))
    return pic


def eye_patch_tray():
    pic = Picture('wc_1/wc_ui/wc_tiehe', 440, 120, 'A pearly tray that the two eye patches rest on.')
    fill = pic.linear(0, 0, 0, 120, [(0, '#ffffff'), (1, '#f3e5f5')])
    pic.add(rect(6, 10, 428, 100, rx=40, fill=fill, stroke='#ce93d8', stroke_width=4),
            rect(22, 24, 396, 72, rx=30, fill='none', stroke='#ffffff', stroke_width=4),
            path(heart_d(220, 60, 12), fill='#f8bbd0'))
    return pic


def needle():
    # Its point is the top left corner of the picture.
    pic = Picture('wc_1/wc_shiyong/wc_fenci1', 130, 130, 'Pimple needle: a fine steel needle with a pink grip and a loop at the end, pointing up to the left.')
    steel = pic.linear(0, -6, 0, 6, [(0, '#ffffff'), (1, STEEL_DARK)])
    parts = [line(0, 0, 44, 0, stroke='#78909c', stroke_width=2.5, stroke_linecap='butt'),
             path('M 42 -2 L 62 -5 L 62 5 L 42 2 Z', fill=steel, stroke='#78909c', stroke_width=1.5),
             rect(62, -6, 96, 12, rx=6, fill=steel, stroke='#78909c', stroke_width=2),
             rect(86, -8, 46, 16, rx=8, fill=PINK, stroke=PINK_DARK, stroke_width=2)]
    for k in range(5):
        parts.append(line(92 + k * 8, -6, 92 + k * 8, 6, stroke='#fce4ec', stroke_width=2))
    parts.append(circle(166, 0, 8, fill='none', stroke='#78909c', stroke_width=4))
    pic.add(along(3, 3, 45, parts))
    return pic


def tweezers(n):
    # n = 1 closed (plucking), n = 2 open; the tips meet at the top left corner.
    open_ = n == 2
    pic = Picture('wc_1/wc_shiyong/wc_nizi%d' % n, 130, 130,
                  'Tweezers, %s: two pink arms joined at the back, steel tips up to the left.' % ('open' if open_ else 'closed'))
    metal = pic.linear(0, -12, 0, 12, [(0, '#f8bbd0'), (1, '#ec6f9c')])
    gap = 7 if open_ else 1.2
    parts = []
    for side in (-1, 1):
        a = side * gap
        pts = [(0, a), (0, a + side * 3.5), (150, side * 11), (150, side * 3)]
        parts.append(poly(pts, fill=metal, stroke=PINK_DARK, stroke_width=2))
        parts.append(poly([(0, a), (0, a + side * 3.5), (26, a + side * 3.5 + (side * 11 - a - side * 3.5) * 26 / 150),
                           (26, a + (side * 3 - a) * 26 / 150)], fill=STEEL, stroke=STEEL_DARK, stroke_width=1.5))
        for k in range(4):
            x = 80 + k * 10
            y0 = a + (side * 3 - a) * x / 150
            y1 = a + side * 3.5 + (side * 11 - a - side * 3.5) * x / 150
            parts.append(line(x, y0 + (y1 - y0) * 0.25, x, y0 + (y1 - y0) * 0.75, stroke='#fce4ec', stroke_width=1.5))
    parts.append(path('M 148 -11 C 172 -11 172 11 148 11 Z', fill=metal, stroke=PINK_DARK, stroke_width=2))
    pic.add(along(8 if open_ else 4, 8 if open_ else 4, 45, parts))
    return pic


def cotton_swab():
    # Its cotton tip is the top left corner of the picture.
    pic = Picture('wc_1/wc_ui/wc_mianbang', 130, 130, 'A cotton swab: a white stick with a fluffy cotton bud at each end, one up to the left.')
    parts = [line(12, 0, 156, 0, stroke='#81d4fa', stroke_width=9),
             line(12, 0, 156, 0, stroke='#e1f5fe', stroke_width=4),
             ellipse(16, 0, 17, 12, fill='#ffffff', stroke='#b0bec5', stroke_width=2.5),
             ellipse(156, 0, 17, 12, fill='#ffffff', stroke='#b0bec5', stroke_width=2.5),
             path('M 4 -5 Q 12 -9 22 -6', fill='none', stroke='#eceff1', stroke_width=2.5),
             path('M 144 -5 Q 152 -9 162 -6', fill='none', stroke='#eceff1', stroke_width=2.5)]
    pic.add(along(3, 3, 45, parts))
    return pic


def camera():
    pic = Picture('wc_1/wc_ui/wc_zhaoxiangji', 120, 100, 'Camera: a pink instant camera with a big lens, a flash and a heart sticker.')
    body = pic.linear(0, 24, 0, 96, [(0, '#f8bbd0'), (1, '#f06292')])
    lens = pic.radial(60, 60, 24, [(0, '#90caf9'), (0.6, '#3f51b5'), (1, '#1a237e')])
    pic.add(rect(18, 14, 26, 14, rx=4, fill='#ffffff', stroke=PINK_DARK, stroke_width=2.5),
            rect(84, 12, 18, 12, rx=4, fill=PINK_DARK),
            rect(8, 24, 104, 70, rx=16, fill=body, stroke=PINK_DARK, stroke_width=3),
            rect(8, 40, 104, 12, fill='#ffffff', fill_opacity=0.5),
            circle(60, 60, 29, fill='#ffffff', stroke=PINK_DARK, stroke_width=3),
            circle(60, 60, 22, fill=lens),
            circle(52, 52, 6, fill='#ffffff', fill_opacity=0.85),
            rect(86, 30, 18, 10, rx=3, fill='#fff8e1', stroke=PINK_DARK, stroke_width=2),
            path(heart_d(22, 78, 6), fill='#ffffff'))
    return pic


def shadow(name):
    pic = Picture(name, 120, 28, 'The soft shadow a tool casts on its shelf.')
    fill = pic.radial(60, 14, 60, [(0, '#7a5a72', 0.38), (0.7, '#7a5a72', 0.18), (1, '#7a5a72', 0)])
    pic.add(ellipse(60, 14, 60, 14, fill=fill))
    return pic


def shelf(name, top, bottom, line_c, about):
    pic = Picture(name, 768, 240, about)
    fill = pic.linear(0, 20, 0, 240, [(0, top), (1, bottom)])
    scallops = [circle(24 + 48 * i, 24, 22, fill='#ffffff', stroke=line_c, stroke_width=3) for i in range(16)]
    pic.add(note('lace along the top edge'), group(scallops),
            note('the shelf'),
            rect(-10, 24, 788, 230, rx=0, fill=fill, stroke=line_c, stroke_width=4),
            rect(-10, 34, 788, 6, fill='#ffffff', fill_opacity=0.6),
            note('the shelf board the tools stand on'),
            rect(-10, 196, 788, 50, fill=shade(bottom, 0.93), stroke=line_c, stroke_width=3),
            rect(-10, 200, 788, 5, fill='#ffffff', fill_opacity=0.5))
    return pic


# ---- make-up tools ---------------------------------------------------------------------

def lens_case():
    pic = Picture('wc_2/wc_ui/wc_tongkong', 130, 100, 'Pupils: an open contact-lens case, a blue lens in one cup and a green one in the other.')
    pic.add(rect(34, 44, 62, 22, rx=8, fill='#e1f5fe', stroke='#4fc3f7', stroke_width=3))
    for cx, colour in ((34, '#42a5f5'), (96, '#66bb6a')):
        iris = pic.radial(cx, 54, 22, [(0, shade(colour, 1.5)), (0.6, colour), (1, shade(colour, 0.6))])
        pic.add(circle(cx, 54, 31, fill='#ffffff', stroke='#4fc3f7', stroke_width=4),
                circle(cx, 54, 23, fill='#e3f2fd'),
                circle(cx, 54, 17, fill=iris, fill_opacity=0.9),
                circle(cx, 54, 7, fill='#263238', fill_opacity=0.8),
                circle(cx + 6, 47, 4, fill='#ffffff'))
    pic.add(path(heart_d(65, 86, 6), fill=PINK))
    return pic


def pencil(name, about, lead, cone, body, band, end):
    # The point is at (2, 10) and the pencil runs down to the right: the game
    # paints at (-0.51 w, +0.1 w) from the centre of the tilted picture.
    pic = Picture(name, 200, 60, about)
    angle = math.degrees(math.atan2(40, 194))
    grad = pic.linear(0, -8, 0, 8, [(0, shade(body, 1.35)), (1, shade(body, 0.85))])
    parts = [path('M 0 0 L 12 -3.2 L 12 3.2 Z', fill=lead, stroke=lead, stroke_width=1),
             path('M 12 -3.2 L 36 -8 L 36 8 L 12 3.2 Z', fill=cone, stroke=shade(cone, 0.8), stroke_width=1.5),
             rect(36, -8, 134, 16, fill=grad, stroke=shade(body, 0.7), stroke_width=1.5),
             rect(150, -8, 10, 16, fill=band, stroke=shade(band, 0.7), stroke_width=1.5),
             line(40, -3, 146, -3, stroke='#ffffff', stroke_width=2, stroke_opacity=0.5)]
    parts += end
    pic.add(along(2, 10, angle, parts))
    return pic


def brow_pencil():
    spoolie = [line(160, 0, 176, 0, stroke='#8d6e63', stroke_width=3)]
    for k in range(8):
        x = 176 + k * 2.6
        spoolie.append(line(x, -6, x, 6, stroke='#4e342e', stroke_width=1.6))
    return pencil('wc_2/wc_ui/wc_meibi', 'Brow pencil: a brown wooden pencil with a little brow comb on its end, point up to the left.',
                  '#5d4037', WOOD, '#a1887f', GOLD, spoolie)


def liner_pen():
    cap = [rect(160, -8, 34, 16, rx=6, fill='#212121', stroke='#000000', stroke_width=1.5),
           line(166, -3, 188, -3, stroke='#ffffff', stroke_width=2, stroke_opacity=0.4)]
    return pencil('wc_2/wc_ui/wc_yanxianbi', 'Eyeliner pen: a glossy pink pen with a fine black felt tip, point up to the left.',
                  '#111111', '#eceff1', '#ec407a', STEEL, cap)


def palette():
    pic = Picture('wc_2/wc_ui/wc_yanyinghe', 200, 130, 'Eyeshadow palette: an open compact with a mirror in the lid and six colour pans.')
    mirror = pic.linear(0, 10, 0, 56, [(0, '#e3f2fd'), (1, '#bbdefb')])
    pic.add(note('lid with mirror'),
            rect(10, 4, 180, 58, rx=14, fill='#f8bbd0', stroke=PINK_DARK, stroke_width=3),
            rect(22, 12, 156, 42, rx=8, fill=mirror, stroke='#ffffff', stroke_width=2),
            path('M 40 46 L 60 18 M 56 46 L 70 26', stroke='#ffffff', stroke_width=4, stroke_opacity=0.8),
            note('hinge'),
            rect(40, 60, 120, 8, rx=3, fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5),
            note('pans'),
            rect(10, 66, 180, 60, rx=14, fill='#f48fb1', stroke=PINK_DARK, stroke_width=3))
    colours = ['#f48fb1', '#ffab91', '#b39ddb', '#81d4fa', '#a5d6a7', '#ffd54f']
    for i, colour in enumerate(colours):
        cx = 30 + i * 28
        pic.add(circle(cx, 96, 12, fill='#eeeeee', stroke='#bdbdbd', stroke_width=1.5),
                circle(cx, 96, 10, fill=colour), circle(cx - 4, 92, 2.5, fill='#ffffff', fill_opacity=0.8))
    return pic


def shadow_brush():
    # Its bristles are the top left corner: the game holds it by the bottom right.
    pic = Picture('wc_2/wc_ui/wc_yanying_shua', 150, 150, 'Eyeshadow brush: a small fluffy brush with lilac powder on its tip, handle down to the right.')
    handle = pic.linear(0, -6, 0, 6, [(0, '#f8bbd0'), (1, '#ec407a')])
    parts = [path('M 0 0 C 3 -9 12 -14 30 -13 L 40 -9 L 40 9 L 30 13 C 12 14 3 9 0 0 Z', fill='#f5e6d3', stroke='#cdb797', stroke_width=2),
             path('M 0 0 C 3 -9 8 -12 16 -13 L 16 13 C 8 12 3 9 0 0 Z', fill='#ce93d8', stroke='#ab7fd6', stroke_width=1.5),
             rect(40, -9, 18, 18, rx=3, fill=GOLD, stroke=GOLD_DARK, stroke_width=2),
             path('M 58 -6 L 200 -3 Q 206 0 200 3 L 58 6 Z', fill=handle, stroke=PINK_DARK, stroke_width=2),
             line(64, -2, 190, -1, stroke='#ffffff', stroke_width=2, stroke_opacity=0.6)]
    pic.add(along(5, 5, 45, parts))
    return pic


def blush_compact():
    pic = Picture('wc_2/wc_ui/wc_saihonghe', 150, 130, 'Blush: an open round compact, a mirror in the lid, a pink pan with a heart.')
    mirror = pic.linear(0, 8, 0, 60, [(0, '#e3f2fd'), (1, '#bbdefb')])
    pan = pic.radial(70, 88, 40, [(0, '#ffc1d6'), (1, '#ff8fab')])
    pic.add(ellipse(75, 36, 62, 32, fill='#f8bbd0', stroke=PINK_DARK, stroke_width=3),
            ellipse(75, 36, 50, 24, fill=mirror, stroke='#ffffff', stroke_width=2),
            path('M 48 48 L 66 22', stroke='#ffffff', stroke_width=4, stroke_opacity=0.8),
            rect(58, 62, 34, 8, rx=3, fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5),
            ellipse(75, 94, 66, 32, fill='#f48fb1', stroke=PINK_DARK, stroke_width=3),
            ellipse(75, 92, 52, 22, fill=pan, stroke='#e48aae', stroke_width=2),
            path(heart_d(75, 92, 11), fill='#ff6f91', fill_opacity=0.7))
    return pic


def blush_brush():
    # The game holds it by the bottom right corner and paints at the middle of the
    # right edge: the tip of the fluffy head.
    pic = Picture('wc_2/wc_ui/wc_saihong_shua', 190, 110, 'Blush brush: a big round fluffy brush with pink tips, handle to the left.')
    head = pic.radial(160, 50, 36, [(0, '#fff3e8'), (0.6, '#f5e0cb'), (1, '#f8a5c2')])
    handle = pic.linear(0, 60, 0, 88, [(0, '#ffffff'), (1, '#e0c7d2')])
    pic.add(note('handle'),
            path('M 108 48 L 108 68 L 8 90 Q 0 86 4 78 Z', fill='#f06292', stroke=PINK_DARK, stroke_width=2),
            path('M 100 54 L 30 74', stroke='#ffffff', stroke_width=2.5, stroke_opacity=0.6),
            note('ferrule'),
            path('M 106 42 L 126 38 L 126 72 L 106 70 Z', fill=handle, stroke=STEEL_DARK, stroke_width=2),
            note('bristles'),
            path('M 124 30 C 150 12 186 26 189 55 C 186 84 150 98 124 80 Z', fill=head, stroke='#e7a6bd', stroke_width=2))
    for k in range(6):
        y = 36 + k * 8
        pic.add(path('M 130 %s Q 160 %s 184 %s' % (num(y), num(y - 2), num(55 + (y - 55) * 0.6)),
                     fill='none', stroke='#f3c9b0', stroke_width=1.2))
    return pic


def lipstick():
    # Its bullet tip is the top centre of the picture.
    pic = Picture('wc_2/wc_ui/wc_kouhong', 70, 190, 'Lipstick: a red-pink bullet cut on the slant, a gold tube, a pink case.')
    bullet = pic.linear(18, 0, 52, 0, [(0, '#ff8a9a'), (1, '#d81b60')])
    gold = pic.linear(14, 0, 56, 0, [(0, '#fff3c4'), (1, GOLD_DARK)])
    case = pic.linear(8, 0, 62, 0, [(0, '#f8bbd0'), (1, '#ec407a')])
    pic.add(note('bullet'),
            path('M 18 66 L 18 30 C 18 20 30 10 44 5 C 50 4 52 8 52 14 L 52 66 Z', fill=bullet, stroke='#ad1457', stroke_width=2.5),
            path('M 24 58 L 24 32 C 24 26 30 20 34 17', fill='none', stroke='#ffffff', stroke_width=3, stroke_opacity=0.6),
            note('inner tube'),
            rect(14, 64, 42, 36, rx=3, fill=gold, stroke=GOLD_DARK, stroke_width=2),
            note('case'),
            rect(8, 98, 54, 88, rx=8, fill=case, stroke=PINK_DARK, stroke_width=2.5),
            rect(8, 98, 54, 10, fill=GOLD, stroke=GOLD_DARK, stroke_width=2),
            shine(16, 114, 62, 5),
            path(heart_d(42, 150, 7), fill='#ffffff', fill_opacity=0.85))
    return pic


def lash_box():
    pic = Picture('wc_2/wc_ui/wc_jiemaohe', 150, 110, 'Lashes: a little gold-edged box with a clear lid and a pair of false lashes inside.')
    lid = pic.linear(0, 10, 0, 100, [(0, '#ffffff'), (1, '#e3f2fd')])
    pic.add(rect(8, 16, 134, 88, rx=14, fill='#fce4ec', stroke=GOLD_DARK, stroke_width=3),
            rect(16, 24, 118, 72, rx=10, fill='#f8bbd0'))
    for cx in (48, 102):
        lashes = [path('M %s 68 C %s 52 %s 52 %s 66' % (num(cx - 24), num(cx - 12), num(cx + 12), num(cx + 22)),
                       fill='none', stroke='#212121', stroke_width=3.5)]
        for k in range(9):
            t = k / 8
            x = cx - 22 + 44 * t
            y = 66 - 14 * 4 * t * (1 - t) * 0.9
            lashes.append(line(x, y, x + (t - 0.5) * 10 - 2, y - 15 + abs(t - 0.5) * 8, stroke='#212121', stroke_width=2))
        pic.add(lashes)
    pic.add(rect(8, 16, 134, 88, rx=14, fill=lid, fill_opacity=0.35, stroke='#ffffff', stroke_width=2),
            path('M 22 30 L 60 30', stroke='#ffffff', stroke_width=5, stroke_opacity=0.8),
            path(heart_d(75, 92, 5), fill='#ffffff'))
    return pic


def mascara():
    # Its brush head is the top centre of the picture.
    pic = Picture('wc_2/wc_ui/wc_jiemao_shua', 50, 200, 'Mascara wand: a black bristly brush on a steel stem, the pink cap as its handle.')
    cap = pic.linear(10, 0, 40, 0, [(0, '#f8bbd0'), (1, '#d81b60')])
    parts = [note('bristles'), rect(22, 6, 6, 52, rx=3, fill='#424242')]
    for k in range(14):
        y = 8 + k * 3.6
        half = 9 - abs(k - 6.5) * 0.6
        parts.append(line(25 - half, y, 25 + half, y + 2, stroke='#111111', stroke_width=2))
    parts += [note('stem'), rect(23, 56, 4, 44, fill=STEEL, stroke=STEEL_DARK, stroke_width=1),
              note('cap'), rect(12, 98, 26, 98, rx=8, fill=cap, stroke=PINK_DARK, stroke_width=2.5),
              rect(12, 98, 26, 10, fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5),
              shine(17, 114, 70, 4),
              path(heart_d(27, 160, 5), fill='#ffffff', fill_opacity=0.85)]
    pic.add(parts)
    return pic


def pictures():
    return [face_wash_bottle(), cleansing_brush(), shampoo(), cream_jar(), lotion(), conditioner(), eye_patch_tray(),
            mask_bowl(), mask_brush(), spray(), needle(), cotton_swab(), tweezers(1), tweezers(2), camera(), finger(),
            shadow('wc_1/wc_ui/wc_yingzi'),
            shelf('wc_1/wc_ui/wc_bg', '#fff5f8', '#fbd9e6', '#f3a6c8',
                  'The skin-care tool shelf along the bottom: a pink shelf with a lace edge.'),
            lens_case(), brow_pencil(), liner_pen(), palette(), shadow_brush(), blush_compact(), blush_brush(),
            lipstick(), lash_box(), mascara(),
            shadow('wc_2/wc_ui/wc_yingzi'),
            shelf('wc_2/wc_ui/wc_bg', '#fbf4ff', '#e9d7f5', '#c9a3e3',
                  'The make-up tool shelf along the bottom: a lilac vanity shelf with a lace edge.')]
