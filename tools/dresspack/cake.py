"""The wedding cake: eight cakes, and eight creams, decorations and flowers that go on
any of them.

Cake coordinates: the box (0, 0, 500, 640), x to the right, y down. Every cake has the
same three round tiers on a board (TIERS), so a cream, a decoration or a flower picture
lines up with whichever cake is chosen. All four layers are pictures of the whole box,
laid over each other in the order cake, cream, decorations, flowers."""

import math
import random

from face import shade
from svg import Picture, circle, ellipse, group, line, note, path, rect

from shapes import (along_curve, bow, butterfly, daisy, flower, heart_d, leaf, pearl, rose, sparkle, star_d)

BOX = (0, 0, 500, 640)
CX = 250
# (half width, top, bottom) of the tiers, bottom tier first; the rim ellipses are flat by RIM.
TIERS = [(180, 440, 600), (135, 300, 440), (90, 180, 300)]
RIM = 0.14
BOARD = (250, 612, 232, 26)


def picture(name, about):
    return Picture(name, BOX[2], BOX[3], about, view=BOX)


def tier_d(w, top, bottom):
    """The front of a tier: its side and the front half of its rim."""
    ry = w * RIM
    return ('M %d %d L %d %d A %d %d 0 0 0 %d %d L %d %d A %d %d 0 0 1 %d %d Z' % (
        CX - w, top, CX - w, bottom, w, ry, CX + w, bottom, CX + w, top, w, ry, CX - w, top))


def rim(w, top):
    return (CX, top, w, w * RIM)


def tier_clip(pic, w, top, bottom):
    return pic.clip(path(tier_d(w, top, bottom)))


def front_curve(w, y, t):
    """A point on the front edge of a tier's rim at height y; t = -1 (left) .. 1 (right)."""
    return (CX + w * t, y + w * RIM * math.sqrt(max(0.0, 1 - t * t)))


# ---- cakes ----------------------------------------------------------------------------------

CAKES = {1: ('#fffaf4', 'classic white tiers with a pink satin ribbon round each'),
         2: ('#f9c2d4', 'pink tiers with white polka dots'),
         3: ('#bfe9d8', 'mint tiers with white stripes'),
         4: ('#8a5a44', 'chocolate tiers with swirls'),
         5: ('#d8c6f1', 'lilac quilted tiers with pearls at the seams'),
         6: ('#fde79a', 'lemon tiers with white zigzags'),
         7: (None, 'rainbow tiers, blue, yellow and pink, with little stripes'),
         8: ('#a9d0f3', 'sky-blue tiers with white scallops')}
RAINBOW = ['#a9d6f5', '#fff1a6', '#f9c2d4']


def tier_pattern(pic, n, k, w, top, bottom, colour):
    rng = random.Random(n * 10 + k)
    white = '#ffffff'
    out = []
    if n == 1:
        out.append(path('M %d %d A %d %d 0 0 0 %d %d' % (CX - w, bottom - 26, w, w * RIM, CX + w, bottom - 26),
                        fill='none', stroke='#f7b6cb', stroke_width=14))
    elif n == 2:
        for _ in range(int(w / 5)):
            out.append(circle(CX + rng.uniform(-w, w), rng.uniform(top + 10, bottom + 10), rng.uniform(7, 11), fill=white))
    elif n == 3:
        for i in range(-8, 9):
            x = CX + i * w / 8.5
            out.append(rect(x - 6, top - 20, 12, bottom - top + 60, fill=white, fill_opacity=0.85))
    elif n == 4:
        for j in range(3):
            y = top + (bottom - top) * (j + 0.7) / 3.4
            out.append(path('M %d %d ' % (CX - w, y) + ' '.join(
                'Q %d %d %d %d' % (CX - w + (i + 0.5) * w / 4, y + (10 if i % 2 else -10), CX - w + (i + 1) * w / 4, y)
                for i in range(8)), fill='none', stroke=shade(colour, 0.7), stroke_width=5))
    elif n == 5:
        step = 36
        for i in range(-12, 13):
            x = CX + i * step
            out.append(line(x, top - 20, x + (bottom - top) + 40, bottom + 40, stroke=shade(colour, 0.85), stroke_width=3))
            out.append(line(x, top - 20, x - (bottom - top) - 40, bottom + 40, stroke=shade(colour, 0.85), stroke_width=3))
        for i in range(-12, 13):
            for j in range(0, 6):
                x = CX + i * step + (j % 2) * step / 2
                y = top - 10 + j * step / 2
                if top < y < bottom:
                    out.append(pearl(x, y, 4.5))
    elif n == 6:
        for j in range(2):
            y = top + (bottom - top) * (j + 1) / 3
            out.append(path('M %d %d ' % (CX - w, y) + ' '.join(
                'L %d %d' % (CX - w + (i + 1) * w / 6, y + (16 if i % 2 == 0 else 0)) for i in range(12)),
                fill='none', stroke=white, stroke_width=7))
    elif n == 7:
        for i in range(-12, 13):
            x = CX + i * w / 6
            out.append(line(x, bottom - 26, x + 10, bottom - 6, stroke=white, stroke_width=4, stroke_opacity=0.9))
    elif n == 8:
        for j in range(2):
            y = top + 30 + j * 50
            for i in range(int(2 * w / 40) + 1):
                x = CX - w + i * 40
                out.append(path('M %d %d A 20 16 0 0 0 %d %d' % (x, y, x + 40, y), fill='none', stroke=white, stroke_width=4))
    return out


def cake_parts(pic, n):
    colour = CAKES[n][0]
    bx, by, brx, bry = BOARD
    parts = [note('the board'),
             ellipse(bx, by + 6, brx, bry, fill='#c9ced8'),
             ellipse(bx, by, brx, bry, fill='#f2f4f8', stroke='#b9c0cc', stroke_width=3)]
    for k, (w, top, bottom) in enumerate(TIERS):
        c = RAINBOW[k] if colour is None else colour
        side = pic.linear(CX - w, 0, CX + w, 0, [(0, shade(c, 0.88)), (0.35, shade(c, 1.06)), (0.6, c), (1, shade(c, 0.84))])
        d = tier_d(w, top, bottom)
        parts += [note('tier %d' % (k + 1)),
                  path(d, fill=side, stroke=shade(c, 0.75), stroke_width=3),
                  group(tier_pattern(pic, n, k, w, top, bottom, c), clip_path=tier_clip(pic, w, top, bottom)),
                  ellipse(*rim(w, top), fill=shade(c, 1.08), stroke=shade(c, 0.75), stroke_width=3)]
    return parts


def cake(n):
    pic = picture('wc_4/wc_dangao/wc_dangao%d' % n, 'Cake %d, three round tiers on a board: %s.' % (n, CAKES[n][1]))
    pic.add(cake_parts(pic, n))
    return pic


# ---- creams ---------------------------------------------------------------------------------

def drips(colour, dark, seed, long=46):
    rng = random.Random(seed)
    out = []
    for w, top, bottom in TIERS:
        ry = w * RIM
        d = ['M %d %d' % (CX - w - 3, top)]
        n = int(w / 14)
        for i in range(n + 1):
            t = -1 + 2 * i / n
            x, y = front_curve(w + 3, top, t)
            drop = rng.uniform(14, long) * (1 - 0.5 * abs(t))
            d.append('L %d %d' % (x - 6, y + 4))
            d.append('Q %d %d %d %d Q %d %d %d %d' % (x - 7, y + drop + 8, x, y + drop + 8, x + 7, y + drop + 8, x + 6, y + 4))
        d.append('L %d %d A %d %d 0 0 0 %d %d Z' % (CX + w + 3, top, w + 3, ry, CX - w - 3, top))
        out.append(path(' '.join(d), fill=colour, stroke=dark, stroke_width=2.5))
        out.append(ellipse(CX, top, w + 3, ry + 2, fill=colour, stroke=dark, stroke_width=2.5))
        out.append(ellipse(CX - w * 0.3, top - ry * 0.2, w * 0.35, ry * 0.35, fill='#ffffff', fill_opacity=0.45))
    return out


def border(w, y, colour, dark, make, count=None, upper=False):
    count = count or int(w / 12)
    out = []
    for i in range(count + 1):
        t = -1 + 2 * i / count
        x, yy = front_curve(w, y, t)
        out.append(make(x, yy))
    return out


def shells(colour, dark, size=12):
    def make(x, y):
        return group([ellipse(x, y, size, size * 0.8, fill=colour, stroke=dark, stroke_width=2),
                      path('M %d %d Q %d %d %d %d' % (x - size * 0.5, y, x, y - size * 0.6, x + size * 0.5, y),
                           fill='none', stroke=dark, stroke_width=1.5)])
    return make


def cream_1(pic):
    return drips('#ffffff', '#d9d4cf', 1)


def cream_2(pic):
    c, d = '#f7a8c2', '#d06c90'
    out = []
    for w, top, bottom in TIERS:
        out += border(w, bottom - 4, c, d, shells(c, d))
        out += border(w, top, c, d, shells(c, d, 9), int(w / 10))
    return out


def cream_3(pic):
    return drips('#6b3f2c', '#4a2a1c', 3, 56)


def cream_4(pic):
    def rosette(x, y):
        return group([circle(x, y, 13, fill='#ffffff', stroke='#d9d4cf', stroke_width=2),
                      path('M %d %d C %d %d %d %d %d %d' % (x - 6, y + 2, x - 6, y - 8, x + 7, y - 8, x + 6, y + 1),
                           fill='none', stroke='#cfc7c0', stroke_width=2),
                      circle(x, y, 3, fill='#f0ebe6')])
    out = []
    for w, top, bottom in TIERS:
        out += border(w, top, '#ffffff', '#d9d4cf', rosette, int(w / 16))
    return out


def cream_5(pic):
    c, d = '#9fd0f5', '#5b9fd6'
    out = []
    for w, top, bottom in TIERS:
        n = max(3, int(w / 45))
        for i in range(n):
            t0, t1 = -1 + 2 * i / n, -1 + 2 * (i + 1) / n
            x0, y0 = front_curve(w, top + 8, t0)
            x1, y1 = front_curve(w, top + 8, t1)
            sag = (bottom - top) * 0.45
            out.append(path('M %d %d Q %d %d %d %d' % (x0, y0, (x0 + x1) / 2, (y0 + y1) / 2 + sag, x1, y1),
                            fill='none', stroke=d, stroke_width=13))
            out.append(path('M %d %d Q %d %d %d %d' % (x0, y0, (x0 + x1) / 2, (y0 + y1) / 2 + sag, x1, y1),
                            fill='none', stroke=c, stroke_width=8))
            out.append(circle(x0, y0, 8, fill='#ffffff', stroke=d, stroke_width=2))
        out.append(circle(*front_curve(w, top + 8, 1), 8, fill='#ffffff', stroke=d, stroke_width=2))
    return out


def cream_6(pic):
    return drips('#e53950', '#a8172f', 6, 50)


def cream_7(pic):
    c, d = '#a8e6cc', '#5fb592'
    out = []
    for w, top, bottom in TIERS:
        pts = []
        n = int(w / 10)
        for i in range(n + 1):
            t = -1 + 2 * i / n
            pts.append(front_curve(w + 4, bottom - 20, t))
        d_top = 'M ' + ' L '.join('%d %d' % p for p in pts)
        wave = ' '.join('Q %d %d %d %d' % (p[0] - w / n, p[1] + 22, p[0], p[1] + 8) for p in reversed(pts))
        out.append(path(d_top + ' L %d %d ' % (pts[-1][0], pts[-1][1] + 8) + wave + ' Z', fill=c, stroke=d, stroke_width=2.5))
    return out


def cream_8(pic):
    out = []
    for k, (w, top, bottom) in enumerate(TIERS):
        pts = ['M %d %d' % (CX - w + 6, top + 24)]
        n = int(w / 22)
        for i in range(1, n + 1):
            t = -1 + 2 * i / n
            x, y = front_curve(w - 6, top + (34 if i % 2 else 18) + (bottom - top) * 0.3 * (i % 2), t)
            pts.append('L %d %d' % (x, y))
        out.append(path(' '.join(pts), fill='none', stroke='#b87a2e', stroke_width=9))
        out.append(path(' '.join(pts), fill='none', stroke='#f0b35a', stroke_width=5))
        out.append(ellipse(CX, top, w + 2, w * RIM + 2, fill='#f7cd86', stroke='#b87a2e', stroke_width=2.5))
    return out


CREAMS = {1: (cream_1, 'white icing dripping over every tier'),
          2: (cream_2, 'pink piped shells round the top and the foot of every tier'),
          3: (cream_3, 'chocolate dripping over every tier'),
          4: (cream_4, 'white cream rosettes round the top of every tier'),
          5: (cream_5, 'blue icing garlands draped round the tiers with white pearls'),
          6: (cream_6, 'red strawberry sauce dripping over every tier'),
          7: (cream_7, 'mint ruffles round the foot of every tier'),
          8: (cream_8, 'a caramel top on every tier and a caramel zigzag drizzle')}


def cream(n):
    pic = picture('wc_4/wc_dangao/wc_naiyou%d' % n, 'Cream %d on the cake: %s.' % (n, CREAMS[n][1]) if n else
                  'No cream on the cake: clear.')
    if n:
        pic.add(CREAMS[n][0](pic))
    return pic


# ---- decorations -------------------------------------------------------------------------------

TOP_Y = TIERS[2][1]   # the top of the top tier


def deco_1(pic):
    return [rect(246, 70, 8, 110, rx=3, fill='#c8a25a', stroke='#8d6e32', stroke_width=2),
            path(heart_d(250, 70, 48), fill='#f0628f', stroke='#b3285a', stroke_width=3),
            circle(232, 58, 9, fill='#ffffff', fill_opacity=0.7)]


def figure(x, bride_fig):
    skin, line_c = '#ffe0cc', '#dba58a'
    head = [circle(x, 100, 16, fill=skin, stroke=line_c, stroke_width=2)]
    if bride_fig:
        body = [path('M %d 118 L %d 118 L %d 178 L %d 178 Z' % (x - 8, x + 8, x + 26, x - 26), fill='#ffffff',
                     stroke='#cfc4c4', stroke_width=2),
                path('M %d 86 Q %d 70 %d 86 L %d 140 L %d 140 Z' % (x - 16, x, x + 16, x + 22, x - 22), fill='#ffffff',
                     fill_opacity=0.7, stroke='#d7e1ea', stroke_width=1.5)]
        hair = [path('M %d 98 C %d 78 %d 78 %d 98 C %d 88 %d 88 %d 98 Z' % (x - 16, x - 14, x + 14, x + 16, x + 8, x - 8, x - 16),
                     fill='#8d5a3b')]
        return body + head + hair
    body = [rect(x - 14, 116, 28, 44, rx=6, fill='#2f3347', stroke='#1c1f2c', stroke_width=2),
            path('M %d 116 L %d 136 L %d 116 Z' % (x - 5, x, x + 5), fill='#ffffff'),
            rect(x - 12, 158, 10, 20, fill='#2f3347'), rect(x + 2, 158, 10, 20, fill='#2f3347')]
    hair = [path('M %d 96 C %d 78 %d 78 %d 96 Z' % (x - 16, x - 12, x + 14, x + 16), fill='#4e342e')]
    return body + head + hair


def deco_2(pic):
    return figure(226, True) + figure(276, False) + [path(heart_d(251, 70, 12), fill='#f06292')]


def deco_3(pic):
    out = []
    for i, x in enumerate((190, 220, 250, 280, 310)):
        y0 = TOP_Y - 6 + (abs(x - 250) / 90) ** 2 * 4
        colour = ('#f8bbd0', '#b3e5fc', '#fff59d', '#c8e6c9', '#e1bee7')[i]
        out += [rect(x - 7, y0 - 62, 14, 62, rx=4, fill=colour, stroke=shade(colour, 0.7), stroke_width=2),
                line(x - 7, y0 - 44, x + 7, y0 - 52, stroke='#ffffff', stroke_width=2.5),
                line(x, y0 - 62, x, y0 - 70, stroke='#5d4037', stroke_width=2),
                path('M %d %d C %d %d %d %d %d %d C %d %d %d %d %d %d Z' % (
                    x, y0 - 92, x - 9, y0 - 80, x - 8, y0 - 68, x, y0 - 68, x + 8, y0 - 68, x + 9, y0 - 80, x, y0 - 92),
                    fill='#ffb300', stroke='#ff8f00', stroke_width=1.5),
                ellipse(x, y0 - 75, 3, 5, fill='#fff8e1')]
    return out


def strawberry(x, y, s=1.0):
    body = 'M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % tuple(round(v, 1) for v in (
        x, y + 18 * s, x - 16 * s, y + 6 * s, x - 16 * s, y - 12 * s, x, y - 10 * s, x + 16 * s, y - 12 * s, x + 16 * s,
        y + 6 * s, x, y + 18 * s))
    seeds = [ellipse(x + dx * s, y + dy * s, 1.3 * s, 2 * s, fill='#ffe082') for dx, dy in ((-6, -2), (5, -3), (0, 5), (-7, 7), (7, 6), (0, -6))]
    return group([path(body, fill='#e53950', stroke='#a8172f', stroke_width=2)] + seeds + [
        path('M %s %s L %s %s L %s %s L %s %s L %s %s Z' % tuple(round(v, 1) for v in (
            x - 10 * s, y - 10 * s, x - 3 * s, y - 14 * s, x, y - 20 * s, x + 3 * s, y - 14 * s, x + 10 * s, y - 10 * s)),
            fill='#66bb6a', stroke='#388e3c', stroke_width=1.5)])


def deco_4(pic):
    out = []
    for w, top, bottom in TIERS[:2]:
        out += border(w, top + 2, None, None, lambda x, y: strawberry(x, y - 6, 0.9), int(w / 30))
    return out + [strawberry(224, 166, 1.3), strawberry(276, 166, 1.3), strawberry(250, 150, 1.5)]


def macaron(x, y, colour, s=1.0):
    dark = shade(colour, 0.75)
    return group([ellipse(x, y + 8 * s, 22 * s, 9 * s, fill=colour, stroke=dark, stroke_width=2),
                  rect(x - 19 * s, y - 2 * s, 38 * s, 8 * s, fill='#fffaf0', stroke=dark, stroke_width=1.5),
                  ellipse(x, y - 4 * s, 22 * s, 9 * s, fill=colour, stroke=dark, stroke_width=2)])


def deco_5(pic):
    colours = ['#f8bbd0', '#b3e5fc', '#c8e6c9', '#fff59d', '#e1bee7']
    out = []
    for i in range(9):
        t = -1 + 2 * i / 8
        x, y = front_curve(215, 596, t)
        out.append(macaron(x, y + 4, colours[i % 5]))
    out += [macaron(250, 160, '#f8bbd0', 1.3), macaron(250, 132, '#b3e5fc', 1.1), macaron(250, 108, '#fff59d', 0.9)]
    return out


def deco_6(pic):
    return [rect(247, 90, 6, 92, fill='#c8a25a'),
            path(star_d(250, 70, 44), fill='#ffd54f', stroke='#c79a1e', stroke_width=3),
            path(star_d(250, 70, 20), fill='#fff3b0')] + [
        sparkle(x, y, r, '#fff3b0') for x, y, r in ((190, 60, 12), (310, 46, 10), (206, 118, 8), (300, 110, 9), (250, 12, 10))]


def deco_7(pic):
    letters = []
    for i, (ch, colour) in enumerate(zip('LOVE', ('#f06292', '#ba68c8', '#4fc3f7', '#81c784'))):
        x = 196 + i * 36
        letters.append(el_text(ch, x, 140 - (6 if i in (1, 2) else 0), colour))
    return [rect(200, 118, 4, 64, fill='#c8a25a'), rect(296, 118, 4, 64, fill='#c8a25a')] + letters


def el_text(ch, x, y, colour):
    from svg import el
    return el('text', ch, x=x, y=y, font_family='DejaVu Sans', font_weight='bold', font_size=46, text_anchor='middle',
              fill=colour, stroke='#ffffff', stroke_width=3, paint_order='stroke')


def deco_8(pic):
    out = []
    for w, top, bottom in TIERS:
        n = int(w / 18)
        pts = [front_curve(w, top + (bottom - top) * 0.45, -1 + 2 * i / n) for i in range(n + 1)]
        for i, (x, y) in enumerate(pts):
            out.append(pearl(x, y + (8 * math.sin(i * 0.9)), 6))
    return out + [butterfly(196, 140, 24, '#ce93d8', -15), butterfly(316, 250, 20, '#90caf9', 20),
                  butterfly(130, 400, 22, '#f48fb1', -25)]


DECORATIONS = {1: (deco_1, 'a big pink heart on a stick on top'),
               2: (deco_2, 'a little bride and groom on top'),
               3: (deco_3, 'five coloured candles on top'),
               4: (deco_4, 'strawberries round the tiers and on top'),
               5: (deco_5, 'macarons round the board and stacked on top'),
               6: (deco_6, 'a gold star on top with sparkles'),
               7: (deco_7, 'the word LOVE in coloured letters on top'),
               8: (deco_8, 'rows of pearls round the tiers and three butterflies')}


def decoration(n):
    pic = picture('wc_4/wc_dangao/wc_zhuangshi%d' % n, 'Cake decoration %d: %s.' % (n, DECORATIONS[n][1]) if n else
                  'No decoration on the cake: clear.')
    if n:
        pic.add(DECORATIONS[n][0](pic))
    return pic


# ---- flowers ---------------------------------------------------------------------------------

def flowers_1(pic):
    spots = [(320, 230, 22), (346, 296, 26), (370, 360, 24), (396, 436, 28), (420, 520, 26), (300, 200, 16), (404, 480, 18)]
    out = [leaf(x - 20, y + 10, 34, 150) for x, y, r in spots[:5]]
    return out + [rose(x, y, r, '#f48fb1' if i % 2 else '#f06292') for i, (x, y, r) in enumerate(spots)]


def flowers_2(pic):
    out = []
    for w, top, bottom in TIERS:
        out += border(w, bottom - 2, None, None, lambda x, y: daisy(x, y, 18, '#ffffff', '#ffca28', 10), int(w / 22))
    return out


def flowers_3(pic):
    out = [leaf(226, 178, 36, 200), leaf(276, 178, 36, -20)]
    out += [rose(x, y, 22, '#e53960', '#8c1244') for x, y in ((250, 170), (222, 180), (278, 180))]
    for t in (-0.9, -0.5, 0.5, 0.9):
        x, y = front_curve(185, 596, t)
        out += [leaf(x, y, 30, 200 if t < 0 else -20), rose(x, y, 22, '#e53960', '#8c1244')]
    return out


def lavender(x, y, h, angle):
    parts = [line(0, 0, 0, -h, stroke='#7cb36f', stroke_width=3)]
    for k in range(8):
        yy = -h + k * h * 0.07
        parts += [ellipse(-4, yy, 4.5, 7, fill='#b39ddb', stroke='#7e57c2', stroke_width=1),
                  ellipse(4, yy + 3, 4.5, 7, fill='#9575cd', stroke='#7e57c2', stroke_width=1)]
    return group(parts, transform='translate(%d %d) rotate(%d)' % (x, y, angle))


def flowers_4(pic):
    out = []
    for w, top, bottom in TIERS:
        for side in (-1, 1):
            x = CX + side * (w - 10)
            for k, a in enumerate((-24, -8, 8)):
                out.append(lavender(x + side * k * 6, bottom - 6, 90, a * side + side * 10))
        out.append(bow(CX - w + 20, bottom - 10, 14, '#d1c4e9', tails=False))
        out.append(bow(CX + w - 20, bottom - 10, 14, '#d1c4e9', tails=False))
    return out


def sunflower(x, y, r):
    petals = [ellipse(x, y - r * 0.75, r * 0.28, r * 0.5, fill='#ffd54f', stroke='#e0a800', stroke_width=1.5,
                      transform='rotate(%d %d %d)' % (k * 30, x, y)) for k in range(12)]
    return group(petals + [circle(x, y, r * 0.45, fill='#8d5a3b', stroke='#5d3a24', stroke_width=2)])


def flowers_5(pic):
    out = []
    for t in (-0.7, 0, 0.7):
        x, y = front_curve(180, 520, t)
        out += [leaf(x - 10, y + 20, 40, 150), leaf(x + 10, y + 20, 40, 30), sunflower(x, y, 40)]
    out += [sunflower(250, 176, 30)]
    return out


def flowers_6(pic):
    rng = random.Random(66)
    out = []
    for w, top, bottom in TIERS:
        for _ in range(int(w / 12)):
            t = rng.uniform(-0.95, 0.95)
            x, y = front_curve(w, rng.uniform(top + 20, bottom - 14), t)
            out.append(flower(x, y, 11, '#64b5f6', '#fff59d', 5, turn=rng.uniform(0, 72)))
    return out


def flowers_7(pic):
    def peony(x, y, r):
        ring = [circle(x + r * 0.5 * math.cos(math.radians(a)), y + r * 0.5 * math.sin(math.radians(a)), r * 0.55,
                       fill='#ffccbc', stroke='#e59a80', stroke_width=2) for a in range(0, 360, 60)]
        return group(ring + [rose(x, y, r * 0.55, '#ffab91', '#d9785a')])
    spots = [(120, 440, 38), (150, 392, 30), (100, 500, 30), (170, 300, 26), (140, 560, 26)]
    return [leaf(x - 30, y, 40, 180 + i * 20) for i, (x, y, r) in enumerate(spots)] + [peony(x, y, r) for x, y, r in spots]


def flowers_8(pic):
    branch = [(60, 560), (130, 470), (200, 420), (280, 360), (350, 300), (400, 220)]
    out = [path('M 60 560 C 130 470 200 430 280 360 C 330 316 380 260 400 220', fill='none', stroke='#7b5a44',
                stroke_width=8),
           path('M 200 420 C 220 380 240 360 270 350', fill='none', stroke='#7b5a44', stroke_width=5)]
    for i, (x, y, a) in enumerate(along_curve(branch, 30)):
        dx = 14 if i % 2 else -14
        out.append(flower(x + dx, y - 8, 17, '#f8bbd0', '#f06292', 5, turn=i * 17))
    return out


FLOWERS = {1: (flowers_1, 'pink roses cascading down one side'),
           2: (flowers_2, 'white daisies round the foot of every tier'),
           3: (flowers_3, 'red roses on top and round the bottom'),
           4: (flowers_4, 'bunches of lavender with lilac bows at the sides'),
           5: (flowers_5, 'sunflowers on the bottom tier and on top'),
           6: (flowers_6, 'little blue forget-me-nots all over'),
           7: (flowers_7, 'a cluster of peach peonies on one side'),
           8: (flowers_8, 'a branch of pink cherry blossom across the cake')}


def flowers(n):
    pic = picture('wc_4/wc_dangao/wc_hua%d' % n, 'Flowers %d on the cake: %s.' % (n, FLOWERS[n][1]) if n else
                  'No flowers on the cake: clear.')
    if n:
        pic.add(FLOWERS[n][0](pic))
    return pic


def stand():
    pic = Picture('wc_4/wc_dangao/wc_taizi', 480, 260, 'The cake stand: a white pedestal with a lace edge on a lilac table.')
    top = pic.linear(0, 0, 480, 0, [(0, '#e6e9ef'), (0.4, '#ffffff'), (1, '#d3d8e2')])
    pic.add(note('the table cloth'),
            path('M 20 120 L 460 120 L 476 250 L 4 250 Z', fill='#e6d7f5', stroke='#b9a2e3', stroke_width=3),
            group([circle(20 + i * 40, 250, 20, fill='#f3ecfb', stroke='#b9a2e3', stroke_width=2.5) for i in range(12)]),
            rect(0, 106, 480, 24, rx=12, fill='#f3ecfb', stroke='#b9a2e3', stroke_width=3),
            note('the pedestal'),
            path('M 200 40 L 280 40 L 300 110 L 180 110 Z', fill=top, stroke='#aab2c0', stroke_width=3),
            ellipse(240, 110, 90, 14, fill='#eef0f4', stroke='#aab2c0', stroke_width=3),
            ellipse(240, 30, 236, 24, fill=top, stroke='#aab2c0', stroke_width=3),
            group([circle(10 + i * 23, 40 + 10 * math.sin(math.pi * i / 20), 8, fill='#ffffff', stroke='#c6ccd8',
                          stroke_width=1.5) for i in range(21)]))
    return pic


def pictures():
    pics = [cake(n) for n in range(1, 9)]
    for make in (cream, decoration, flowers):
        pics += [make(n) for n in range(0, 9)]
    return pics + [stand()]
