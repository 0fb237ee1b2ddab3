"""Pictures of the make-up face: the base face, the painted layers in every colour,
the pupils and the nine cells of each colour list."""

import random

import face as F
from face import shade
from svg import Picture, circle, ellipse, group, line, note, path, num, rect

MIRROR = 'matrix(-1 0 0 1 400 0)'

# One colour (and style) per item number; number 1 of brows, eyeliner and lips and
# number 0 of lashes, eyeshadow and blush is the face as it starts.
BROWS = {1: '#8d5a3b', 2: '#5d4037', 3: '#2b2b2b', 4: '#b07a4f', 5: '#d9b26a', 6: '#c0392b', 7: '#e57399', 8: '#8e6fc9'}
LINER = {1: ('#4e342e', 'thin'), 2: ('#1f1f1f', 'wing'), 3: ('#283593', 'wing'), 4: ('#7b1fa2', 'wing'),
         5: ('#00897b', 'wing'), 6: ('#c9a227', 'glitter'), 7: ('#e91e63', 'wing'), 8: ('#1f1f1f', 'drama')}
LASHES = {1: ('#2b2222', 12, 7), 2: ('#1f1f1f', 17, 9), 3: ('#6d4330', 14, 8), 4: ('#1e63c4', 15, 8),
          5: ('#7b3fb3', 15, 8), 6: ('#1f1f1f', 14, 8), 7: ('#e4558e', 15, 8), 8: ('#111111', 21, 10)}
SHADOW = {1: '#f48fb1', 2: '#ff8c1a', 3: '#b39ddb', 4: '#81d4fa', 5: '#a5d6a7', 6: '#ffd54f', 7: '#b0806f', 8: '#e040fb'}
BLUSH = {1: '#ffa4b4', 2: '#ff8c2e', 3: '#f03c3c', 4: '#c2185b', 5: '#ffe14d', 6: '#8fe3c0', 7: '#b9a0ff', 8: '#ff4f8f'}
LIPS = {1: '#ef9aa6', 2: '#d32f2f', 3: '#ff6f61', 4: '#e91e63', 5: '#8e3b6e', 6: '#ffb74d', 7: '#a86b5c', 8: '#ba68c8'}
IRIS = {1: '#6d4c41', 2: '#42a5f5', 3: '#66bb6a', 4: '#c58b3c', 5: '#90a4ae', 6: '#7e57c2', 7: '#f06292', 8: '#26a69a'}


def layer(name, box, about):
    x, y, w, h = box
    return Picture(name, w, h, about, view=box)


def both(pic, parts, stem):
    did = pic.define(stem, parts)
    return [pic.use(did), pic.use(did, transform=MIRROR)]


# ---- the face -------------------------------------------------------------------

def base_face():
    pic = layer('wc_2/wc_lian/wc_lian', F.FULL,
                'The make-up face, 400 x 500: the washed face without brows or blush; its layers bring those.')
    F.face_picture(pic, makeup_base=True)
    return pic


def hair_back():
    pic = layer('wc_2/wc_lian/wc_toufa_hou', (-80, -30, 560, 680),
                'Long brown hair behind the head, falling in soft waves past the shoulders.')
    fill = pic.linear(0, -20, 0, 650, [(0, F.HAIR_LIGHT), (1, F.HAIR_DARK)])
    pic.add(path('M 200 10 C 370 10 440 120 430 280 C 426 380 470 460 450 560 C 440 610 400 640 360 620 '
                 'C 330 640 290 630 270 600 L 130 600 C 110 630 70 640 40 620 C 0 640 -40 610 -50 560 '
                 'C -70 460 -26 380 -30 280 C -40 120 30 10 200 10 Z',
                 fill=fill, stroke=F.HAIR_DARK, stroke_width=3),
            path('M -20 420 C -10 480 -30 530 -10 590', fill='none', stroke=F.HAIR_LIGHT, stroke_width=5),
            path('M 420 420 C 410 480 430 530 410 590', fill='none', stroke=F.HAIR_LIGHT, stroke_width=5))
    return pic


def hair_front():
    pic = layer('wc_2/wc_lian/wc_toufa', (-40, -10, 480, 520),
                'The front hair: a side-swept fringe over the forehead, locks down each side of the face, a pearl clip.')
    fill = pic.linear(0, 0, 0, 500, [(0, F.HAIR_LIGHT), (1, F.HAIR)])
    pic.add(note('the fringe, swept from the right over to the left temple'),
            path('M 26 240 C 10 96 96 22 200 22 C 316 22 394 100 372 236 C 366 190 350 150 318 122 '
                 'C 296 140 266 140 236 130 C 190 118 140 130 104 160 C 80 180 62 210 54 256 C 42 258 32 252 26 240 Z',
                 fill=fill, stroke=F.HAIR_DARK, stroke_width=3),
            path('M 318 122 C 300 90 270 66 230 56', fill='none', stroke=F.HAIR_DARK, stroke_width=2.5),
            path('M 290 126 C 240 100 170 104 110 150', fill='none', stroke=F.HAIR_LIGHT, stroke_width=3),
            path('M 250 60 C 200 60 140 80 90 130', fill='none', stroke=F.HAIR_LIGHT, stroke_width=3),
            note('side locks'),
            path('M 34 200 C 10 280 20 380 10 470 C 30 480 46 470 52 450 C 40 380 50 300 56 230 Z',
                 fill=fill, stroke=F.HAIR_DARK, stroke_width=3),
            path('M 366 200 C 390 280 380 380 390 470 C 370 480 354 470 348 450 C 360 380 350 300 344 230 Z',
                 fill=fill, stroke=F.HAIR_DARK, stroke_width=3),
            note('a pearl clip'),
            circle(330, 100, 9, fill='#ffffff', stroke='#d7ccc8', stroke_width=2),
            circle(348, 112, 8, fill='#ffffff', stroke='#d7ccc8', stroke_width=2),
            circle(314, 88, 7, fill='#ffffff', stroke='#d7ccc8', stroke_width=2),
            circle(327, 97, 3, fill='#fce4ec'))
    return pic


def robe():
    pic = layer('wc_2/wc_lian/wc_shenti', (-120, 420, 640, 340),
                'The neck and shoulders in a pink satin dressing gown with a lace collar.')
    satin = pic.linear(0, 520, 0, 760, [(0, '#f8bbd0'), (1, '#f48fb1')])
    pic.add(path('M 160 420 L 240 420 L 246 560 L 154 560 Z', fill=F.SKIN, stroke=F.SKIN_LINE, stroke_width=3),
            path('M 166 470 Q 200 500 234 470', fill='none', stroke=F.SKIN_SHADE, stroke_width=6),
            path('M 120 540 L 280 540 L 200 680 Z', fill=F.SKIN, stroke=F.SKIN_LINE, stroke_width=2),
            path('M -110 760 C -110 640 -70 580 40 556 L 150 530 L 200 680 L 250 530 L 360 556 '
                 'C 470 580 510 640 510 760 Z', fill=satin, stroke='#e48aae', stroke_width=3),
            path('M 30 620 C 60 660 70 720 60 760', fill='none', stroke='#fce4ec', stroke_width=6, stroke_opacity=0.7),
            path('M 370 620 C 340 660 330 720 340 760', fill='none', stroke='#fce4ec', stroke_width=6, stroke_opacity=0.7))
    lace = []
    for i in range(9):
        t = i / 8
        lace.append(circle(150 + 50 * t, 530 + 150 * t, 8, fill='#ffffff', stroke='#f3c1d3', stroke_width=1.5))
        lace.append(circle(250 - 50 * t, 530 + 150 * t, 8, fill='#ffffff', stroke='#f3c1d3', stroke_width=1.5))
    pic.add(note('the lace collar'), group(lace))
    return pic


# ---- painted layers -------------------------------------------------------------

def brow_layer(n):
    colour = BROWS[n]
    pic = layer('wc_2/wc_zhuangban/wc_meimao%d' % n, F.BROWS,
                'Brows, colour %d%s.' % (n, ' (the natural brows the face starts with)' if n == 1 else ''))
    parts = [path(F.BROW_D, fill=colour, stroke=colour, stroke_width=1.5)]
    for i in range(7):
        x = 100 + i * 11
        parts.append(line(x, 212 - i * 0.6, x + 9, 206 - i * 0.4, stroke=shade(colour, 1.25), stroke_width=1.2,
                          stroke_opacity=0.7))
    pic.add(both(pic, parts, 'brow'))
    return pic


def liner_shapes(n):
    colour, style = LINER[n]
    cx, cy = F.EYE
    width = {'thin': 3.5, 'wing': 5.5, 'glitter': 5.5, 'drama': 7.5}[style]
    parts = [path(F.lid_d(cx, cy), fill='none', stroke=colour, stroke_width=width)]
    if style != 'thin':
        reach = 22 if style == 'drama' else 15
        parts.append(path('M %s %s L %s %s L %s %s Z' % tuple(num(v) for v in (
            cx - 44, cy + 6, cx - 44 - reach, cy - reach * 0.8, cx - 34, cy - 6)), fill=colour, stroke=colour,
            stroke_width=2))
    if style == 'drama':
        parts.append(path('M %s %s C %s %s %s %s %s %s' % tuple(num(v) for v in (
            cx - 38, cy + 12, cx - 20, cy + 26, cx + 20, cy + 26, cx + 34, cy + 10)),
            fill='none', stroke=colour, stroke_width=2.5, stroke_opacity=0.8))
    if style == 'glitter':
        rng = random.Random(6)
        for _ in range(16):
            t = rng.uniform(0.02, 0.95)
            (x, y), (nx, ny) = F.lid_point(t)
            parts.append(circle(x + nx * rng.uniform(-2, 4), y + ny * rng.uniform(-2, 4), rng.uniform(1, 1.8),
                                fill='#fff8d0'))
    return parts


def liner_layer(n):
    pic = layer('wc_2/wc_zhuangban/wc_yanxian%d' % n, F.EYES,
                'Eyeliner, style %d%s.' % (n, ' (the thin natural line the face starts with)' if n == 1 else ''))
    pic.add(both(pic, liner_shapes(n), 'liner'))
    return pic


def lash_shapes(n):
    colour, length, count = LASHES[n]
    parts = []
    for i in range(count):
        t = 0.02 + 0.8 * i / (count - 1)
        (x, y), (nx, ny) = F.lid_point(t)
        l = length * (1.05 - 0.35 * t)
        tip = (x + nx * l - (1 - t) * 6, y + ny * l - 2)
        ctrl = (x + nx * l * 0.6 - (1 - t) * 1, y + ny * l * 0.6)
        parts.append(path('M %s %s Q %s %s %s %s' % tuple(num(v) for v in (x, y, ctrl[0], ctrl[1], tip[0], tip[1])),
                          fill='none', stroke=colour, stroke_width=2.8 if n == 8 else 2.3))
    if n == 7:
        for i in range(count):
            t = 0.02 + 0.8 * i / (count - 1)
            (x, y), (nx, ny) = F.lid_point(t)
            l = length * (1.05 - 0.35 * t)
            parts.append(circle(x + nx * l - (1 - t) * 6, y + ny * l - 2, 1.8, fill='#ffb3d1'))
    if n == 6:
        cx, cy = F.EYE
        for i in range(6):
            t = 0.1 + 0.75 * i / 5
            x = cx - 35 + 69 * t
            y = cy + 14 + 13 * 4 * t * (1 - t) * 0.9
            parts.append(line(x, y, x - 2, y + 7, stroke=colour, stroke_width=1.8))
    return parts


def lash_layer(n):
    if n == 0:
        return layer('wc_2/wc_zhuangban/wc_jiemao0', F.EYES,
                     'The lash layer as the face starts: clear (the face has only its own short lashes).')
    pic = layer('wc_2/wc_zhuangban/wc_jiemao%d' % n, F.EYES, 'Mascara lashes, style %d.' % n)
    pic.add(both(pic, lash_shapes(n), 'lashes'))
    return pic


def shadow_shapes(pic, n):
    colour = SHADOW[n]
    cx, cy = F.EYE
    fill = pic.radial(cx - 4, cy + 4, 56, [(0, colour, 0.95), (0.5, colour, 0.85), (1, shade(colour, 1.3), 0)])
    d = ('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % tuple(num(v) for v in (
        cx - 50, cy + 6, cx - 46, cy - 56, cx + 34, cy - 64, cx + 46, cy + 2,
        cx + 28, cy - 28, cx - 31, cy - 27, cx - 44, cy + 5)))
    parts = [path(d, fill=fill)]
    if n == 8:
        rng = random.Random(9)
        for _ in range(14):
            parts.append(circle(cx + rng.uniform(-34, 30), cy + rng.uniform(-34, -14), rng.uniform(0.8, 1.6),
                                fill='#ffffff', fill_opacity=0.9))
    return parts


def shadow_layer(n):
    if n == 0:
        return layer('wc_2/wc_zhuangban/wc_yanying0', F.EYES, 'The eyeshadow layer as the face starts: clear.')
    pic = layer('wc_2/wc_zhuangban/wc_yanying%d' % n, F.EYES, 'Eyeshadow on both lids, colour %d.' % n)
    pic.add(both(pic, shadow_shapes(pic, n), 'shadow'))
    return pic


def heart_d(x, y, s):
    return ('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % tuple(num(v) for v in (
        x, y + s * 0.9, x - s * 1.2, y + s * 0.1, x - s * 0.6, y - s * 0.9, x, y - s * 0.3,
        x + s * 0.6, y - s * 0.9, x + s * 1.2, y + s * 0.1, x, y + s * 0.9)))


def blush_layer(n):
    if n == 0:
        return layer('wc_2/wc_zhuangban/wc_saihong0', F.CHEEKS, 'The blush layer as the face starts: clear.')
    colour = BLUSH[n]
    pic = layer('wc_2/wc_zhuangban/wc_saihong%d' % n, F.CHEEKS, 'Blush on both cheeks, colour %d%s.' % (n, ' with glitter' if n == 5 else ' with little hearts' if n == 8 else ''))
    fill = pic.radial(100, 338, 52, [(0, colour, 0.85), (0.5, colour, 0.65), (1, colour, 0)], squash=0.62)
    parts = [ellipse(100, 338, 52, 33, fill=fill)]
    if n == 8:
        parts += [path(heart_d(84, 332, 7), fill='#ffffff'), path(heart_d(108, 344, 5), fill='#ffffff'),
                  path(heart_d(118, 326, 4), fill='#ffffff')]
    elif n == 5:
        rng = random.Random(12)
        parts += [circle(100 + rng.uniform(-34, 34), 338 + rng.uniform(-16, 16), rng.uniform(1, 2), fill='#ffffff')
                  for _ in range(16)]
    else:
        parts.append(circle(112, 328, 2.5, fill='#ffffff', fill_opacity=0.7))
    pic.add(both(pic, parts, 'blush'))
    return pic


def lips_shapes(pic, colour):
    return F.lips(pic, colour)[1:]


def lips_layer(n):
    colour = LIPS[n]
    pic = layer('wc_2/wc_zhuangban/wc_kouhong%d' % n, F.LIPS,
                'The lips, colour %d%s.' % (n, ' (the natural pink the face starts with)' if n == 1 else ''))
    pic.add(lips_shapes(pic, colour))
    if n == 8:
        rng = random.Random(4)
        pic.add([circle(rng.uniform(172, 228), rng.uniform(392, 412), rng.uniform(0.8, 1.4), fill='#ffffff')
                 for _ in range(12)])
    return pic


def pupil_layer(n):
    pic = layer('wc_2/wc_zhuangban/wc_tongkong%d' % n, F.EYES,
                'The pupils, colour %d%s.' % (n, ' (the brown eyes the face starts with)' if n == 1 else ''))
    cx, cy = F.EYE
    clip = pic.clip(path(F.eye_d(cx, cy)))
    colour = IRIS[n]
    parts = [group(F.iris_parts(pic, colour, dark=shade(colour, 0.55), ring=shade(colour, 1.6)), clip_path=clip),
             path(F.lid_d(cx, cy), fill='none', stroke=F.LID, stroke_width=3.5)]
    pic.add(both(pic, parts, 'pupil'))
    return pic


# ---- the cells of the colour list -------------------------------------------------

def cell(category, n, about):
    pic = Picture('wc_2/wc_ui/wc_%s_ui%d' % (category, n), 100, 100, about)
    fill = pic.linear(0, 4, 0, 96, [(0, '#ffffff'), (1, '#fff0f6')])
    pic.add(rect(5, 5, 90, 90, rx=20, fill=fill, stroke='#f8bbd0', stroke_width=4))
    return pic


def no_sign():
    return [circle(50, 50, 30, fill='none', stroke='#ef9ab5', stroke_width=7),
            line(29, 71, 71, 29, stroke='#ef9ab5', stroke_width=7)]


def cell_pupil(n):
    about = 'Pupils cell %d: %s' % (n, 'back to the brown eyes the face started with.' if n == 0 else 'an iris of this colour.')
    pic = cell('tongkong', n, about)
    colour = IRIS[1 if n == 0 else n]
    fill = pic.radial(50, 50, 28, [(0, shade(colour, 1.6)), (0.5, colour), (1, shade(colour, 0.55))])
    grey = n == 0
    pic.add(ellipse(50, 50, 38, 24, fill='#ffffff', stroke='#cfd8dc', stroke_width=2),
            circle(50, 50, 21, fill=fill, stroke=shade(colour, 0.45), stroke_width=2),
            circle(50, 50, 9, fill='#2b1d1a'), circle(57, 43, 5, fill='#ffffff'))
    if grey:
        pic.add(no_sign())
    return pic


def cell_brows(n):
    pic = cell('meimao', n, 'Brows cell %d: %s' % (n, 'wipe the brows back to the natural ones.' if n == 0 else 'brows of this colour.'))
    colour = BROWS[1 if n == 0 else n]
    pic.add(path('M 88 56 C 68 28 34 26 12 60 C 38 42 64 46 84 70 Z', fill=colour, stroke=colour, stroke_width=2,
                 fill_opacity=0.35 if n == 0 else 1))
    if n == 0:
        pic.add(no_sign())
    return pic


def cell_shadow(n):
    pic = cell('yanying', n, 'Eyeshadow cell %d: %s' % (n, 'remove the eyeshadow.' if n == 0 else 'a pan of shadow in this colour.'))
    if n == 0:
        pic.add(circle(50, 50, 30, fill='#eceff1', stroke='#cfd8dc', stroke_width=4), no_sign())
        return pic
    colour = SHADOW[n]
    fill = pic.radial(42, 42, 34, [(0, shade(colour, 1.45)), (0.6, colour), (1, shade(colour, 0.85))])
    pic.add(circle(50, 50, 32, fill='#e0e0e0', stroke='#bdbdbd', stroke_width=2),
            circle(50, 50, 27, fill=fill),
            path('M 34 40 Q 44 30 58 32', fill='none', stroke='#ffffff', stroke_width=4, stroke_opacity=0.7))
    if n == 8:
        pic.add([circle(x, y, 1.5, fill='#ffffff') for x, y in ((40, 56), (56, 60), (62, 46), (48, 66), (66, 58))])
    return pic


def small_eye(pic):
    return [path('M 14 56 C 26 30 74 30 86 54 C 74 72 26 74 14 56 Z', fill='#ffffff', stroke='#cfd8dc', stroke_width=2),
            circle(50, 55, 13, fill='#8d6e63'), circle(50, 55, 6, fill='#2b1d1a'), circle(54, 51, 3, fill='#ffffff')]


def cell_liner(n):
    pic = cell('yanxian', n, 'Eyeliner cell %d: %s' % (n, 'back to the thin natural line.' if n == 0 else 'an eye lined in this style.'))
    pic.add(small_eye(pic))
    colour, style = LINER[1 if n == 0 else n]
    width = {'thin': 3.5, 'wing': 6, 'glitter': 6, 'drama': 8}[style]
    pic.add(path('M 12 57 C 24 28 76 28 88 54', fill='none', stroke=colour, stroke_width=width))
    if style in ('wing', 'glitter', 'drama'):
        pic.add(path('M 86 54 L %s %s L 80 44 Z' % (num(100 - (0 if style != 'drama' else -2)), 36),
                     fill=colour, stroke=colour, stroke_width=2))
    if style == 'glitter':
        pic.add([circle(x, y, 1.6, fill='#fff8d0') for x, y in ((30, 38), (48, 33), (66, 36), (80, 44))])
    if n == 0:
        pic.add(no_sign())
    return pic


def cell_lashes(n):
    pic = cell('jiemao', n, 'Lashes cell %d: %s' % (n, 'remove the mascara.' if n == 0 else 'lashes in this style.'))
    pic.add(small_eye(pic), path('M 12 57 C 24 28 76 28 88 54', fill='none', stroke='#4e342e', stroke_width=3))
    if n == 0:
        pic.add(no_sign())
        return pic
    colour, length, count = LASHES[n]
    for i in range(count):
        t = 0.05 + 0.9 * i / (count - 1)
        x = 12 + 76 * t
        y = 57 - 26 * 4 * t * (1 - t) * 1.05 - 3 * t
        l = length * 0.9
        pic.add(path('M %s %s Q %s %s %s %s' % tuple(num(v) for v in (x, y, x + (t - 0.6) * 8, y - l * 0.7,
                                                                       x + (t - 0.6) * 18, y - l)),
                     fill='none', stroke=colour, stroke_width=2.4))
    return pic


def cell_blush(n):
    pic = cell('saihong', n, 'Blush cell %d: %s' % (n, 'remove the blush.' if n == 0 else 'a pan of blush in this colour.'))
    if n == 0:
        pic.add(circle(50, 50, 30, fill='#eceff1', stroke='#cfd8dc', stroke_width=4), no_sign())
        return pic
    colour = BLUSH[n]
    fill = pic.radial(44, 44, 34, [(0, shade(colour, 1.35)), (1, colour)])
    pic.add(circle(50, 50, 32, fill='#f5e6c8', stroke='#d4b483', stroke_width=2), circle(50, 50, 27, fill=fill),
            path(heart_d(50, 52, 11), fill=shade(colour, 0.88), fill_opacity=0.8))
    return pic


def cell_lips(n):
    pic = cell('kouhong', n, 'Lipstick cell %d: %s' % (n, 'wipe the lips back to their natural pink.' if n == 0 else 'lips in this colour.'))
    colour = LIPS[1 if n == 0 else n]
    dark = shade(colour, 0.75)
    pic.add(group([path(F.UPPER_LIP_D, fill=colour, stroke=dark, stroke_width=1.5),
                   path(F.LOWER_LIP_D, fill=colour, stroke=dark, stroke_width=1.5),
                   path(F.MOUTH_D, fill='none', stroke=dark, stroke_width=2.5),
                   ellipse(209, 407, 9, 3.5, fill='#ffffff', fill_opacity=0.6)],
                  transform='translate(-160 -368) scale(1.05)', opacity=0.4 if n == 0 else None))
    if n == 0:
        pic.add(no_sign())
    return pic


CELLS = [('tongkong', cell_pupil), ('meimao', cell_brows), ('yanying', cell_shadow), ('yanxian', cell_liner),
         ('jiemao', cell_lashes), ('saihong', cell_blush), ('kouhong', cell_lips)]


def pictures():
    pics = [base_face(), hair_back(), hair_front(), robe()]
    pics += [brow_layer(n) for n in range(1, 9)]
    pics += [liner_layer(n) for n in range(1, 9)]
    pics += [lash_layer(n) for n in range(0, 9)]
    pics += [shadow_layer(n) for n in range(0, 9)]
    pics += [blush_layer(n) for n in range(0, 9)]
    pics += [lips_layer(n) for n in range(1, 9)]
    pics += [pupil_layer(n) for n in range(1, 9)]
    for _, make in CELLS:
        pics += [make(n) for n in range(0, 9)]
    return pics
