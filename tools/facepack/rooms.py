"""The two rooms behind the girl, the list frame, the page dots, the lock badge and
the spray's mist droplet."""

import math
import random

from face import shade
from svg import Picture, circle, ellipse, group, line, note, path, poly, rect, num


def bubble(x, y, r, stroke='#b2ebf2'):
    return [circle(x, y, r, fill='#ffffff', fill_opacity=0.35, stroke=stroke, stroke_width=2.5),
            path('M %s %s A %s %s 0 0 1 %s %s' % tuple(num(v) for v in (x - r * 0.6, y - r * 0.1, r * 0.6, r * 0.6,
                                                                        x - r * 0.1, y - r * 0.6)),
                 fill='none', stroke='#ffffff', stroke_width=3)]


def spa_room():
    pic = Picture('wc_1/wc_bj/wc_bj', 768, 1024,
                  'The skin-care room: an aqua spa bathroom, a round mirror behind the girl, towels and plants on shelves, soap bubbles.')
    wall = pic.linear(0, 0, 0, 1024, [(0, '#d8f3f6'), (0.6, '#eefafb'), (1, '#ffffff')])
    pic.add(rect(0, 0, 768, 1024, fill=wall))
    tiles = []
    for y in range(600, 1030, 48):
        tiles.append(line(0, y, 768, y, stroke='#ffffff', stroke_width=3))
    for x in range(0, 780, 48):
        tiles.append(line(x, 600, x, 1024, stroke='#ffffff', stroke_width=3))
    pic.add(note('tiles on the lower wall'), rect(0, 600, 768, 424, fill='#c9eef2'), group(tiles),
            rect(0, 588, 768, 16, fill='#ffffff', stroke='#a7dde3', stroke_width=2))
    frame = pic.linear(0, 150, 0, 760, [(0, '#fce4ec'), (1, '#f8bbd0')])
    glass = pic.radial(340, 380, 320, [(0, '#ffffff'), (1, '#d4eef4')])
    pic.add(note('the round mirror'),
            circle(384, 470, 318, fill=frame, stroke='#e48aae', stroke_width=6),
            circle(384, 470, 290, fill=glass, stroke='#ffffff', stroke_width=6),
            path('M 180 330 L 260 240 M 206 380 L 310 260', stroke='#ffffff', stroke_width=14, stroke_opacity=0.7))
    for side in (0, 1):
        x0 = 0 if side == 0 else 768 - 140
        towels = []
        towels.append(rect(x0, 300, 140, 14, fill='#ffffff', stroke='#a7dde3', stroke_width=2))
        for i, colour in enumerate(('#f8bbd0', '#ffffff', '#b2ebf2')):
            cx = x0 + 30 + i * 40 if side == 0 else x0 + 110 - i * 40
            towels.append(circle(cx, 276, 22, fill=colour, stroke='#e48aae' if colour != '#b2ebf2' else '#4dd0e1', stroke_width=2.5))
            towels.append(circle(cx, 276, 9, fill='none', stroke='#e0e0e0', stroke_width=2))
        plant_x = x0 + 70
        towels.append(rect(plant_x - 22, 480, 44, 40, rx=8, fill='#ffffff', stroke='#a7dde3', stroke_width=2.5))
        for a in (-40, -15, 15, 40):
            towels.append(ellipse(plant_x, 452, 10, 30, fill='#81c784', stroke='#4caf50', stroke_width=2,
                                  transform='rotate(%d %s 480)' % (a, num(plant_x))))
        towels.append(rect(x0, 520, 140, 14, fill='#ffffff', stroke='#a7dde3', stroke_width=2))
        pic.add(note('a shelf with rolled towels above, a plant below'), group(towels))
    rng = random.Random(1)
    bubbles = []
    for _ in range(16):
        bubbles += bubble(rng.uniform(20, 748), rng.uniform(40, 980), rng.uniform(8, 26))
    pic.add(note('soap bubbles'), group(bubbles))
    pic.add(note('the bath edge below'), rect(0, 880, 768, 144, fill='#ffffff', stroke='#a7dde3', stroke_width=3))
    return pic


def vanity_room():
    pic = Picture('wc_2/wc_bj/wc_bj', 768, 1024,
                  'The make-up room: striped pink wallpaper, a lit vanity mirror behind the girl, curtains, a vase of roses.')
    stripes = [rect(x, 0, 24, 1024, fill='#fbd9e8') for x in range(0, 768, 48)]
    pic.add(rect(0, 0, 768, 1024, fill='#fdeef5'), group(stripes))
    frame = pic.linear(0, 120, 0, 820, [(0, '#fff3c4'), (1, '#f6c453')])
    glass = pic.radial(330, 380, 340, [(0, '#ffffff'), (1, '#f3e5f5')])
    pic.add(note('the vanity mirror'),
            ellipse(384, 470, 300, 360, fill=frame, stroke='#b8862b', stroke_width=5),
            ellipse(384, 470, 262, 322, fill=glass, stroke='#ffffff', stroke_width=5),
            path('M 200 300 L 270 210 M 222 360 L 318 238', stroke='#ffffff', stroke_width=14, stroke_opacity=0.7))
    bulbs = []
    for i in range(14):
        a = math.radians(-90 + i * 360 / 14)
        x, y = 384 + 282 * math.cos(a), 470 + 342 * math.sin(a)
        bulbs.append(circle(x, y, 22, fill='#fff8e1', fill_opacity=0.5))
        bulbs.append(circle(x, y, 13, fill='#fffde7', stroke='#f6c453', stroke_width=3))
    pic.add(note('bulbs round the mirror'), group(bulbs))
    for side in (0, 1):
        if side == 0:
            d = 'M 0 0 L 120 0 C 100 200 60 300 90 560 C 60 600 20 600 0 590 Z'
        else:
            d = 'M 768 0 L 648 0 C 668 200 708 300 678 560 C 708 600 748 600 768 590 Z'
        fill = pic.linear(0 if side == 0 else 768, 0, 120 if side == 0 else 648, 0, [(0, '#f06292'), (1, '#f8bbd0')])
        pic.add(note('curtain'), path(d, fill=fill, stroke='#d81b60', stroke_width=3))
    pic.add(note('valance'), rect(0, 0, 768, 40, fill='#e91e63'),
            group([circle(24 + 48 * i, 40, 24, fill='#e91e63') for i in range(16)]))
    pic.add(note('the vanity table'), rect(0, 770, 768, 254, fill='#fce4ec'),
            rect(-10, 760, 788, 24, rx=8, fill='#ffffff', stroke='#e48aae', stroke_width=3))
    vase = [path('M 46 760 C 30 720 40 690 60 680 L 96 680 C 116 690 126 720 110 760 Z', fill='#e1f5fe', stroke='#81d4fa', stroke_width=3)]
    for x, y, colour in ((56, 640, '#f06292'), (86, 626, '#ffffff'), (112, 648, '#f8bbd0'), (72, 600, '#ec407a'), (100, 598, '#ffffff')):
        vase += [line(78, 680, x, y, stroke='#66bb6a', stroke_width=3),
                 circle(x, y, 16, fill=colour, stroke='#ad1457', stroke_width=2), circle(x, y, 5, fill='#ad1457')]
    pic.add(note('a vase of roses'), group(vase))
    rng = random.Random(3)
    hearts = []
    for _ in range(10):
        x, y, s = rng.uniform(30, 740), rng.uniform(80, 740), rng.uniform(8, 14)
        hearts.append(path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % tuple(num(v) for v in (
            x, y + s * 0.9, x - s * 1.2, y + s * 0.1, x - s * 0.6, y - s * 0.9, x, y - s * 0.3,
            x + s * 0.6, y - s * 0.9, x + s * 1.2, y + s * 0.1, x, y + s * 0.9)), fill='#ffffff', fill_opacity=0.7))
    pic.add(note('hearts'), group(hearts))
    return pic


def list_frame():
    pic = Picture('frame_list/frame_bg', 160, 690, 'The item list at the right edge: a tall white frame with a pink border and a bow on top.')
    fill = pic.linear(0, 0, 160, 0, [(0, '#ffffff'), (1, '#fff0f6')])
    scallops = [circle(14, 40 + 34 * i, 12, fill='#ffffff', stroke='#f3a6c8', stroke_width=3) for i in range(19)]
    pic.add(note('lace down the left edge'), group(scallops),
            rect(12, 10, 160, 676, rx=26, fill=fill, stroke='#f3a6c8', stroke_width=5),
            rect(24, 24, 150, 648, rx=18, fill='none', stroke='#fce4ec', stroke_width=4),
            note('the bow'),
            path('M 86 18 C 60 -8 44 14 60 26 C 70 34 80 28 86 18 Z', fill='#f48fb1', stroke='#d81b60', stroke_width=2.5),
            path('M 86 18 C 112 -8 128 14 112 26 C 102 34 92 28 86 18 Z', fill='#f48fb1', stroke='#d81b60', stroke_width=2.5),
            circle(86, 19, 7, fill='#ec407a', stroke='#d81b60', stroke_width=2))
    return pic


def page_dot(current):
    name = 'common/page_c' if current else 'common/page_n'
    pic = Picture(name, 24, 24, 'Page dot of the tool bar: %s.' % ('the page shown, filled pink' if current else 'another page, white'))
    if current:
        pic.add(circle(12, 12, 10, fill='#ec407a', stroke='#ffffff', stroke_width=3))
    else:
        pic.add(circle(12, 12, 9, fill='#ffffff', stroke='#f48fb1', stroke_width=3))
    return pic


def lock_badge():
    pic = Picture('common/lock_ad', 56, 56, 'The badge of a locked item: a gold padlock with a pink video play sign.')
    body = pic.linear(0, 20, 0, 50, [(0, '#ffe082'), (1, '#f6a623')])
    pic.add(path('M 16 26 L 16 18 C 16 6 36 6 36 18 L 36 26', fill='none', stroke='#b8862b', stroke_width=6),
            path('M 16 26 L 16 18 C 16 6 36 6 36 18 L 36 26', fill='none', stroke='#eceff1', stroke_width=2.5),
            rect(8, 24, 36, 28, rx=7, fill=body, stroke='#b8862b', stroke_width=3),
            circle(26, 36, 4, fill='#8d6e63'), rect(24.5, 37, 3, 8, rx=1.5, fill='#8d6e63'),
            circle(42, 42, 12, fill='#ec407a', stroke='#ffffff', stroke_width=3),
            poly([(38, 36), (38, 48), (48, 42)], fill='#ffffff'))
    return pic


def mist_droplet():
    pic = Picture('particle/pentou_wu', 32, 32, 'One droplet of the water spray\'s mist: a soft white-blue dot.')
    fill = pic.radial(16, 16, 16, [(0, '#ffffff'), (0.45, '#e1f5fe', 0.85), (1, '#b3e5fc', 0)])
    pic.add(circle(16, 16, 16, fill=fill))
    return pic


def pictures():
    return [spa_room(), vanity_room(), list_frame(), page_dot(True), page_dot(False), lock_badge(), mist_droplet()]
