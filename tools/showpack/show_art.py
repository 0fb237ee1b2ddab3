"""The pictures of the show scene and of the screenshot panel: the wedding stage behind
the couple, the photo frame, the camera, tape, focus mark, shutter and arrow of the
photo mode, the cake switches, and the panel's photo card, buttons and dimming backdrop.

Every picture is drawn in its own pixels (y down), in the house style of the face and
dress packs (tools/facepack/svg.py)."""

import math
import random

from face import shade
from svg import Picture, circle, ellipse, group, line, note, path, poly, rect, num

from shapes import bow, daisy, heart_d, leaf, rose, sparkle

W6 = 'wc_6/'
UI = W6 + 'wc_ui/'
PS = 'printscreen/'


# ---- the wedding stage ----------------------------------------------------------------------

def cloud(x, y, s):
    return group([ellipse(x, y, 64 * s, 24 * s, fill='#ffffff'), circle(x - 24 * s, y - 14 * s, 26 * s, fill='#ffffff'),
                  circle(x + 14 * s, y - 22 * s, 32 * s, fill='#ffffff'), circle(x + 42 * s, y - 6 * s, 20 * s, fill='#ffffff')])


def balloon(x, y, colour, string_to):
    tx, ty = string_to
    return group([path('M %s %s Q %s %s %s %s' % tuple(num(v) for v in (x, y + 36, (x + tx) / 2 + 14, (y + ty) / 2, tx, ty)),
                       fill='none', stroke='#9e8f98', stroke_width=2),
                  path('M %s %s L %s %s L %s %s Z' % tuple(num(v) for v in (x, y + 32, x - 6, y + 40, x + 6, y + 40)),
                       fill=shade(colour, 0.8)),
                  ellipse(x, y, 27, 33, fill=colour, stroke=shade(colour, 0.78), stroke_width=2.5),
                  ellipse(x - 9, y - 12, 6, 10, fill='#ffffff', fill_opacity=0.7, transform='rotate(20 %s %s)' % (num(x - 9), num(y - 12)))])


def bunting(pic, x0, y0, x1, y1, sag, colours):
    """A string of triangle flags hanging between two points."""
    parts = [path('M %s %s Q %s %s %s %s' % tuple(num(v) for v in (x0, y0, (x0 + x1) / 2, (y0 + y1) / 2 + 2 * sag, x1, y1)),
                  fill='none', stroke='#b08aa0', stroke_width=2.5)]
    count = 9
    for i in range(count):
        t = (i + 0.5) / count
        x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * (x0 + x1) / 2 + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * ((y0 + y1) / 2 + 2 * sag) + t * t * y1
        colour = colours[i % len(colours)]
        parts.append(poly([(x - 17, y), (x + 17, y), (x, y + 38)], fill=colour, stroke=shade(colour, 0.8), stroke_width=2))
    return group(parts)


def backdrop():
    pic = Picture(W6 + 'wc_bj/wc_bj', 768, 1024,
                  'The show scene: a wedding stage in a garden seen by a child. A pastel sky with a rainbow and clouds, '
                  'flags across the top, hedges and trees, a white flower arch behind the couple, a round stage with a '
                  'pink carpet, balloons and flower pots on both sides.')
    sky = pic.linear(0, 0, 0, 640, [(0, '#9ed6ff'), (0.7, '#dff3ff'), (1, '#fff2f7')])
    pic.add(rect(0, 0, 768, 1024, fill=sky))
    pic.add(note('the rainbow'), group([
        path('M %d 620 A %d %d 0 0 1 %d 620' % (490 - r, r, r, 490 + r), fill='none', stroke=c, stroke_width=16, stroke_opacity=0.55)
        for r, c in zip(range(420, 300, -16), ('#ff8a80', '#ffb74d', '#fff176', '#aed581', '#81d4fa', '#b39ddb', '#f8bbd0'))]))
    pic.add(note('clouds'), cloud(110, 190, 0.9), cloud(640, 150, 1.1), cloud(380, 90, 0.7))
    pic.add(note('the sun'), circle(84, 84, 40, fill='#fff59d', stroke='#ffd54f', stroke_width=5),
            group([line(84 + 52 * math.cos(a), 84 + 52 * math.sin(a), 84 + 68 * math.cos(a), 84 + 68 * math.sin(a),
                        stroke='#ffd54f', stroke_width=6) for a in [k * math.pi / 6 for k in range(12)]]))
    pic.add(note('flags'), bunting(pic, -10, 40, 400, 30, 40, ['#f48fb1', '#fff59d', '#b39ddb', '#80deea']),
            bunting(pic, 380, 30, 780, 46, 40, ['#80deea', '#f48fb1', '#fff59d', '#b39ddb']))
    rng = random.Random(14)
    trees = []
    for x, r in ((40, 80), (170, 64), (610, 70), (730, 86)):
        trees.append(rect(x - 10, 560 - r * 0.4, 20, r * 0.9, fill='#a1887f'))
        trees.append(circle(x, 560 - r, r, fill='#8fd18f', stroke='#63ad67', stroke_width=3))
        trees.append(circle(x - r * 0.35, 560 - r * 1.15, r * 0.45, fill='#a5dca0'))
        for _ in range(5):
            trees.append(circle(x + rng.uniform(-r * 0.6, r * 0.6), 560 - r + rng.uniform(-r * 0.6, r * 0.5), 6,
                                fill=('#f48fb1', '#ffffff', '#fff176')[rng.randrange(3)]))
    pic.add(note('trees'), group(trees))
    pic.add(note('hedges'), group([circle(x, 600, 56, fill='#7cc47f', stroke='#5aa35e', stroke_width=3) for x in range(-30, 820, 86)]))
    grass = pic.linear(0, 600, 0, 1024, [(0, '#c5ebb0'), (1, '#93d48e')])
    pic.add(note('the lawn'), rect(0, 610, 768, 414, fill=grass))
    pic.add(note('daisies in the grass'), group([daisy(rng.uniform(10, 758), rng.uniform(640, 760), rng.uniform(7, 11)) for _ in range(22)]))

    # The arch stands behind the couple (bride at x ~356, groom at x ~631 in the design).
    ax, left, right, top, foot = 490, 262, 718, 160, 860
    arch = []
    for x in (left, right):
        arch.append(rect(x - 14, 300, 28, foot - 300, fill='#ffffff', stroke='#d7cfd3', stroke_width=3))
        arch.append(rect(x - 22, foot - 24, 44, 24, rx=6, fill='#f3eef1', stroke='#d7cfd3', stroke_width=3))
    d = 'M %d 310 C %d %d %d %d %d 310' % (left, left, top - 60, right, top - 60, right)
    arch.append(path(d, fill='none', stroke='#ffffff', stroke_width=28))
    arch.append(path(d, fill='none', stroke='#d7cfd3', stroke_width=3))
    blooms = []
    for i in range(30):
        t = i / 29
        # a point on the arch's curve (a cubic from (left, 310) to (right, 310))
        cx0, cy0, cx1, cy1 = left, top - 60, right, top - 60
        x = (1 - t) ** 3 * left + 3 * (1 - t) ** 2 * t * cx0 + 3 * (1 - t) * t * t * cx1 + t ** 3 * right
        y = (1 - t) ** 3 * 310 + 3 * (1 - t) ** 2 * t * cy0 + 3 * (1 - t) * t * t * cy1 + t ** 3 * 310
        blooms.append(leaf(x, y, 30, rng.uniform(0, 360)))
        blooms.append(rose(x + rng.uniform(-8, 8), y + rng.uniform(-8, 8), rng.uniform(15, 21), ('#f48fb1', '#ffffff', '#f8bbd0', '#ce93d8')[i % 4]))
    for x in (left, right):
        for k in range(8):
            y = 340 + k * 62
            blooms.append(leaf(x, y, 26, rng.uniform(0, 360)))
            blooms.append(rose(x + rng.uniform(-10, 10), y, 13, ('#ffffff', '#f48fb1', '#f8bbd0')[k % 3]))
    blooms.append(path(heart_d(ax, 175, 34), fill='#ff6f9c', stroke='#ffffff', stroke_width=5))
    blooms.append(bow(ax, 212, 22, '#f8bbd0'))
    pic.add(note('the flower arch'), group(arch), group(blooms))

    stage = pic.linear(0, 840, 0, 1024, [(0, '#fffaf2'), (1, '#f1e2d3')])
    pic.add(note('the round stage'), ellipse(470, 1010, 470, 110, fill='#e8d6c4'),
            ellipse(470, 930, 460, 110, fill=stage, stroke='#d9c4ae', stroke_width=4),
            path('M 430 830 L 550 830 L 610 1024 L 370 1024 Z', fill='#f8a5c2', stroke='#ef7fa9', stroke_width=3),
            group([path(heart_d(470 + rng.uniform(-80, 80), rng.uniform(860, 1010), rng.uniform(6, 10)), fill='#ffffff', fill_opacity=0.8)
                   for _ in range(14)]))
    pots = []
    for x in (40, 160, 690):
        pots.append(path('M %d 900 L %d 900 L %d 960 L %d 960 Z' % (x - 34, x + 34, x + 24, x - 24), fill='#ffffff', stroke='#d7cfd3', stroke_width=3))
        for k in range(5):
            pots.append(leaf(x, 896, 30, -150 + k * 30))
        for k, (dx, dy) in enumerate(((-20, 878), (0, 866), (20, 878), (-8, 886), (12, 888))):
            pots.append(rose(x + dx, dy, 13, ('#f48fb1', '#ffffff', '#ce93d8')[k % 3]))
    pic.add(note('flower pots'), group(pots))
    pic.add(note('balloons'),
            balloon(40, 330, '#f48fb1', (70, 520)), balloon(96, 300, '#fff176', (74, 520)), balloon(70, 250, '#b39ddb', (72, 520)),
            balloon(742, 350, '#80deea', (720, 560)), balloon(700, 300, '#f48fb1', (716, 560)))
    pic.add(note('sparkles'), group([sparkle(rng.uniform(20, 748), rng.uniform(120, 540), rng.uniform(6, 12), '#ffffff', 0.9)
                                     for _ in range(12)]))
    return pic


# ---- the photo frame ------------------------------------------------------------------------

FRAME_INSET = 46  # the frame's border width; the middle inside it is clear


def photo_frame():
    pic = Picture(W6 + 'wc_xiangkuang', 768, 1024,
                  'The photo frame of the photo mode: a pink and gold border round the whole screen with roses in the '
                  'corners, hearts along the sides and a bow at the top; the middle is clear.')
    i = FRAME_INSET
    body = pic.linear(0, 0, 768, 1024, [(0, '#ffd1e0'), (0.5, '#f6a9c6'), (1, '#ffd1e0')])
    hole = 'M %d %d L %d %d L %d %d L %d %d Z' % (i, i, i, 1024 - i, 768 - i, 1024 - i, 768 - i, i)
    pic.add(path('M 0 0 L 768 0 L 768 1024 L 0 1024 Z ' + hole, fill=body, fill_rule='evenodd'),
            rect(6, 6, 756, 1012, fill='none', stroke='#e8b04a', stroke_width=6),
            rect(i - 6, i - 6, 768 - 2 * i + 12, 1024 - 2 * i + 12, fill='none', stroke='#e8b04a', stroke_width=5),
            rect(i - 1, i - 1, 768 - 2 * i + 2, 1024 - 2 * i + 2, fill='none', stroke='#ffffff', stroke_width=2))
    dots = []
    for x in range(80, 700, 56):
        for y in (i / 2, 1024 - i / 2):
            dots.append(path(heart_d(x, y - 8, 9), fill='#ffffff', fill_opacity=0.9))
    for y in range(110, 960, 56):
        for x in (i / 2, 768 - i / 2):
            dots.append(path(heart_d(x, y - 8, 9), fill='#ffffff', fill_opacity=0.9))
    pic.add(note('hearts along the border'), group(dots))
    corners = []
    for cx, cy in ((i, i), (768 - i, i), (i, 1024 - i), (768 - i, 1024 - i)):
        corners.append(leaf(cx, cy, 34, 20 if cx < 384 else 160))
        corners.append(leaf(cx, cy, 34, 110 if cy < 512 else -70))
        corners.append(rose(cx, cy, 30, '#ff80ab'))
        corners.append(rose(cx + (22 if cx < 384 else -22), cy + (22 if cy < 512 else -22), 16, '#ffffff'))
    pic.add(note('roses in the corners'), group(corners))
    pic.add(note('the bow'), bow(384, 24, 30, '#ff80ab'))
    return pic


# ---- the photo mode's controls ----------------------------------------------------------------

def camera_body(pic, x, y, w, h, colour):
    """A camera seen from the front: body, viewfinder hump, big lens, flash, button."""
    dark = shade(colour, 0.7)
    lens = pic.radial(x + w * 0.47, y + h * 0.5, w * 0.24, [(0, '#90caf9'), (0.6, '#1e3a5f'), (1, '#0d1b2a')])
    return [rect(x + w * 0.3, y, w * 0.4, h * 0.3, rx=8, fill=colour, stroke=dark, stroke_width=4),
            rect(x + w * 0.72, y + h * 0.06, w * 0.16, h * 0.18, rx=4, fill=dark),
            rect(x, y + h * 0.18, w, h * 0.82, rx=18, fill=colour, stroke=dark, stroke_width=4),
            rect(x, y + h * 0.36, w, h * 0.18, fill=dark, fill_opacity=0.35),
            circle(x + w * 0.5, y + h * 0.6, w * 0.3, fill='#ffffff', stroke=dark, stroke_width=4),
            circle(x + w * 0.5, y + h * 0.6, w * 0.22, fill=lens, stroke='#263238', stroke_width=3),
            circle(x + w * 0.43, y + h * 0.52, w * 0.06, fill='#ffffff', fill_opacity=0.85),
            rect(x + w * 0.08, y + h * 0.26, w * 0.16, h * 0.12, rx=3, fill='#fffde7', stroke=dark, stroke_width=2)]


def camera_button():
    pic = Picture(UI + 'wc_xiangji', 140, 120, 'The camera button: a pink camera with a big blue lens, a flash and a '
                  'viewfinder, on a white round badge.')
    pic.add(ellipse(70, 64, 68, 56, fill='#ffffff', stroke='#f48fb1', stroke_width=4),
            group(camera_body(pic, 22, 22, 96, 76, '#f06292')),
            sparkle(118, 20, 12, '#ffd54f'))
    return pic


def shutter_button():
    pic = Picture(UI + 'wc_paizhao', 150, 150, 'The shutter: a big round white button with a red middle and a small '
                  'white camera on it, like the shutter of a phone camera.')
    inner = pic.radial(64, 60, 60, [(0, '#ff8a80'), (1, '#e53935')])
    pic.add(circle(75, 79, 70, fill='#b0bec5'),
            circle(75, 75, 70, fill='#ffffff', stroke='#90a4ae', stroke_width=4),
            circle(75, 75, 54, fill=inner, stroke='#c62828', stroke_width=3),
            group(camera_body(pic, 47, 54, 56, 44, '#ffffff')),
            ellipse(56, 44, 16, 8, fill='#ffffff', fill_opacity=0.5, transform='rotate(-30 56 44)'))
    return pic


def focus_mark():
    pic = Picture(UI + 'wc_jujiao', 360, 300, 'The focus mark: four white corner brackets with a dark edge round the '
                  'middle of the picture and a small cross at the centre, like a camera finder.')
    marks = []
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = 12 if sx == 0 else 348
        y = 12 if sy == 0 else 288
        dx = 60 if sx == 0 else -60
        dy = 60 if sy == 0 else -60
        marks.append('M %d %d L %d %d L %d %d' % (x, y + dy, x, y, x + dx, y))
    d = ' '.join(marks)
    cross = 'M 180 132 L 180 168 M 162 150 L 198 150'
    pic.add(path(d, fill='none', stroke='#5d4037', stroke_opacity=0.45, stroke_width=14),
            path(d, fill='none', stroke='#ffffff', stroke_width=8),
            path(cross, fill='none', stroke='#5d4037', stroke_opacity=0.45, stroke_width=9),
            path(cross, fill='none', stroke='#ffffff', stroke_width=4))
    return pic


def arrow_hint():
    pic = Picture(UI + 'wc_jiantou', 64, 170, 'The arrow hint beside the tape: a yellow arrow pointing up and down, '
                  'to slide the knob.')
    d = 'M 32 6 L 60 48 L 42 48 L 42 122 L 60 122 L 32 164 L 4 122 L 22 122 L 22 48 L 4 48 Z'
    pic.add(path(d, fill='#ffe066', stroke='#f08c00', stroke_width=5),
            line(32, 40, 32, 130, stroke='#ffffff', stroke_width=4, stroke_opacity=0.7))
    return pic


TAPE_LENGTH = 240   # the tape's picture; the knob runs over its middle 146 units


def tape():
    pic = Picture(UI + 'wc_jiaodai_bg', 60, TAPE_LENGTH, 'The zoom tape: a yellow measuring tape standing up, ticks '
                  'along it, a small magnifier with a minus at the top end and one with a plus at the bottom end.')
    body = pic.linear(0, 0, 60, 0, [(0, '#ffe082'), (0.5, '#fff3c4'), (1, '#ffca28')])
    ticks = []
    for k, y in enumerate(range(56, TAPE_LENGTH - 50, 8)):
        ticks.append(line(12, y, 12 + (14 if k % 5 == 0 else 7), y, stroke='#8d6e63', stroke_width=2))
    pic.add(rect(14, 40, 32, TAPE_LENGTH - 80, rx=10, fill=body, stroke='#e0a000', stroke_width=3), group(ticks))
    for y, plus in ((22, False), (TAPE_LENGTH - 22, True)):
        glyph = 'M 20 %d L 36 %d' % (y - 2, y - 2) + (' M 28 %d L 28 %d' % (y - 10, y + 6) if plus else '')
        pic.add(line(38, y + 6, 50, y + 18, stroke='#6d4c41', stroke_width=6),
                circle(28, y - 2, 16, fill='#ffffff', stroke='#6d4c41', stroke_width=4),
                path(glyph, fill='none', stroke='#e91e63', stroke_width=4))
    return pic


def tape_knob():
    pic = Picture(UI + 'wc_jiaodai', 80, 44, 'The tape\'s knob: a pink rounded slider with three white grip lines.')
    fill = pic.linear(0, 0, 0, 44, [(0, '#ff9ec4'), (1, '#e8548c')])
    pic.add(rect(4, 7, 72, 34, rx=15, fill='#ad1457', fill_opacity=0.35),
            rect(4, 3, 72, 34, rx=15, fill=fill, stroke='#ffffff', stroke_width=4),
            group([line(x, 12, x, 28, stroke='#ffffff', stroke_width=4) for x in (30, 40, 50)]))
    return pic


def cake_icon(x, y, s):
    """A small three-tier cake with a cherry, (x, y) the middle of its base."""
    return [rect(x - 30 * s, y - 22 * s, 60 * s, 22 * s, rx=4 * s, fill='#fff3e0', stroke='#bc8f6f', stroke_width=2.5),
            rect(x - 22 * s, y - 40 * s, 44 * s, 18 * s, rx=4 * s, fill='#f8bbd0', stroke='#bc8f6f', stroke_width=2.5),
            rect(x - 14 * s, y - 56 * s, 28 * s, 16 * s, rx=4 * s, fill='#fff3e0', stroke='#bc8f6f', stroke_width=2.5),
            path('M %s %s Q %s %s %s %s' % tuple(num(v) for v in (x - 30 * s, y - 14 * s, x, y - 6 * s, x + 30 * s, y - 14 * s)),
                 fill='none', stroke='#f06292', stroke_width=3),
            circle(x, y - 62 * s, 6 * s, fill='#e53935', stroke='#b71c1c', stroke_width=1.5)]


def eye_badge(x, y, open_eye):
    eye = 'M %d %d Q %d %d %d %d Q %d %d %d %d Z' % (x - 15, y, x, y - 13, x + 15, y, x, y + 13, x - 15, y)
    parts = [circle(x, y, 19, fill='#ffffff', stroke='#5d4037', stroke_width=3),
             path(eye, fill='#ffffff', stroke='#5d4037', stroke_width=2.5)]
    if open_eye:
        parts.append(circle(x, y, 6, fill='#1565c0'))
    else:
        parts.append(line(x - 14, y + 13, x + 14, y - 13, stroke='#e53935', stroke_width=5))
    return parts


def cake_switch(n):
    hide = n == 1
    colour = '#f48fb1' if hide else '#80cbc4'
    about = ('The hide-cake switch: a pink round button with a cake and a crossed-out eye.' if hide else
             'The show-cake switch: a mint round button with a cake and an open eye.')
    pic = Picture(UI + 'wc_dangao%d' % n, 110, 110, about)
    fill = pic.radial(44, 40, 64, [(0, shade(colour, 1.4)), (1, colour)])
    pic.add(circle(55, 59, 50, fill=shade(colour, 0.7)),
            circle(55, 55, 50, fill=fill, stroke='#ffffff', stroke_width=5),
            group(cake_icon(48, 84, 0.9)),
            group(eye_badge(80, 80, not hide)))
    return pic


# ---- the screenshot panel ------------------------------------------------------------------------

def dimming():
    pic = Picture(PS + 'printscreen_alpha_bg', 680, 1024, 'The screenshot panel\'s backdrop: the screen dimmed by a '
                  'see-through dark veil, darker at the edges.')
    veil = pic.radial(340, 512, 620, [(0, '#1a1020', 0.55), (1, '#1a1020', 0.75)])
    pic.add(rect(0, 0, 680, 1024, fill=veil))
    return pic


CARD = (540, 800)


def photo_card():
    w, h = CARD
    pic = Picture(PS + 'printscreen_kuang', w, h + 60, 'The photo card the picture lies on: a white card with a pink '
                  'edge, a pink bow on the top edge and little hearts round it.')
    top = 60
    pic.add(rect(8, top + 10, w - 8, h - 8, rx=26, fill='#000000', fill_opacity=0.25),
            rect(4, top + 4, w - 8, h - 8, rx=24, fill='#ffffff', stroke='#f48fb1', stroke_width=8),
            rect(20, top + 20, w - 40, h - 40, rx=12, fill='none', stroke='#fce4ec', stroke_width=4))
    rng = random.Random(52)
    pic.add(group([path(heart_d(x, top + h - 22, 7), fill='#f8bbd0') for x in range(40, w - 20, 46)]))
    pic.add(bow(w / 2, top + 4, 36, '#f06292', tails=False),
            sparkle(60, top + 2, 16, '#ffd54f'), sparkle(w - 60, top + 4, 12, '#ffd54f'),
            group([sparkle(rng.uniform(30, w - 30), rng.uniform(top + 30, top + 40), 5, '#f8bbd0') for _ in range(3)]))
    return pic


def round_button(pic, colour):
    fill = pic.radial(56, 50, 80, [(0, shade(colour, 1.45)), (1, colour)])
    return [circle(65, 71, 60, fill=shade(colour, 0.65)),
            circle(65, 65, 60, fill=fill, stroke='#ffffff', stroke_width=6)]


def gallery_button():
    pic = Picture(PS + 'printscreen_photo', 130, 130, 'The save button: a green round button with a little framed '
                  'picture of hills and a sun, and an arrow pointing down into it (save to the gallery).')
    pic.add(round_button(pic, '#66bb6a'))
    clip = pic.clip(rect(32, 34, 66, 52, rx=4))
    pic.add(rect(28, 30, 74, 60, rx=6, fill='#ffffff', stroke='#2e7d32', stroke_width=3),
            group([rect(32, 34, 66, 52, fill='#b3e5fc'),
                   path('M 28 92 L 52 60 L 68 78 L 80 66 L 104 92 Z', fill='#43a047', stroke='#2e7d32', stroke_width=2),
                   circle(84, 48, 8, fill='#ffca28')], clip_path=clip),
            path('M 65 82 L 65 104 M 54 94 L 65 106 L 76 94', fill='none', stroke='#1b5e20', stroke_width=10),
            path('M 65 82 L 65 104 M 54 94 L 65 106 L 76 94', fill='none', stroke='#ffffff', stroke_width=5))
    return pic


def mail_button():
    pic = Picture(PS + 'printscreen_email', 130, 130, 'The mail button: a blue round button with a white envelope '
                  'and a small red heart seal.')
    pic.add(round_button(pic, '#42a5f5'),
            rect(26, 40, 78, 52, rx=6, fill='#ffffff', stroke='#1565c0', stroke_width=3),
            path('M 28 44 L 65 72 L 102 44', fill='none', stroke='#1565c0', stroke_width=4),
            path('M 28 90 L 54 64 M 102 90 L 76 64', fill='none', stroke='#90caf9', stroke_width=3),
            path(heart_d(65, 68, 9), fill='#e53935', stroke='#ffffff', stroke_width=1.5))
    return pic


def close_button():
    pic = Picture(PS + 'printscreen_close', 96, 96, 'The close button: a red round button with a white cross.')
    fill = pic.radial(40, 36, 60, [(0, '#ff8a80'), (1, '#e53935')])
    cross = 'M 32 30 L 64 62 M 64 30 L 32 62'
    pic.add(circle(48, 52, 42, fill='#b71c1c'), circle(48, 48, 42, fill=fill, stroke='#ffffff', stroke_width=5),
            path(cross, fill='none', stroke='#b71c1c', stroke_width=14), path(cross, fill='none', stroke='#ffffff', stroke_width=9))
    return pic


def pictures():
    return [backdrop(), photo_frame(), camera_button(), shutter_button(), focus_mark(), arrow_hint(), tape(), tape_knob(),
            cake_switch(1), cake_switch(2), dimming(), photo_card(), gallery_button(), mail_button(), close_button()]
