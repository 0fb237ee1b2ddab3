"""Shoes, veils, hair ornaments, necklaces, earrings and bouquets of the bride.

Each is drawn in bride coordinates (bride.py) and cut out by its category's box. The
categories that a list cell can take off (ornament, veil, necklace, earrings, bouquet)
also have a clear picture 0 of the same size, which is what the bride wears while
nothing is chosen."""

import math
import random

from face import shade
from svg import circle, ellipse, group, line, note, path, poly, rect

import bride as B
from bride import AXIS, box_picture, half, mirror, smooth_d, sym_d
from shapes import (bow, butterfly, daisy, flower, gem, heart_d, leaf, pearl, rose, sparkle, star_d, tube)

GOLD = '#e8b94a'
GOLD_DARK = '#a8791f'
SILVER = '#dfe6ec'
SILVER_DARK = '#8a9aa8'


# ---- shoes ----------------------------------------------------------------------------------

SHOE_D = smooth_d([(186, 1578), (200, 1600), (199, 1636), (182, 1654), (140, 1662), (110, 1654), (102, 1636),
                   (116, 1612), (150, 1596), (168, 1584)])
OPENING = (178, 1590, 17, 8)


def shoe_base(colour, line_colour=None, opening=True):
    line_colour = line_colour or shade(colour, 0.7)
    parts = [path(SHOE_D, fill=colour, stroke=line_colour, stroke_width=3),
             path('M 112 1644 Q 150 1656 192 1640', fill='none', stroke=shade(colour, 0.85), stroke_width=3),
             path('M 124 1618 Q 134 1608 150 1604', fill='none', stroke='#ffffff', stroke_width=4, stroke_opacity=0.7)]
    if opening:
        x, y, rx, ry = OPENING
        parts.append(ellipse(x, y, rx, ry, fill=B.SKIN, stroke=line_colour, stroke_width=2.5))
    return parts


def heel(colour):
    return [path('M 188 1640 L 202 1632 L 200 1668 L 192 1668 Z', fill=shade(colour, 0.85), stroke=shade(colour, 0.65),
                 stroke_width=2)]


def shoe_1(pic):
    c = '#fbf7f2'
    return heel(c) + shoe_base(c, '#cdbfb5') + [pearl(128, 1616, 8)]


def shoe_2(pic):
    c = '#f7b2c8'
    ribbons = [path('M 170 1592 C 150 1570 190 1560 172 1540 M 186 1590 C 200 1570 160 1556 180 1532', fill='none',
                    stroke=shade(c, 0.85), stroke_width=6)]
    return shoe_base(c) + ribbons + [bow(130, 1616, 12, shade(c, 0.9), tails=False)]


def shoe_3(pic):
    c = '#d8f1fb'
    glass = pic.linear(100, 1580, 200, 1660, [(0, '#ffffff'), (0.5, '#c9ecfa'), (1, '#9fd8f2')])
    return (heel('#b7e4f7') + [path(SHOE_D, fill=glass, stroke='#7cc3e3', stroke_width=3)]
            + [ellipse(*OPENING, fill=B.SKIN, stroke='#7cc3e3', stroke_width=2.5)]
            + [sparkle(x, y, r, '#ffffff') for x, y, r in ((124, 1622, 9), (150, 1640, 6), (186, 1620, 7))])


def shoe_4(pic):
    c = GOLD
    foot = [ellipse(166, 1618, 37, 23, fill=B.SKIN, stroke=B.SKIN_LINE, stroke_width=2.5, transform='rotate(-18 166 1618)'),
            ellipse(140, 1628, 34, 20, fill=B.SKIN, stroke=B.SKIN_LINE, stroke_width=2.5, transform='rotate(-14 140 1628)')]
    toes = [circle(110 + i * 9, 1626 + i * 3, 5, fill=B.SKIN, stroke=B.SKIN_LINE, stroke_width=1.5) for i in range(3)]
    straps = [path('M 118 1612 Q 140 1630 128 1650', fill='none', stroke=c, stroke_width=7),
              path('M 160 1600 Q 178 1620 170 1652', fill='none', stroke=c, stroke_width=7),
              path('M 176 1584 Q 188 1598 200 1586', fill='none', stroke=c, stroke_width=6),
              path('M 104 1650 Q 150 1666 196 1648', fill='none', stroke=GOLD_DARK, stroke_width=6)]
    return heel(c) + foot + toes + straps + [gem(170, 1618, 7, '#fff1b8')]


def shoe_5(pic):
    c = SILVER
    return heel(c) + shoe_base(c, SILVER_DARK) + [bow(126, 1612, 18, '#9fb3c8')]


def shoe_6(pic):
    c = '#cdb8ef'
    boot = smooth_d([(160, 1526), (192, 1526), (200, 1560), (202, 1636), (184, 1656), (140, 1662), (108, 1654),
                     (102, 1634), (118, 1610), (152, 1596), (160, 1570)])
    laces = [line(164, 1540 + k * 14, 192, 1546 + k * 14, stroke='#ffffff', stroke_width=3) for k in range(4)]
    return heel(c) + [path(boot, fill=c, stroke=shade(c, 0.7), stroke_width=3),
                      path('M 158 1530 Q 176 1522 194 1530', fill='none', stroke='#ffffff', stroke_width=6)] + laces + [
        path('M 124 1618 Q 134 1608 150 1604', fill='none', stroke='#ffffff', stroke_width=4, stroke_opacity=0.7)]


def shoe_7(pic):
    c = '#a9e2c8'
    return shoe_base(c) + [path('M 160 1598 Q 150 1584 170 1576 L 196 1596', fill='none', stroke=shade(c, 0.7),
                                stroke_width=6),
                           circle(190, 1594, 4, fill='#ffffff'), daisy(130, 1618, 14, '#ffffff', '#f6c453')]


def shoe_8(pic):
    c = '#ffffff'
    sneaker = smooth_d([(168, 1560), (196, 1566), (202, 1620), (196, 1648), (150, 1662), (108, 1656), (100, 1636),
                        (118, 1612), (150, 1598)])
    return [path(sneaker, fill=c, stroke='#c9c2cf', stroke_width=3),
            path('M 100 1640 Q 150 1664 200 1640 L 198 1654 Q 150 1670 104 1652 Z', fill='#f48fb1', stroke='#d05a86',
                 stroke_width=2),
            path('M 114 1612 Q 120 1606 130 1606', fill='none', stroke='#c9c2cf', stroke_width=3)] + [
        line(150 + k * 9, 1596 - k * 7, 162 + k * 9, 1606 - k * 7, stroke='#f06292', stroke_width=3) for k in range(4)] + [
        path(heart_d(178, 1624, 9), fill='#f06292')]


SHOES = {1: (shoe_1, 'white satin heels with a pearl'),
         2: (shoe_2, 'pink ballet flats with ribbons round the ankles and little bows'),
         3: (shoe_3, 'sparkling glass slippers'),
         4: (shoe_4, 'gold strappy sandals with a gem'),
         5: (shoe_5, 'silver heels with big bows'),
         6: (shoe_6, 'lilac ankle boots with white laces'),
         7: (shoe_7, 'mint shoes with a strap and a daisy'),
         8: (shoe_8, 'white trainers with pink soles, laces and hearts')}


def shoes(n):
    make, about = SHOES[n]
    pic = box_picture('wc_3/wc_zhuangban/wc_xiezi%d' % n, B.SHOES, 'Shoes %d: %s.' % (n, about))
    pic.add(half(pic, make(pic), 'shoe'))
    return pic


# ---- veils ----------------------------------------------------------------------------------

def veil_body(pic, length, spread, colour='#ffffff', line_colour='#c9d6e3', opacity=0.62, wave=10, top=-10):
    """A veil falling from the crown, `spread` wide at its hem (half width) and `length` long."""
    right = [(AXIS, top), (AXIS + 100, top + 20), (AXIS + 170, 160), (AXIS + spread * 0.7, top + length * 0.45),
             (AXIS + spread, top + length - 30)]
    n = 10
    for i in range(1, n + 1):
        right.append((AXIS + spread - i * spread / n, top + length + (wave if i % 2 else 0)))
    d = sym_d(right)
    fill = pic.linear(0, top, 0, top + length, [(0, colour, opacity + 0.1), (1, colour, opacity)])
    return [path(d, fill=fill, stroke=line_colour, stroke_width=3)], d


def veil_poof(colour='#ffffff', line_colour='#c9d6e3', opacity=0.8):
    return [ellipse(AXIS, 12, 120, 56, fill=colour, fill_opacity=opacity, stroke=line_colour, stroke_width=3),
            path('M 110 20 Q 150 -10 200 0 Q 250 -10 290 20', fill='none', stroke=line_colour, stroke_width=2.5)]


def veil_folds(line_colour, length, spread):
    return [path('M %d 120 Q %d %d %d %d' % (AXIS + s * 90, AXIS + s * spread * 0.55, length * 0.5, AXIS + s * spread * 0.8,
                                              length - 40), fill='none', stroke=line_colour, stroke_width=2.5,
                 stroke_opacity=0.7) for s in (-1, 1)]


def veil_1(pic):
    parts, d = veil_body(pic, 1640, 330)
    scallop = [circle(AXIS + x, 1630 - abs(x) * 0.02, 14, fill='#ffffff', fill_opacity=0.9, stroke='#c9d6e3', stroke_width=2)
               for x in range(-320, 330, 26)]
    return parts + veil_folds('#d7e1ea', 1640, 330) + [group(scallop, clip_path=pic.clip(path(d)))] + veil_poof()


def veil_2(pic):
    c, l = '#ffe1ea', '#f0b3c6'
    a, _ = veil_body(pic, 860, 250, c, l, 0.75, 16)
    b, _ = veil_body(pic, 620, 200, c, l, 0.8, 14)
    return a + b + veil_poof(c, l)


def veil_3(pic):
    parts, d = veil_body(pic, 1700, 420, '#ffffff', '#bfd0e0', 0.55, 8)
    rng = random.Random(33)
    dots = [sparkle(AXIS + rng.uniform(-400, 400), rng.uniform(200, 1680), rng.uniform(6, 12), '#fff6c8', 0.95)
            for _ in range(70)]
    return parts + veil_folds('#d7e1ea', 1700, 420) + [group(dots, clip_path=pic.clip(path(d)))] + veil_poof()


def veil_4(pic):
    c, l = '#fff8e8', '#e2d2b0'
    parts, d = veil_body(pic, 1260, 290, c, l, 0.7)
    border = [daisy(AXIS + x, 1240 - abs(x) * 0.03, 16, '#ffffff', '#f6c453', 8, '#d8c8a8') for x in range(-270, 280, 45)]
    return parts + veil_folds(l, 1260, 290) + border + veil_poof(c, l)


def veil_5(pic):
    c, l = '#d9ecff', '#8fb7e0'
    a, _ = veil_body(pic, 1000, 300, c, l, 0.6, 12)
    b, _ = veil_body(pic, 600, 230, c, l, 0.7, 12)
    return a + b + veil_poof(c, l)


def veil_6(pic):
    c, l = '#d3f1e3', '#5fb592'
    parts, d = veil_body(pic, 1200, 340, c, l, 0.72, 18)
    lace = [path(d, fill='none', stroke='#8fd8b6', stroke_width=16, stroke_opacity=0.9),
            path(d, fill='none', stroke='#ffffff', stroke_width=4, stroke_dasharray='2 10')]
    bows = [bow(AXIS + x, 1190 - abs(x) * 0.05, 22, '#7fcfae', tails=False) for x in range(-300, 310, 60)]
    return parts + [group(lace, clip_path=pic.clip(path(d)))] + bows + veil_poof(c, l)


def veil_7(pic):
    c, l = '#dcc6ff', '#9b7fd6'
    parts, d = veil_body(pic, 1560, 310, c, l, 0.78)
    rng = random.Random(7)
    hearts = [path(heart_d(AXIS + rng.uniform(-300, 300), rng.uniform(250, 1550), rng.uniform(10, 16)),
                   fill='#f06292', fill_opacity=0.9) for _ in range(46)]
    return parts + [group(hearts, clip_path=pic.clip(path(d)))] + veil_poof(c, l)


def veil_8(pic):
    c, l = '#ffe9a8', GOLD_DARK
    back, _ = veil_body(pic, 1400, 400, c, l, 0.6, 14)
    front, d = veil_body(pic, 900, 300, c, l, 0.55, 14)
    edge = [path(d, fill='none', stroke=GOLD, stroke_width=8)]
    stars = [path(star_d(AXIS + x, 1360 - abs(x) * 0.1, 16), fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5)
             for x in range(-360, 370, 60)]
    return back + stars + front + edge + veil_poof(c, l)


VEILS = {1: (veil_1, 'a long white veil to the floor with a scalloped lace hem'),
         2: (veil_2, 'a short fluffy blush-pink veil in two layers'),
         3: (veil_3, 'a very long, wide cathedral veil sprinkled with sparkles'),
         4: (veil_4, 'an ivory knee-length veil edged with daisies'),
         5: (veil_5, 'a pale blue veil in two tiers'),
         6: (veil_6, 'a mint veil to the hips with a lace border and little bows'),
         7: (veil_7, 'a long lilac veil scattered with pink hearts'),
         8: (veil_8, 'a honey-gold veil in two layers with a gold edge and gold stars')}


def veil(n):
    pic = box_picture('wc_3/wc_zhuangban/wc_tousha%d' % n, B.VEIL,
                      'Veil %d, hanging behind the bride from the crown of her head: %s.' % (n, VEILS[n][1]) if n else
                      'No veil: the veil layer as it starts, clear.')
    if n:
        pic.add(VEILS[n][0](pic))
    return pic


# ---- hair ornaments ----------------------------------------------------------------------------

def ornament_1(pic):
    base = path('M 112 100 Q 200 64 288 100', fill='none', stroke=SILVER_DARK, stroke_width=12)
    inner = path('M 112 100 Q 200 64 288 100', fill='none', stroke=SILVER, stroke_width=7)
    spikes = []
    for i, (x, h) in enumerate(((130, 30), (160, 48), (200, 70), (240, 48), (270, 30))):
        y0 = 100 - (1 - ((x - 200) / 88) ** 2) * 36
        spikes.append(path('M %d %d L %d %d L %d %d Z' % (x - 14, y0 + 4, x, y0 - h, x + 14, y0 + 4), fill=SILVER,
                           stroke=SILVER_DARK, stroke_width=2.5))
        spikes.append(circle(x, y0 - h + 6, 4, fill='#ffffff'))
    return [base] + spikes + [inner, gem(200, 34, 16, '#6ec6ff')] + [circle(x, 100 - (1 - ((x - 200) / 88) ** 2) * 36, 4.5,
                                                                        fill='#ffffff', stroke=SILVER_DARK)
                                                                 for x in range(120, 290, 17)]


def ornament_2(pic):
    parts = []
    pts = [(44, 178), (70, 110), (120, 62), (200, 44), (280, 62), (330, 110), (356, 178)]
    d, centre = tube(pts, 12, 12)
    parts.append(path(d, fill='#8cc98f', stroke='#4c9a52', stroke_width=2))
    for i, (x, y) in enumerate(centre[::6]):
        parts.append(leaf(x, y, 26, (i * 67) % 360))
    for i, (x, y) in enumerate(centre[3::8]):
        colour = ('#f48fb1', '#ffffff', '#f8bbd0')[i % 3]
        parts.append(rose(x, y, 20, colour) if i % 2 == 0 else flower(x, y, 22, colour, '#ffd54f'))
    return parts


def ornament_3(pic):
    crown = 'M 146 80 L 140 10 L 170 44 L 200 -6 L 230 44 L 260 10 L 254 80 Z'
    fill = pic.linear(0, -6, 0, 80, [(0, '#fff1b3'), (1, GOLD)])
    return [path(crown, fill=fill, stroke=GOLD_DARK, stroke_width=3),
            rect(144, 70, 112, 18, rx=6, fill=GOLD, stroke=GOLD_DARK, stroke_width=2.5),
            gem(200, 50, 12, '#f06292'), gem(164, 60, 8, '#64b5f6'), gem(236, 60, 8, '#64b5f6'),
            circle(140, 10, 6, fill='#ffffff', stroke=GOLD_DARK), circle(200, -6, 6, fill='#ffffff', stroke=GOLD_DARK),
            circle(260, 10, 6, fill='#ffffff', stroke=GOLD_DARK)]


def ornament_4(pic):
    pts = [(44, 200), (70, 110), (130, 56), (200, 40), (270, 56), (330, 110), (356, 200)]
    from shapes import along_curve
    return [pearl(x, y, 11 if i % 3 == 0 else 8) for i, (x, y, _) in enumerate(along_curve(pts, 17))]


def ornament_5(pic):
    return [leaf(330, 120, 60, -30), leaf(320, 130, 56, 40), leaf(350, 110, 50, 100),
            daisy(290, 90, 16, '#ffffff', '#ffe082'), daisy(366, 160, 14, '#ffffff', '#ffe082'),
            rose(330, 118, 40, '#ffffff', '#d8c8c8'),
            circle(300, 150, 6, fill='#ffffff', stroke='#d8c8c8'), circle(362, 84, 6, fill='#ffffff', stroke='#d8c8c8')]


def ornament_6(pic):
    return [butterfly(80, 110, 40, '#b39ddb', -20), butterfly(130, 56, 30, '#ce93d8', 10),
            butterfly(50, 180, 26, '#9fa8da', -35)]


def ornament_7(pic):
    return [bow(200, 26, 70, '#f48fb1', tails=False),
            path('M 170 40 L 130 100 L 150 104 L 160 126 L 188 50 Z', fill='#f48fb1', stroke='#c2185b', stroke_width=2.5),
            path('M 230 40 L 270 100 L 250 104 L 240 126 L 212 50 Z', fill='#f48fb1', stroke='#c2185b', stroke_width=2.5)]


def ornament_8(pic):
    band = path('M 110 100 Q 200 66 290 100', fill='none', stroke=GOLD, stroke_width=9)
    hearts = []
    for x, s in ((130, 12), (165, 17), (200, 26), (235, 17), (270, 12)):
        y = 100 - (1 - ((x - 200) / 90) ** 2) * 34 - s * 1.1
        hearts.append(path(heart_d(x, y, s), fill='#f0628f', stroke='#b3285a', stroke_width=2.5))
        hearts.append(circle(x - s * 0.4, y - s * 0.2, s * 0.18, fill='#ffffff', fill_opacity=0.8))
    return [band] + hearts


ORNAMENTS = {1: (ornament_1, 'a silver tiara with a blue gem'),
             2: (ornament_2, 'a crown of pink and white roses and leaves'),
             3: (ornament_3, 'a little gold crown with gems'),
             4: (ornament_4, 'a headband of pearls'),
             5: (ornament_5, 'a white rose with leaves and daisies at the side'),
             6: (ornament_6, 'three lilac butterflies'),
             7: (ornament_7, 'a big pink satin bow on top'),
             8: (ornament_8, 'a gold tiara of pink hearts')}


def ornament(n):
    pic = box_picture('wc_3/wc_zhuangban/wc_toushi%d' % n, B.ORNAMENT,
                      'Hair ornament %d: %s.' % (n, ORNAMENTS[n][1]) if n else 'No hair ornament: clear.')
    if n:
        pic.add(ORNAMENTS[n][0](pic))
    return pic


# ---- necklaces ---------------------------------------------------------------------------------

def chain_points(depth=600, spread=34, top=536):
    return [(AXIS - spread, top), (AXIS - spread * 0.7, (top + depth) / 2), (AXIS, depth),
            (AXIS + spread * 0.7, (top + depth) / 2), (AXIS + spread, top)]


def necklace_1(pic):
    from shapes import along_curve
    return [pearl(x, y, 7) for x, y, _ in along_curve(chain_points(606, 36), 13)]


def chain(colour, pts, width=3):
    return path(smooth_d(pts, closed=False), fill='none', stroke=colour, stroke_width=width)


def necklace_2(pic):
    return [chain(GOLD_DARK, chain_points(620, 36), 4), path(heart_d(200, 640, 17), fill='#f06292', stroke=GOLD_DARK,
                                                             stroke_width=3)]


def necklace_3(pic):
    drop = 'M 200 618 C 188 638 184 652 200 664 C 216 652 212 638 200 618 Z'
    return [chain(SILVER_DARK, chain_points(618, 36), 3), path(drop, fill='#64b5f6', stroke='#2c6fb0', stroke_width=2.5),
            circle(195, 648, 4, fill='#ffffff', fill_opacity=0.9)]


def necklace_4(pic):
    return [path('M 166 500 Q 200 516 234 500 L 234 516 Q 200 532 166 516 Z', fill='#f48fb1', stroke='#c2185b',
                 stroke_width=2),
            ellipse(200, 528, 14, 17, fill='#fff3e0', stroke=GOLD_DARK, stroke_width=3),
            circle(200, 524, 6, fill='#f8bbd0')]


def necklace_5(pic):
    from shapes import along_curve
    return ([pearl(x, y, 6) for x, y, _ in along_curve(chain_points(596, 36), 11)]
            + [pearl(x, y, 7) for x, y, _ in along_curve(chain_points(640, 46, 540), 13)])


def necklace_6(pic):
    parts = [chain(SILVER_DARK, chain_points(600, 36), 3)]
    for row, (depth, count) in enumerate(((600, 9), (620, 7), (640, 5))):
        for i in range(count):
            t = (i / (count - 1)) * 2 - 1
            x = AXIS + t * (30 - row * 6)
            y = depth - (abs(t) ** 1.6) * (50 - row * 12)
            parts.append(gem(x, y, 8 - row, '#e3f2fd'))
    return parts


def necklace_7(pic):
    from shapes import along_curve
    return [chain('#6fb36f', chain_points(604, 38), 4)] + [
        daisy(x, y, 12, '#ffffff', '#ffca28', 8) for x, y, _ in along_curve(chain_points(604, 38), 22)]


def necklace_8(pic):
    beads = ['#f48fb1', '#ffcc80', '#fff59d', '#a5d6a7', '#90caf9', '#ce93d8']
    from shapes import along_curve
    parts = [chain(GOLD_DARK, chain_points(610, 36), 3)]
    for i, (x, y, _) in enumerate(along_curve(chain_points(610, 36), 16)):
        parts.append(circle(x, y, 5.5, fill=beads[i % len(beads)], stroke='#ffffff', stroke_width=1.5))
    parts.append(path(star_d(200, 640, 22), fill=GOLD, stroke=GOLD_DARK, stroke_width=2.5))
    return parts


NECKLACES = {1: (necklace_1, 'a string of pearls'),
             2: (necklace_2, 'a gold chain with a pink heart'),
             3: (necklace_3, 'a silver chain with a blue drop'),
             4: (necklace_4, 'a pink ribbon choker with a cameo'),
             5: (necklace_5, 'two strings of pearls'),
             6: (necklace_6, 'a sparkling collar of little diamonds'),
             7: (necklace_7, 'a chain of daisies'),
             8: (necklace_8, 'rainbow beads with a gold star')}


def necklace(n):
    pic = box_picture('wc_3/wc_zhuangban/wc_xianglian%d' % n, B.NECKLACE,
                      'Necklace %d: %s.' % (n, NECKLACES[n][1]) if n else 'No necklace: clear.')
    if n:
        pic.add(NECKLACES[n][0](pic))
    return pic


# ---- earrings ----------------------------------------------------------------------------------

LX, LY = B.EAR_LOBE


def earring_1(pic):
    return [pearl(LX, LY, 10)]


def earring_2(pic):
    return [circle(LX, LY + 22, 20, fill='none', stroke=GOLD_DARK, stroke_width=8),
            circle(LX, LY + 22, 20, fill='none', stroke=GOLD, stroke_width=4.5)]


def earring_3(pic):
    drop = 'M %d %d C %d %d %d %d %d %d C %d %d %d %d %d %d Z' % (
        LX, LY + 14, LX - 16, LY + 40, LX - 12, LY + 62, LX, LY + 64, LX + 12, LY + 62, LX + 16, LY + 40, LX, LY + 14)
    return [circle(LX, LY, 6, fill='#ffffff', stroke=SILVER_DARK, stroke_width=2), line(LX, LY + 4, LX, LY + 16, stroke=SILVER_DARK, stroke_width=2.5),
            path(drop, fill='#e3f6ff', stroke='#6aa8cf', stroke_width=2.5), sparkle(LX - 4, LY + 44, 7, '#ffffff')]


def earring_4(pic):
    return [line(LX, LY, LX, LY + 20, stroke=GOLD_DARK, stroke_width=2.5),
            path(heart_d(LX, LY + 34, 15), fill='#f06292', stroke='#b3285a', stroke_width=2.5)]


def earring_5(pic):
    return [line(LX, LY, LX, LY + 18, stroke=GOLD_DARK, stroke_width=2.5),
            path(star_d(LX, LY + 36, 20), fill=GOLD, stroke=GOLD_DARK, stroke_width=2.5)]


def earring_6(pic):
    return [flower(LX, LY + 2, 24, '#ffffff', '#ffd54f', 5, dark='#d6c8c0')]


def earring_7(pic):
    """Long drops: a gold hook, three pearls growing down a fine chain, a pink gem at the end."""
    parts = [circle(LX, LY, 6, fill=GOLD, stroke=GOLD_DARK, stroke_width=1.5),
             line(LX, LY, LX, LY + 84, stroke=GOLD_DARK, stroke_width=2.5)]
    for k, (dy, r) in enumerate(((20, 6), (40, 7.5), (62, 9))):
        parts.append(pearl(LX, LY + dy, r))
    parts.append(path('M %d %d C %d %d %d %d %d %d C %d %d %d %d %d %d Z' % (
        LX, LY + 74, LX - 13, LY + 92, LX - 9, LY + 108, LX, LY + 108, LX + 9, LY + 108, LX + 13, LY + 92, LX, LY + 74),
        fill='#f48fb1', stroke='#c2185b', stroke_width=2))
    return parts


def earring_8(pic):
    return [butterfly(LX, LY + 10, 22, '#64b5f6')]


EARRINGS = {1: (earring_1, 'pearl studs'),
            2: (earring_2, 'gold hoops'),
            3: (earring_3, 'crystal drops'),
            4: (earring_4, 'pink hearts'),
            5: (earring_5, 'gold stars'),
            6: (earring_6, 'white flowers'),
            7: (earring_7, 'long drops of three pearls and a pink gem'),
            8: (earring_8, 'blue butterflies')}


def earrings(n):
    pic = box_picture('wc_3/wc_zhuangban/wc_erhuan%d' % n, B.EARRINGS,
                      'Earrings %d, one on each ear: %s.' % (n, EARRINGS[n][1]) if n else 'No earrings: clear.')
    if n:
        big = group(EARRINGS[n][0](pic), transform='translate(%d %d) scale(1.35) translate(%d %d)' % (LX, LY, -LX, -LY))
        pic.add(half(pic, [big], 'earring'))
    return pic


# ---- bouquets ----------------------------------------------------------------------------------

def stems(colour='#6fb36f', bottom=1010, spread=26):
    return [path('M %d 880 L %d %d' % (AXIS + dx, AXIS + dx * 1.6, bottom), stroke=colour, stroke_width=7)
            for dx in range(-spread, spread + 1, 13)]


def wrap(colour, y=920):
    return [path('M 170 %d Q 200 %d 230 %d L 222 %d Q 200 %d 178 %d Z' % (y, y + 10, y, y + 40, y + 46, y + 40),
                 fill=colour, stroke=shade(colour, 0.7), stroke_width=2.5)]


def bunch(centre, radius, count, draw, seed=1):
    """Blooms packed in a dome about `centre`, the back ones first."""
    rng = random.Random(seed)
    cx, cy = centre
    spots = []
    for i in range(count):
        a = i * 2.39996
        r = radius * math.sqrt((i + 0.5) / count)
        spots.append((cx + r * math.cos(a), cy + r * math.sin(a) * 0.8))
    spots.sort(key=lambda p: p[1])
    return [draw(x, y, rng) for x, y in spots]


def greenery(centre, radius, count, seed=2, colour='#81c784'):
    rng = random.Random(seed)
    return [leaf(centre[0], centre[1], radius * rng.uniform(0.9, 1.2), rng.uniform(0, 360), colour)
            for _ in range(count)]


def bouquet_1(pic):
    colours = ('#f48fb1', '#f06292', '#f8bbd0')
    return (stems() + greenery((200, 850), 90, 12) + wrap('#ffffff')
            + bunch((200, 846), 70, 13, lambda x, y, r: rose(x, y, 27, colours[int(r.random() * 3)]))
            + [bow(200, 930, 24, '#ffffff')])


def bouquet_2(pic):
    return (stems() + greenery((200, 850), 96, 16, 5, '#9ccc9c') + wrap('#f3ede4')
            + bunch((200, 846), 72, 12, lambda x, y, r: rose(x, y, 26, '#ffffff', '#cfc4c4'))
            + [pearl(200 + dx, 846 + dy, 5) for dx, dy in ((-40, -30), (30, -40), (0, 10), (50, 20), (-50, 30))])


def bouquet_3(pic):
    trail = [(200, 860), (206, 960), (196, 1050), (206, 1130)]
    from shapes import along_curve
    parts = [path(smooth_d(trail, closed=False), fill='none', stroke='#81c784', stroke_width=10)]
    for i, (x, y, a) in enumerate(along_curve(trail, 22)):
        parts.append(leaf(x, y, 34, a + (70 if i % 2 else -110)))
    for i, (x, y, a) in enumerate(along_curve(trail, 30)):
        w = 34 - i * 1.5
        colour = '#ffffff' if i % 2 else '#c9b3ee'
        parts.append(flower(x + (10 if i % 2 else -10), y, max(14, w), colour, '#ffe082'))
    return parts + bunch((200, 840), 66, 11, lambda x, y, r: flower(x, y, 28, '#ffffff' if r.random() < 0.5 else '#b39ddb', '#ffe082'))


def bouquet_4(pic):
    def sunflower(x, y, rng):
        petals = [ellipse(x, y - 20, 8, 16, fill='#ffd54f', stroke='#e0a800', stroke_width=1.5,
                          transform='rotate(%d %d %d)' % (k * 30, x, y)) for k in range(12)]
        return group(petals + [circle(x, y, 13, fill='#8d5a3b', stroke='#5d3a24', stroke_width=2),
                               circle(x - 4, y - 4, 3, fill='#a9714d')])
    return (stems() + greenery((200, 850), 90, 10) + wrap('#eed3ad') + bunch((200, 846), 66, 9, sunflower)
            + [bow(200, 930, 20, '#8fcfb3')])


def bouquet_5(pic):
    def tulip(x, y, rng):
        colour = ('#f06292', '#ff8a80', '#f48fb1')[int(rng.random() * 3)]
        d = 'M %d %d C %d %d %d %d %d %d C %d %d %d %d %d %d L %d %d L %d %d L %d %d Z' % (
            x - 18, y - 16, x - 22, y + 10, x - 10, y + 22, x, y + 22, x + 10, y + 22, x + 22, y + 10, x + 18, y - 16,
            x + 8, y - 4, x, y - 22, x - 8, y - 4)
        return group([path(d, fill=colour, stroke=shade(colour, 0.7), stroke_width=2.5),
                      path('M %d %d Q %d %d %d %d' % (x - 8, y - 4, x - 2, y + 10, x, y + 20), fill='none',
                           stroke=shade(colour, 0.75), stroke_width=2)])
    long_stems = [path('M %d 860 L %d 1090' % (AXIS + dx, AXIS + dx * 0.4), stroke='#6fb36f', stroke_width=7)
                  for dx in range(-40, 41, 16)]
    return (long_stems + [leaf(176, 960, 80, 110), leaf(224, 960, 80, 70)] + bunch((200, 820), 62, 9, tulip)
            + [rect(170, 866, 60, 36, rx=8, fill='#fff59d', stroke='#e0c040', stroke_width=2.5), bow(200, 884, 26, '#fff59d')])


def bouquet_6(pic):
    def hydrangea(x, y, rng):
        colour = ('#90caf9', '#b3e5fc', '#9fa8da')[int(rng.random() * 3)]
        florets = [flower(x + dx, y + dy, 11, colour, '#ffffff', 4, turn=45)
                   for dx, dy in ((-12, -8), (10, -10), (0, 6), (-14, 12), (14, 12), (0, -20))]
        return group(florets)
    return stems() + greenery((200, 850), 96, 12, 6) + wrap('#e3f2fd') + bunch((200, 846), 70, 10, hydrangea)


def bouquet_7(pic):
    outline_d = heart_d(200, 842, 84)
    return (stems('#6fb36f', 1000) + wrap('#f8bbd0', 900)
            + [path(outline_d, fill='#c2185b', stroke='#8c1244', stroke_width=3)]
            + [group(bunch((200, 830), 92, 22, lambda x, y, r: rose(x, y, 17, '#e53960', '#8c1244')),
                     clip_path=pic.clip(path(outline_d)))])


def bouquet_8(pic):
    def peony(x, y, rng):
        colour = ('#ffab91', '#ffccbc', '#f8bbd0')[int(rng.random() * 3)]
        ring = [circle(x + 14 * math.cos(math.radians(a)), y + 14 * math.sin(math.radians(a)), 15, fill=colour,
                       stroke=shade(colour, 0.75), stroke_width=2) for a in range(0, 360, 60)]
        return group(ring + [rose(x, y, 16, shade(colour, 1.08))])
    euca = []
    for i, a in enumerate((-150, -120, -60, -30, 200, -10)):
        x0, y0 = 200 + 80 * math.cos(math.radians(a)), 846 + 70 * math.sin(math.radians(a))
        euca += [circle(x0 + k * 10 * math.cos(math.radians(a)), y0 + k * 10 * math.sin(math.radians(a)), 7,
                        fill='#a5c8b4', stroke='#6b9a80', stroke_width=1.5) for k in range(4)]
    return stems() + euca + wrap('#fff3e0') + bunch((200, 846), 62, 8, peony)


BOUQUETS = {1: (bouquet_1, 'round pink roses tied with a white bow'),
            2: (bouquet_2, 'white roses and greenery with pearl pins'),
            3: (bouquet_3, 'a cascade of white and lilac flowers trailing down'),
            4: (bouquet_4, 'sunflowers'),
            5: (bouquet_5, 'long-stemmed pink tulips with a yellow bow'),
            6: (bouquet_6, 'blue hydrangeas'),
            7: (bouquet_7, 'a heart of red roses'),
            8: (bouquet_8, 'peach peonies with eucalyptus')}


def bouquet(n):
    pic = box_picture('wc_3/wc_zhuangban/wc_shouna%d' % n, B.BOUQUET,
                      'Bouquet %d, held in both hands: %s.' % (n, BOUQUETS[n][1]) if n else 'No bouquet: clear.')
    if n:
        hx, hy = B.HANDS
        pic.add(group(BOUQUETS[n][0](pic), transform='translate(%d %d) scale(1.25) translate(%d %d)' % (hx, hy, -hx, -hy)))
    return pic


def pictures():
    pics = [shoes(n) for n in range(1, 9)]
    for make in (veil, ornament, necklace, earrings, bouquet):
        pics += [make(n) for n in range(0, 9)]
    return pics
