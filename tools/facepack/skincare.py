"""Pictures of the skin-care face: the girl, her creams and masks, the blemishes."""

import random

import face as F
from svg import Picture, circle, ellipse, group, line, note, path, num


def face_box(name, box, about):
    x, y, w, h = box
    return Picture(name, w, h, about, view=box)


def girl_face():
    pic = face_box('wc_1/wc_lian/wc_lian', F.FULL,
                   'The skin-care face, 400 x 500: the bride before her treatment, eyes open, natural brows and lips.')
    F.face_picture(pic, makeup_base=False)
    return pic


def hair_back():
    # Hair gathered up behind the head into a bun, held by a scrunchie.
    pic = face_box('wc_1/wc_lian/wc_toufa_hou', (-40, -110, 480, 440),
                   'The skin-care hair behind the head: brown hair pulled back into a bun.')
    fill = pic.linear(0, -100, 0, 330, [(0, F.HAIR_LIGHT), (1, F.HAIR_DARK)])
    pic.add(note('the bun'),
            circle(200, -30, 70, fill=fill, stroke=F.HAIR_DARK, stroke_width=3),
            path('M 150 -60 C 180 -80 220 -80 250 -60', fill='none', stroke=F.HAIR_LIGHT, stroke_width=6),
            path('M 146 -20 C 180 -4 220 -4 254 -20', fill='none', stroke=F.HAIR_DARK, stroke_width=4),
            note('the scrunchie'),
            ellipse(200, 36, 62, 18, fill='#f48fb1', stroke='#d81b60', stroke_width=3),
            path('M 150 36 Q 175 26 200 36 Q 225 46 250 36', fill='none', stroke='#fce4ec', stroke_width=4),
            note('the hair round the head'),
            path('M 18 250 C 0 120 70 30 200 30 C 330 30 400 120 382 250 C 378 300 360 320 340 320 '
                 'C 350 250 330 110 200 100 C 70 110 50 250 60 320 C 40 320 22 300 18 250 Z',
                 fill=fill, stroke=F.HAIR_DARK, stroke_width=3))
    return pic


def headband():
    pic = face_box('wc_1/wc_lian/wc_toufa', (0, -20, 400, 220),
                   'A pink towelling headband over the forehead, tied in a bow, keeping the hair off the face.')
    band = 'M 36 156 C 46 44 354 44 364 156'
    pic.add(note('the band'),
            path(band, fill='none', stroke='#e48aae', stroke_width=50),
            path(band, fill='none', stroke='#f8bbd0', stroke_width=44))
    rng = random.Random(11)
    loops = []
    for i in range(46):
        t = i / 45
        u = 1 - t
        x = u ** 3 * 36 + 3 * u * u * t * 46 + 3 * u * t * t * 354 + t ** 3 * 364
        y = u ** 3 * 156 + 3 * u * u * t * 44 + 3 * u * t * t * 44 + t ** 3 * 156
        for off in (-12, 0, 12):
            loops.append(circle(x + rng.uniform(-3, 3), y + off + rng.uniform(-3, 3), 3.2,
                                fill='#fce4ec', fill_opacity=0.9))
    pic.add(note('towelling loops'), group(loops))
    pic.add(note('the bow on top'),
            path('M 292 58 C 262 8 232 30 252 62 C 262 80 282 72 292 58 Z', fill='#f48fb1', stroke='#d81b60', stroke_width=3),
            path('M 292 58 C 330 16 358 44 336 72 C 322 88 302 76 292 58 Z', fill='#f48fb1', stroke='#d81b60', stroke_width=3),
            path('M 262 42 C 270 48 278 54 286 58', fill='none', stroke='#fce4ec', stroke_width=3),
            circle(292, 60, 11, fill='#ec407a', stroke='#d81b60', stroke_width=3))
    return pic


def bathrobe():
    pic = face_box('wc_1/wc_lian/wc_shenti', (-120, 420, 640, 340),
                   'The neck and shoulders in a fluffy white bathrobe with a pink trim.')
    robe = pic.linear(0, 520, 0, 760, [(0, '#ffffff'), (1, '#e3eef5')])
    pic.add(note('the neck'),
            path('M 160 420 L 240 420 L 246 560 L 154 560 Z', fill=F.SKIN, stroke=F.SKIN_LINE, stroke_width=3),
            path('M 166 470 Q 200 500 234 470', fill='none', stroke=F.SKIN_SHADE, stroke_width=6),
            note('the chest in the V of the collar'),
            path('M 120 540 L 280 540 L 200 690 Z', fill=F.SKIN, stroke=F.SKIN_LINE, stroke_width=2),
            note('the robe'),
            path('M -110 760 C -110 640 -70 580 40 556 L 150 530 L 200 700 L 250 530 L 360 556 '
                 'C 470 580 510 640 510 760 Z', fill=robe, stroke='#b0bec5', stroke_width=3),
            note('the collar, turned out'),
            path('M 150 530 L 200 700 L 176 716 C 130 650 100 590 96 546 Z', fill='#fce4ec', stroke='#e48aae', stroke_width=3),
            path('M 250 530 L 200 700 L 224 716 C 270 650 300 590 304 546 Z', fill='#fce4ec', stroke='#e48aae', stroke_width=3))
    rng = random.Random(5)
    fluff = [circle(rng.uniform(-90, 490), rng.uniform(610, 750), rng.uniform(3, 6), fill='#ffffff', fill_opacity=0.9)
             for _ in range(60)]
    pic.add(note('towelling'), group(fluff))
    return pic


def transparent(name, about, box=F.FULL):
    pic = face_box(name, box, about)
    return pic


def cream():
    pic = face_box('wc_1/wc_shiyong/wc_hufu', F.FULL,
                   'The face cream as it lies on the face: a thick ivory coat with dollops of white cream, the eyes left free.')
    clip = pic.clip(path(F.skin_without_eyes_d(), clip_rule='evenodd'))
    parts = [path(F.HEAD_D, fill='#fffaf2', fill_opacity=0.82)]
    rng = random.Random(3)
    for _ in range(42):
        x, y = rng.uniform(40, 360), rng.uniform(70, 460)
        rx, ry = rng.uniform(18, 30), rng.uniform(10, 16)
        parts.append(ellipse(x + 2, y + 4, rx, ry, fill='#ecdcc8', fill_opacity=0.7))
        parts.append(ellipse(x, y, rx, ry, fill='#ffffff'))
        parts.append(path('M %s %s q %s %s %s %s' % tuple(num(v) for v in (x - rx * 0.5, y - ry * 0.3, rx * 0.4, -ry * 0.5,
                                                                          rx * 0.8, -ry * 0.2)),
                          fill='none', stroke='#f3e6d6', stroke_width=2.5))
    pic.add(group(parts, clip_path=clip))
    return pic


def lotion():
    pic = face_box('wc_1/wc_shiyong/wc_runfulu', F.FULL,
                   'The lotion on the face: a pearly lilac sheen with light streaks and glints, the eyes left free.')
    clip = pic.clip(path(F.skin_without_eyes_d(), clip_rule='evenodd'))
    sheen = pic.radial(200, 260, 240, [(0, '#f0c0ff', 0.6), (1, '#e8a8f8', 0.66)])
    parts = [path(F.HEAD_D, fill=sheen)]
    for x, y, l in ((95, 150, 70), (250, 130, 80), (80, 330, 60), (300, 340, 60), (180, 430, 70), (190, 300, 40)):
        parts.append(path('M %s %s q %s %s %s %s' % tuple(num(v) for v in (x, y, l * 0.5, -l * 0.25, l, 0)),
                          fill='none', stroke='#ffffff', stroke_width=8, stroke_opacity=0.7))
    rng = random.Random(8)
    for _ in range(22):
        x, y = rng.uniform(60, 340), rng.uniform(90, 450)
        parts.append(sparkle(x, y, rng.uniform(5, 9)))
    pic.add(group(parts, clip_path=clip))
    return pic


def sparkle(x, y, r, colour='#ffffff', opacity=0.95):
    k = r * 0.28
    d = 'M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z' % tuple(num(v) for v in (
        x, y - r, x + k, y - k, x + r, y, x + k, y + k, x, y + r, x - k, y + k, x - r, y, x - k, y - k, x, y - r))
    return path(d, fill=colour, fill_opacity=opacity)


def clay_mask():
    pic = face_box('wc_1/wc_shiyong/wc_mianmo', F.FULL,
                   'The clay mask on the face: mint green with darker flecks, eyes and mouth left free.')
    clip = pic.clip(path(F.skin_for_mask_d(), clip_rule='evenodd'))
    fill = pic.radial(200, 240, 240, [(0, '#c8e6c9'), (1, '#81c784')])
    parts = [path(F.skin_for_mask_d(), fill=fill, fill_rule='evenodd', stroke='#66bb6a', stroke_width=4)]
    rng = random.Random(21)
    for _ in range(90):
        parts.append(circle(rng.uniform(40, 360), rng.uniform(60, 460), rng.uniform(1.5, 3.5),
                            fill='#5a9e5e', fill_opacity=0.45))
    for x, y in ((110, 150), (280, 140), (90, 330), (310, 330), (200, 450)):
        parts.append(ellipse(x, y, 24, 9, fill='#ffffff', fill_opacity=0.35))
    pic.add(group(parts, clip_path=clip))
    return pic


def foam():
    pic = face_box('wc_1/wc_shiyong/wc_ximiannai', F.FULL,
                   'The face-wash foam: white bubbles, big and small, heaped over the face, the eyes left free.')
    clip = pic.clip(path(F.skin_without_eyes_d(), clip_rule='evenodd'))
    rng = random.Random(2)
    bubbles = [path(F.HEAD_D, fill='#ffffff', fill_opacity=0.55)]
    for _ in range(230):
        x, y = rng.uniform(30, 370), rng.uniform(40, 470)
        r = rng.uniform(7, 20)
        bubbles.append(circle(x, y, r, fill='#ffffff', fill_opacity=0.92, stroke='#bfe3f3', stroke_width=2))
        bubbles.append(circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill='#e3f4fb'))
    pic.add(group(bubbles, clip_path=clip))
    return pic


def dirt():
    pic = face_box('wc_1/wc_lian/wc_zangwu', F.FULL,
                   'Dirt on the face before washing: grey-brown smudges on forehead, cheeks, nose and chin.')
    clip = pic.clip(path(F.skin_without_eyes_d(), clip_rule='evenodd'))
    rng = random.Random(17)
    parts = []
    for cx, cy, rx, ry in ((200, 150, 70, 26), (96, 350, 44, 30), (304, 356, 40, 28), (200, 335, 20, 18),
                           (210, 445, 36, 16), (300, 190, 30, 16)):
        fill = pic.radial(cx, cy, max(rx, ry), [(0, '#8d7560', 0.5), (0.7, '#9c8570', 0.35), (1, '#9c8570', 0)])
        parts.append(ellipse(cx, cy, rx, ry, fill=fill))
        for _ in range(6):
            parts.append(circle(cx + rng.uniform(-rx, rx) * 0.8, cy + rng.uniform(-ry, ry) * 0.8,
                                rng.uniform(1.5, 3), fill='#6d5a48', fill_opacity=0.55))
    pic.add(group(parts, clip_path=clip))
    return pic


def dark_circle(side):
    box = F.DARK_CIRCLE_L if side == 'left' else F.mirror_x(F.DARK_CIRCLE_L)
    pic = face_box('wc_1/wc_lian/wc_heiyanquan_' + side, box,
                   'A tired dark circle under the %s eye (as the viewer sees it): a soft violet-grey crescent.' % side)
    fill = pic.radial(135, 290, 44, [(0, '#7e6a9e', 0.55), (0.7, '#8e7cb0', 0.4), (1, '#8e7cb0', 0)])
    shape = path('M 94 281 C 110 318 162 318 176 281 C 160 300 110 300 94 281 Z', fill=fill)
    if side == 'left':
        pic.add(shape)
    else:
        pic.add(group([shape], transform='matrix(-1 0 0 1 400 0)'))
    return pic


def closed_eyes():
    pic = face_box('wc_1/wc_lian/wc_biyan', F.CLOSED_EYES,
                   'Both eyes closed: the lids down over the eyes, a curved line of lashes each.')
    cx, cy = F.EYE
    lid = pic.linear(0, cy - 26, 0, cy + 24, [(0, F.SKIN_SHADE), (1, F.SKIN)])
    parts = [path(F.eye_d(cx, cy), fill=lid, stroke=F.SKIN, stroke_width=9),
             path('M %s %s Q %s %s %s %s' % tuple(num(v) for v in (cx - 43, cy + 2, cx, cy + 22, cx + 40, cy + 1)),
                  fill='none', stroke=F.LID, stroke_width=3.5)]
    for t in (0.12, 0.3, 0.5, 0.7):
        x = cx - 43 + 83 * t
        y = cy + 2 + 20 * 4 * t * (1 - t) * 1.0
        parts.append(line(x, y, x - 5, y + 9, stroke=F.LID, stroke_width=2.5))
    did = pic.define('closed', parts)
    pic.add(pic.use(did), pic.use(did, transform='matrix(-1 0 0 1 400 0)'))
    return pic


def pimple():
    pic = Picture('wc_1/wc_lian/wc_doudou', 30, 30, 'A pimple: a red bump with a pale head, soft redness around it.')
    halo = pic.radial(15, 15, 15, [(0, '#f06292', 0.6), (0.6, '#f48fb1', 0.45), (1, '#f8bbd0', 0)])
    bump = pic.radial(13, 13, 9, [(0, '#ffb3c1'), (1, '#e8607e')])
    pic.add(circle(15, 15, 15, fill=halo), circle(15, 15, 8.5, fill=bump, stroke='#d84a6a', stroke_width=1.5),
            circle(14, 13, 3.5, fill='#fff6d5'), circle(13, 12, 1.3, fill='#ffffff'))
    return pic


def pimple_mark():
    pic = Picture('wc_1/wc_lian/wc_doudou_', 30, 30, 'The red mark a popped pimple leaves: a flat pink-red spot.')
    fill = pic.radial(15, 15, 12, [(0, '#e53950', 0.75), (0.6, '#ef5370', 0.55), (1, '#f48fb1', 0)])
    pic.add(circle(15, 15, 12, fill=fill), circle(15, 15, 3, fill='#c62840', fill_opacity=0.7))
    return pic


STRAY_HAIRS = {
    1: 'M 8 26 C 10 16 16 8 24 4',
    2: 'M 6 6 C 14 10 20 18 22 28',
    3: 'M 4 18 C 12 10 20 12 26 6',
}


def stray_hair(n):
    pic = Picture('wc_1/wc_lian/wc_zamei%d' % n, 30, 30, 'A stray eyebrow hair to pluck: one dark, curled hair.')
    pic.add(path(STRAY_HAIRS[n], fill='none', stroke=F.HAIR_DARK, stroke_width=2.6),
            circle(*[float(v) for v in STRAY_HAIRS[n].split()[1:3]], r=1.8, fill=F.HAIR_DARK))
    return pic


def eye_patch(n):
    # Patch 1 lies under the viewer's left eye, patch 2 under the right one.
    box = F.PATCH_L if n == 1 else F.mirror_x(F.PATCH_L)
    pic = face_box('wc_1/wc_shiyong/wc_yanquantie%d' % n, box,
                   'An under-eye gel patch for the %s eye: a rosy-gold crescent with glitter.' % ('left' if n == 1 else 'right'))
    fill = pic.linear(86, 0, 186, 0, [(0, '#ffd1dc'), (0.5, '#ffb6c8'), (1, '#ffe0a8')])
    shape = 'M 86 278 C 100 330 172 330 186 276 C 168 300 104 302 86 278 Z'
    parts = [path(shape, fill=fill, fill_opacity=0.93, stroke='#e48aae', stroke_width=2.5),
             path('M 100 296 C 118 312 150 312 168 296', fill='none', stroke='#ffffff', stroke_width=3, stroke_opacity=0.8)]
    rng = random.Random(40 + n)
    for _ in range(14):
        t = rng.uniform(0.1, 0.9)
        x = 86 + 100 * t
        y = 292 + 18 * 4 * t * (1 - t) + rng.uniform(-6, 4)
        parts.append(circle(x, y, rng.uniform(1, 2), fill='#fff8e1'))
    if n == 1:
        pic.add(parts)
    else:
        pic.add(group(parts, transform='matrix(-1 0 0 1 400 0)'))
    return pic


def pictures():
    return [girl_face(), hair_back(), headband(), bathrobe(),
            transparent('wc_1/wc_shiyong/wc_hufu0', 'The cream layer before any cream: clear, as large as the face.'),
            transparent('wc_1/wc_shiyong/wc_runfulu0', 'The lotion layer before any lotion: clear, as large as the face.'),
            transparent('wc_1/wc_shiyong/wc_mianmo0', 'The mask layer bare (and washed): clear, as large as the face.'),
            transparent('wc_1/wc_shiyong/wc_ximiannai0', 'The foam layer before washing: clear, as large as the face.'),
            cream(), lotion(), clay_mask(), foam(), dirt(),
            dark_circle('left'), dark_circle('right'), closed_eyes(), pimple(), pimple_mark(),
            stray_hair(1), stray_hair(2), stray_hair(3), eye_patch(1), eye_patch(2)]
