"""The bride's dresses, tops and skirts.

A dress ("wc_3/wc_zhuangban/wc_yifu" N) is a bodice and a skirt in one picture; a top
("3/st/shangyi_" N) is a bodice that reaches over the waist, a skirt ("3/st/xiayi_" N)
starts a little above it, so any top over any skirt closes the gap. Every bodice is cut
a little wider than the torso and every skirt covers the slip's hem, so no outfit lets
the slip show. The forearms and the bouquet lie in front of all of them.
"""

import random

from face import shade
from svg import circle, ellipse, group, line, note, path, poly

import bride as B
from bride import AXIS, box_picture, half, mirror, smooth_d, sym_d, torso_half, torso_side
from shapes import bow, daisy, heart_d, leaf, pearl, rose, sparkle, star_d

WAIST = B.WAIST_Y


def skirt_fill(pic, colour, y0, y1, x_half=300):
    return pic.linear(AXIS - x_half, 0, AXIS + x_half, 0, [
        (0, shade(colour, 0.9)), (0.3, colour), (0.5, shade(colour, 1.12)), (0.7, colour), (1, shade(colour, 0.9))])


def bodice_fill(pic, colour):
    return pic.linear(90, 0, 310, 0, [(0, shade(colour, 0.9)), (0.5, shade(colour, 1.1)), (1, shade(colour, 0.9))])


def outline(colour):
    return shade(colour, 0.72)


def folds(colour, pts, width=3, opacity=0.55):
    return [path(d, fill='none', stroke=colour, stroke_width=width, stroke_opacity=opacity) for d in pts]


def fold_lines(colour, top, bottom, xs_top, xs_bottom):
    """Soft folds from the waist down to the hem, and their mirror images."""
    ds = []
    for xt, xb in zip(xs_top, xs_bottom):
        for sx in (xt, mirror(xt)):
            bx = xb if sx == xt else mirror(xb)
            ds.append('M %d %d Q %d %d %d %d' % (sx, top, (sx + bx) / 2 + (8 if bx > sx else -8), (top + bottom) / 2, bx, bottom))
    return folds(shade(colour, 0.8), ds)


# ---- bodices ----------------------------------------------------------------------------

def side(y_top, y_bottom, margin=6):
    return torso_side(y_top, y_bottom, margin)


def sweetheart(bottom=WAIST + 10, margin=6):
    """Right half of a strapless bodice with a sweetheart neckline."""
    return [(AXIS, 668), (222, 652), (258, 644), (292, 652)] + side(666, bottom, margin) + [(AXIS, bottom + 14)]


def straight_neck(top=656, bottom=WAIST + 10, margin=6):
    return [(AXIS, top), (260, top - 2)] + side(top + 2, bottom, margin) + [(AXIS, bottom + 12)]


def bodice_shape(pic, colour, right, lace=False):
    d = sym_d(right)
    parts = [path(d, fill=bodice_fill(pic, colour), stroke=outline(colour), stroke_width=3)]
    if lace:
        rng = random.Random(len(right))
        dots = []
        for _ in range(70):
            y = rng.uniform(690, WAIST)
            w = torso_half(y) - 8
            x = AXIS + rng.uniform(-w, w)
            dots.append(circle(x, y, rng.uniform(3, 6), fill='none', stroke=shade(colour, 0.82), stroke_width=1.5))
        parts.append(group(dots, clip_path=pic.clip(path(d))))
    return parts


def puff(x, y, rx, ry, colour):
    return [ellipse(x, y, rx, ry, fill=colour, stroke=outline(colour), stroke_width=3),
            path('M %d %d Q %d %d %d %d' % (x - rx * 0.6, y - ry * 0.5, x, y + ry * 0.4, x + rx * 0.6, y - ry * 0.5),
                 fill='none', stroke=outline(colour), stroke_width=2),
            path('M %d %d Q %d %d %d %d' % (x - rx * 0.5, y - ry * 0.75, x - rx * 0.1, y - ry * 0.9, x + rx * 0.3, y - ry * 0.7),
                 fill='none', stroke='#ffffff', stroke_width=4, stroke_opacity=0.7)]


def pearl_belt(y, half_width, colour='#ffffff', count=13):
    out = []
    for i in range(count):
        x = AXIS - half_width + 2 * half_width * i / (count - 1)
        out.append(pearl(x, y, 7, colour))
    return out


# ---- skirts -----------------------------------------------------------------------------

def ball_skirt(pic, colour, hem=1520, width=290, top=WAIST - 6):
    right = [(AXIS, top), (AXIS + torso_half(top) + 6, top), (296, 860), (370, 980), (430, 1160), (470, 1340),
             (AXIS + width, hem - 10)]
    scallops = []
    n = 12
    for i in range(n + 1):
        x = AXIS + width - i * width / n
        scallops.append((x, hem + (12 if i % 2 else 0)))
    right += scallops
    d = sym_d(right)
    parts = [path(d, fill=skirt_fill(pic, colour, top, hem, width), stroke=outline(colour), stroke_width=3)]
    parts += fold_lines(colour, top + 60, hem - 10, [236, 262], [300, 420])
    return parts, d


def tier_skirt(pic, colour, hems=(1030, 1260, 1490), widths=(170, 230, 290), top=WAIST - 6):
    parts = []
    light = shade(colour, 1.12)
    for k in range(len(hems) - 1, -1, -1):
        hem, w = hems[k], widths[k]
        y0 = top if k == 0 else hems[k - 1] - 40
        w0 = torso_half(top) + 6 if k == 0 else widths[k - 1] - 20
        right = [(AXIS, y0), (AXIS + w0, y0), (AXIS + w * 0.9, (y0 + hem) / 2), (AXIS + w, hem - 16)]
        n = 8
        for i in range(n + 1):
            right.append((AXIS + w - i * w / n, hem + (14 if i % 2 else -2)))
        fill = skirt_fill(pic, colour if k % 2 == 0 else light, y0, hem, w)
        parts.append(path(sym_d(right), fill=fill, stroke=outline(colour), stroke_width=3))
        parts += folds(outline(colour), ['M %d %d Q %d %d %d %d' % (AXIS + s * w * 0.3, y0 + 30, AXIS + s * w * 0.4,
                                                                     (y0 + hem) / 2, AXIS + s * w * 0.5, hem - 10)
                                         for s in (-1, 1)], 2.5)
    return parts


def mermaid_skirt(pic, colour, top=WAIST - 6, hem=1540):
    right = [(AXIS, top), (AXIS + torso_half(top) + 6, top), (AXIS + 94, 900), (AXIS + 104, 1020), (AXIS + 94, 1180),
             (AXIS + 92, 1260), (AXIS + 140, 1380), (AXIS + 200, 1480), (AXIS + 226, hem), (AXIS + 120, hem - 14),
             (AXIS + 40, hem + 6), (AXIS, hem - 10)]
    d = sym_d(right)
    parts = [path(d, fill=skirt_fill(pic, colour, top, hem, 230), stroke=outline(colour), stroke_width=3)]
    parts += folds(outline(colour), ['M 200 1270 L 200 1520', 'M 250 1280 Q 280 1400 330 1530', 'M 150 1280 Q 120 1400 70 1530'])
    parts.append(path('M 110 1262 Q 200 1284 290 1262', fill='none', stroke=shade(colour, 0.85), stroke_width=5))
    return parts, d


def tutu_skirt(pic, colour, top=WAIST - 6, hem=1180, width=230):
    parts = []
    for layer in range(3):
        w = width - layer * 26
        h = hem - layer * 40
        right = [(AXIS, top), (AXIS + torso_half(top) + 6, top), (AXIS + w * 0.75, top + 120), (AXIS + w, h - 40)]
        n = 10
        for i in range(n + 1):
            right.append((AXIS + w - i * w / n, h + (0 if i % 2 else -34)))
        fill = skirt_fill(pic, shade(colour, 1 + layer * 0.06), top, h, w)
        parts.append(path(sym_d(right), fill=fill, stroke=outline(colour), stroke_width=2.5, fill_opacity=0.96))
    return parts


def a_line_skirt(pic, colour, top=WAIST - 6, hem=1520, width=250):
    right = [(AXIS, top), (AXIS + torso_half(top) + 6, top), (AXIS + width * 0.55, 1000), (AXIS + width, hem - 6),
             (AXIS + width * 0.5, hem + 8), (AXIS, hem + 10)]
    d = sym_d(right)
    parts = [path(d, fill=skirt_fill(pic, colour, top, hem, width), stroke=outline(colour), stroke_width=3)]
    parts += fold_lines(colour, top + 40, hem, [230, 250], [300, 400])
    return parts, d


def empire_skirt(pic, colour, top=730, hem=1530, width=240):
    right = [(AXIS, top), (AXIS + torso_half(top) + 6, top), (AXIS + 110, 900), (AXIS + 170, 1200),
             (AXIS + width, hem - 10), (AXIS + 120, hem + 6), (AXIS, hem)]
    d = sym_d(right)
    parts = [path(d, fill=skirt_fill(pic, colour, top, hem, width), stroke=outline(colour), stroke_width=3)]
    parts += fold_lines(colour, top + 40, hem - 6, [220, 250, 280], [250, 330, 410])
    return parts, d


def petal_skirt(pic, colour, top=WAIST - 6, hem=1360):
    """A skirt of rounded petals in three rows, like an upside-down flower."""
    base = [(AXIS, top), (AXIS + torso_half(top) + 6, top), (AXIS + 180, (top + hem) / 2), (AXIS + 240, hem - 80),
            (AXIS + 120, hem - 40), (AXIS, hem - 40)]
    parts = [path(sym_d(base), fill=shade(colour, 0.92), stroke=outline(colour), stroke_width=2.5)]
    rows = [(hem, 250, 6, 330), (hem - 170, 200, 5, 300), (hem - 330, 150, 4, 250)]
    for k, (h, w, count, height) in enumerate(rows):
        c = shade(colour, 1 + k * 0.06)
        for i in list(range(0, count, 2)) + list(range(1, count, 2)):
            x = AXIS - w * 0.8 + (1.6 * w) * i / (count - 1)
            pw = w / count * 1.2
            y0 = h - height
            turn = -(x - AXIS) / w * 16
            d = ('M %d %d C %d %d %d %d %d %d C %d %d %d %d %d %d Z' % (
                x - pw * 0.5, y0, x - pw * 1.3, y0 + height * 0.55, x - pw * 0.6, h, x, h,
                x + pw * 0.6, h, x + pw * 1.3, y0 + height * 0.55, x + pw * 0.5, y0))
            spin = 'rotate(%d %d %d)' % (turn, x, y0)
            parts.append(path(d, fill=skirt_fill(pic, c, y0, h, w), stroke=outline(colour), stroke_width=2.5,
                              transform=spin))
            parts.append(path('M %d %d Q %d %d %d %d' % (x, y0 + height * 0.35, x - pw * 0.2, h - height * 0.3, x, h - 24),
                              fill='none', stroke='#ffffff', stroke_width=3, stroke_opacity=0.6, transform=spin))
    return parts


def high_low_skirt(pic, colour, top=WAIST - 6):
    back = [(AXIS, 1000), (AXIS + 150, 960), (AXIS + 250, 1200), (AXIS + 300, 1500), (AXIS + 200, 1570), (AXIS, 1580)]
    front = [(AXIS, top), (AXIS + torso_half(top) + 6, top), (AXIS + 170, 950), (AXIS + 236, 1120),
             (AXIS + 150, 1190), (AXIS, 1220)]
    return [path(sym_d(back), fill=shade(colour, 0.95), stroke=outline(colour), stroke_width=3),
            path('M 90 1300 Q 110 1420 130 1540 M 310 1300 Q 290 1420 270 1540', fill='none', stroke=outline(colour),
                 stroke_width=2.5, stroke_opacity=0.6),
            path(sym_d(front), fill=skirt_fill(pic, colour, top, 1220, 240), stroke=outline(colour), stroke_width=3)
            ] + folds(outline(colour), ['M 230 840 Q 260 1000 300 1150', 'M 170 840 Q 140 1000 100 1150'])


def bubble_skirt(pic, colour, top=WAIST - 6, hem=1200, width=210):
    right = [(AXIS, top), (AXIS + torso_half(top) + 6, top), (AXIS + width * 0.8, 930), (AXIS + width, 1080),
             (AXIS + width * 0.8, hem - 30), (AXIS + width * 0.5, hem - 8), (AXIS, hem)]
    d = sym_d(right)
    rng = random.Random(8)
    dots = [circle(AXIS + rng.uniform(-width, width), rng.uniform(top + 30, hem), 9, fill='#ffffff', fill_opacity=0.9)
            for _ in range(46)]
    return [path(d, fill=skirt_fill(pic, colour, top, hem, width), stroke=outline(colour), stroke_width=3),
            group(dots, clip_path=pic.clip(path(d))),
            path('M %d %d Q 200 %d %d %d' % (AXIS - width * 0.55, hem - 30, hem + 10, AXIS + width * 0.55, hem - 30),
                 fill='none', stroke=outline(colour), stroke_width=3)]


# ---- the eight dresses ------------------------------------------------------------------------

def dress_1(pic):
    c = '#fdfaf6'
    skirt, _ = ball_skirt(pic, c)
    return (skirt + bodice_shape(pic, c, sweetheart(), lace=True) + pearl_belt(WAIST + 6, torso_half(WAIST) + 4)
            + [bow(270, WAIST + 6, 22, '#f8d7e3')])


def dress_2(pic):
    c = '#f9c6d7'
    return (tier_skirt(pic, c) + bodice_shape(pic, shade(c, 1.05), straight_neck(660))
            + half(pic, puff(78, 598, 50, 40, shade(c, 1.08)), 'puff')
            + [path('M 110 662 Q 200 680 290 662', fill='none', stroke='#ffffff', stroke_width=6),
               bow(200, WAIST + 4, 30, '#ec7fa6')])


def dress_3(pic):
    c = '#fbf3e4'
    skirt, d = mermaid_skirt(pic, c)
    straps = [path('M 118 680 L 96 598 L 112 590 L 146 676 Z', fill=c, stroke=outline(c), stroke_width=2.5)]
    neck = [(AXIS, 674), (240, 664), (292, 660)] + side(668, WAIST + 10) + [(AXIS, WAIST + 20)]
    rng = random.Random(3)
    lace = [circle(AXIS + rng.uniform(-90, 90), rng.uniform(820, 1250), rng.uniform(3, 5), fill='none',
                   stroke=shade(c, 0.8), stroke_width=1.6) for _ in range(60)]
    return (skirt + [group(lace, clip_path=pic.clip(path(d)))] + half(pic, straps, 'strap')
            + bodice_shape(pic, c, neck, lace=True) + [path('M 200 690 L 200 780', stroke=shade(c, 0.8), stroke_width=2)])


def dress_4(pic):
    c = '#bfe8d6'
    return (tutu_skirt(pic, c) + bodice_shape(pic, shade(c, 1.05), straight_neck(662))
            + [bow(200, WAIST + 2, 44, '#7fcfae'), path('M 110 670 Q 200 660 290 670', fill='none', stroke='#ffffff',
                                                        stroke_width=5)])


def dress_5(pic):
    c = '#dccbf2'
    skirt, _ = a_line_skirt(pic, c)
    band = [path('M 40 600 C 44 580 80 574 110 590 L 150 650 L 130 672 L 48 650 Z', fill=shade(c, 1.05),
                 stroke=outline(c), stroke_width=3)]
    sash = [path('M 124 786 Q 200 800 276 786 L 280 826 Q 200 842 120 826 Z', fill='#a98bd6', stroke=shade('#a98bd6', 0.75),
                 stroke_width=2.5)]
    return (skirt + bodice_shape(pic, c, straight_neck(652)) + half(pic, band, 'band') + sash
            + [rose(258, 806, 22, '#f3b6d0')])


def dress_6(pic):
    c = '#f3e3bd'
    skirt, d = empire_skirt(pic, c)
    rng = random.Random(6)
    stars = [sparkle(AXIS + rng.uniform(-220, 220), rng.uniform(780, 1500), rng.uniform(6, 12), '#fffdf0', 0.95)
             for _ in range(40)]
    top = [(AXIS, 664), (240, 650), (290, 654)] + side(664, 740) + [(AXIS, 750)]
    band = [path('M %d 722 Q 200 734 %d 722 L %d 750 Q 200 762 %d 750 Z' % (AXIS - torso_half(720) - 8, AXIS + torso_half(720) + 8,
                                                                         AXIS + torso_half(750) + 8, AXIS - torso_half(750) - 8),
                 fill='#e2b857', stroke='#b58a2f', stroke_width=2.5)]
    gems = [circle(AXIS + dx, 737, 6, fill='#fff6d6', stroke='#b58a2f', stroke_width=1.5) for dx in range(-70, 80, 20)]
    caps = [path('M 64 606 C 70 584 100 578 116 592 L 116 640 C 96 650 70 640 64 606 Z', fill=shade(c, 1.05),
                 stroke=outline(c), stroke_width=2.5)]
    return (skirt + [group(stars, clip_path=pic.clip(path(d)))] + half(pic, caps, 'cap')
            + bodice_shape(pic, c, top) + band + gems)


def dress_7(pic):
    c = '#cfe4f8'
    neck = [(AXIS, 664), (222, 672), (246, 656), (270, 666), (294, 654)] + side(664, WAIST + 10) + [(AXIS, WAIST + 20)]
    caps = [path('M 62 608 C 66 580 102 574 118 592 C 110 620 90 640 62 608 Z', fill='#ffffff', stroke=outline(c),
                 stroke_width=2.5)]
    return (petal_skirt(pic, c) + half(pic, caps, 'cap') + bodice_shape(pic, c, neck)
            + [daisy(200, WAIST + 6, 22, '#ffffff', '#ffd54f')])


def dress_8(pic):
    c = '#fdd5bf'
    strap = path('M 104 660 C 96 620 88 590 80 570 L 112 562 C 124 590 136 624 146 652 Z', fill=c, stroke=outline(c),
                 stroke_width=2.5)
    roses = [rose(AXIS + dx, WAIST + 4, 16, '#f48fb1' if i % 2 else '#ffffff') for i, dx in enumerate(range(-64, 70, 32))]
    return (high_low_skirt(pic, c) + [strap] + bodice_shape(pic, c, sweetheart()) + [rose(98, 572, 24, '#f48fb1')]
            + [bow(330, 930, 34, shade(c, 0.92))] + roses)


DRESSES = {1: (dress_1, 'a white ball gown with a lace sweetheart bodice, a pearl belt and a pink bow'),
           2: (dress_2, 'a pink princess dress with puff sleeves and three ruffled tiers'),
           3: (dress_3, 'an ivory lace mermaid dress flaring below the knee'),
           4: (dress_4, 'a short mint tutu dress with a big bow'),
           5: (dress_5, 'a lilac A-line dress worn off the shoulders, with a purple sash and a rose'),
           6: (dress_6, 'a champagne empire dress with a jewelled band and sparkles'),
           7: (dress_7, 'a baby-blue dress with a skirt of petals and white cap sleeves'),
           8: (dress_8, 'a peach one-shoulder dress, short in front and long behind, with roses at the waist')}


# ---- tops ----------------------------------------------------------------------------------

TOP_BOTTOM = WAIST + 40   # tops reach this far down, skirts start above the waist


def top_1(pic):
    c = '#fdfaf6'
    right = [(AXIS, 668), (222, 652), (258, 644), (292, 652)] + side(666, TOP_BOTTOM - 10) + [(AXIS, TOP_BOTTOM + 14)]
    return bodice_shape(pic, c, right, lace=True) + [pearl(200 + dx, 660 + abs(dx) * -0.1, 6) for dx in range(-80, 90, 20)]


def top_2(pic):
    c = '#f6a9c3'
    right = straight_neck(660, TOP_BOTTOM - 6)
    lacing = []
    for i in range(6):
        y = 690 + i * 24
        lacing.append(line(186, y, 214, y + 24, stroke='#ffffff', stroke_width=3))
        lacing.append(line(214, y, 186, y + 24, stroke='#ffffff', stroke_width=3))
    straps = [path('M 120 666 L 110 590 L 126 586 L 142 664 Z', fill='#ffffff', stroke=outline(c), stroke_width=2)]
    return half(pic, straps, 'strap') + bodice_shape(pic, c, right) + lacing


def top_3(pic):
    c = '#c9eedd'
    right = [(AXIS, 560), (236, 556), (262, 574), (300, 600)] + side(640, TOP_BOTTOM - 10, 8) + [
        (AXIS + torso_half(TOP_BOTTOM) + 40, TOP_BOTTOM + 30), (AXIS, TOP_BOTTOM + 40)]
    collar = [path('M 200 560 C 176 556 150 570 150 590 C 170 606 192 596 200 580 Z', fill='#ffffff', stroke=outline(c),
                   stroke_width=2.5)]
    return (bodice_shape(pic, c, right) + half(pic, puff(76, 600, 48, 40, shade(c, 1.05)), 'puff')
            + half(pic, collar, 'collar') + [circle(200, 640 + k * 50, 6, fill='#ffffff', stroke=outline(c)) for k in range(4)])


def top_4(pic):
    c = '#efd48a'
    right = straight_neck(664, TOP_BOTTOM - 6)
    d = sym_d(right)
    rng = random.Random(4)
    sequins = [circle(AXIS + rng.uniform(-100, 100), rng.uniform(668, TOP_BOTTOM + 10), rng.uniform(3, 5),
                      fill='#fff7d8' if rng.random() < 0.6 else '#d9b04f') for _ in range(120)]
    return bodice_shape(pic, c, right) + [group(sequins, clip_path=pic.clip(path(d)))]


def top_5(pic):
    c = '#d6c4f0'
    right = straight_neck(652, TOP_BOTTOM - 6)
    ruffle = []
    for i in range(11):
        x = 44 + i * 31
        ruffle.append(ellipse(x, 636 - 8 * (1 - abs(i - 5) / 5), 24, 20, fill=shade(c, 1.08), stroke=outline(c),
                              stroke_width=2.5))
    return bodice_shape(pic, c, right) + ruffle


def top_6(pic):
    c = '#bcd9f5'
    frill = [ellipse(96 + 10 * i, 596 + 22 * i, 22, 16, fill='#ffffff', stroke=outline(c), stroke_width=2,
                     transform='rotate(60 %d %d)' % (96 + 10 * i, 596 + 22 * i)) for i in range(4)]
    return half(pic, frill, 'frill') + bodice_shape(pic, c, straight_neck(664, TOP_BOTTOM - 6)) + [bow(200, 672, 22, '#ffffff')]


def top_7(pic):
    c = '#fbc9b0'
    right = straight_neck(662, TOP_BOTTOM - 6)
    bolero = [path('M 46 620 C 48 580 90 566 150 580 L 172 660 C 150 700 118 720 108 700 L 104 666 L 50 664 Z',
                   fill='#ffffff', stroke='#d8c8c0', stroke_width=2.5),
              path('M 150 580 L 172 660', stroke='#f3d9cf', stroke_width=2)]
    return bodice_shape(pic, c, right) + half(pic, bolero, 'bolero') + [rose(200, 676, 14, '#ff8a80')]


def top_8(pic):
    c = '#fff1e6'
    right = [(AXIS, 668), (222, 652), (258, 644), (292, 652)] + side(666, TOP_BOTTOM - 6) + [(AXIS, TOP_BOTTOM + 10)]
    d = sym_d(right)
    hearts = [path(heart_d(AXIS + dx, y, 9), fill='#f06292') for dx in range(-75, 90, 30) for y in (700, 750, 800)]
    tulle = [path('M 60 606 C 64 578 102 572 118 592 C 108 626 84 640 60 606 Z', fill='#ffffff', fill_opacity=0.8,
                  stroke='#e8c9d4', stroke_width=2)]
    return half(pic, tulle, 'tulle') + bodice_shape(pic, c, right) + [group(hearts, clip_path=pic.clip(path(d)))]


TOPS = {1: (top_1, 'a white lace bodice with a row of pearls'),
        2: (top_2, 'a pink corset with white lacing and straps'),
        3: (top_3, 'a mint blouse with puff sleeves, a round collar and a little peplum'),
        4: (top_4, 'a gold sequin top'),
        5: (top_5, 'a lilac top with a ruffle across the shoulders'),
        6: (top_6, 'a blue top with white frilled straps and a bow'),
        7: (top_7, 'a peach top under a white bolero, a coral rose at the neckline'),
        8: (top_8, 'a cream sweetheart top with pink hearts and tulle sleeves')}


# ---- skirts ---------------------------------------------------------------------------------

SKIRT_TOP = WAIST - 10


def skirt_1(pic):
    return ball_skirt(pic, '#fdfaf6', top=SKIRT_TOP)[0]


def skirt_2(pic):
    return tier_skirt(pic, '#f9c6d7', top=SKIRT_TOP)


def skirt_3(pic):
    return tutu_skirt(pic, '#bfe8d6', top=SKIRT_TOP)


def skirt_4(pic):
    return mermaid_skirt(pic, '#efd48a', top=SKIRT_TOP)[0]


def skirt_5(pic):
    c = '#dccbf2'
    parts, d = a_line_skirt(pic, c, top=SKIRT_TOP)
    lace = [circle(AXIS + x, 1500 - abs(x) * 0.06, 12, fill='#ffffff', stroke=outline(c), stroke_width=2)
            for x in range(-240, 250, 24)]
    return parts + [group(lace, clip_path=pic.clip(path(d)))]


def skirt_6(pic):
    return petal_skirt(pic, '#cfe4f8', top=SKIRT_TOP)


def skirt_7(pic):
    return high_low_skirt(pic, '#fdd5bf', top=SKIRT_TOP)


def skirt_8(pic):
    return bubble_skirt(pic, '#f7a8c4', top=SKIRT_TOP)


SKIRTS = {1: (skirt_1, 'a long white tulle ball skirt'),
          2: (skirt_2, 'a pink skirt of three ruffled tiers'),
          3: (skirt_3, 'a short mint tutu'),
          4: (skirt_4, 'a gold mermaid skirt'),
          5: (skirt_5, 'a lilac A-line skirt with a lace hem'),
          6: (skirt_6, 'a baby-blue skirt of petals'),
          7: (skirt_7, 'a peach skirt, short in front and long behind'),
          8: (skirt_8, 'a pink bubble skirt with white dots')}


def dress(n):
    make, about = DRESSES[n]
    pic = box_picture('wc_3/wc_zhuangban/wc_yifu%d' % n, B.DRESS, 'Dress %d: %s.' % (n, about))
    pic.add(make(pic))
    return pic


def top(n):
    make, about = TOPS[n]
    pic = box_picture('3/st/shangyi_%d' % n, B.TOP, 'Top %d: %s.' % (n, about))
    pic.add(make(pic))
    return pic


def skirt(n):
    make, about = SKIRTS[n]
    pic = box_picture('3/st/xiayi_%d' % n, B.SKIRT, 'Skirt %d: %s.' % (n, about))
    pic.add(make(pic))
    return pic


def pictures():
    return [dress(n) for n in range(1, 9)] + [top(n) for n in range(1, 9)] + [skirt(n) for n in range(1, 9)]
