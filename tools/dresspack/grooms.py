"""The two grooms of the groom selection scene.

Drawn in the bride's coordinates (the face box (0, 0, 400, 500), y down) and at her
density, K points a unit, so that a groom and the bride shown at one scale have heads of
one size; a groom stands a little taller than she does."""

from face import SKIN, SKIN_LINE, SKIN_SHADE, ears, eye_d, head, lid_d, nose, iris_parts, shade
from svg import Picture, circle, ellipse, group, line, note, path, rect, num

import bride as B
from bride import half, smooth_d, sym_d
from shapes import bow, rose, leaf

BOX = (-70, -30, 540, 1700)


def groom_picture(name, about):
    x, y, w, h = BOX
    return Picture(name, round(w * B.K), round(h * B.K), about, view=BOX)


def eyes(pic, iris):
    cx, cy = 135, 266
    clip = pic.clip(path(eye_d(cx, cy)))
    parts = [path(eye_d(cx, cy), fill='#ffffff', stroke=SKIN_LINE, stroke_width=1.5),
             group(iris_parts(pic, iris), clip_path=clip, transform='translate(0 4)'),
             path(lid_d(cx, cy), fill='none', stroke='#4e342e', stroke_width=4)]
    return half(pic, parts, 'eye')


def brows(pic, colour):
    return half(pic, [path('M 92 214 C 116 196 156 196 180 210 L 178 222 C 154 212 118 212 94 226 Z', fill=colour,
                           stroke=colour, stroke_width=2)], 'brow')


def smile():
    return [path('M 168 392 Q 200 422 232 392', fill='none', stroke='#c76b6b', stroke_width=5),
            path('M 176 396 Q 200 414 224 396 Z', fill='#ffffff', fill_opacity=0.9)]


def cheeks():
    return [ellipse(100, 340, 26, 13, fill='#ff8fab', fill_opacity=0.22),
            ellipse(300, 340, 26, 13, fill='#ff8fab', fill_opacity=0.22)]


def face(pic, iris, brow):
    return ears(pic) + head(pic) + cheeks() + eyes(pic, iris) + brows(pic, brow) + nose() + smile()


def body(pic, suit, lapel, shirt, trousers, shoes):
    skin = pic.linear(0, 420, 0, 700, [(0, SKIN), (1, SKIN_SHADE)])
    suit_fill = pic.linear(20, 0, 380, 0, [(0, shade(suit, 0.88)), (0.5, shade(suit, 1.1)), (1, shade(suit, 0.88))])
    dark = shade(suit, 0.7)
    legs = [path('M 108 1080 L 196 1080 L 192 1640 L 118 1640 Z', fill=trousers, stroke=shade(trousers, 0.7),
                 stroke_width=3),
            line(154, 1120, 154, 1630, stroke=shade(trousers, 0.8), stroke_width=2),
            path('M 100 1630 C 100 1610 190 1610 198 1632 L 200 1660 L 72 1664 C 60 1660 64 1636 100 1630 Z',
                 fill=shoes, stroke=shade(shoes, 0.6), stroke_width=3),
            path('M 84 1640 Q 100 1632 120 1634', fill='none', stroke='#ffffff', stroke_width=3, stroke_opacity=0.5)]
    hand = [path('M 18 1050 C 10 1080 30 1110 56 1104 C 76 1098 78 1070 66 1050 Z', fill=SKIN, stroke=SKIN_LINE,
                 stroke_width=3)]
    arm = [path('M 70 550 C 30 570 20 640 16 760 L 8 1052 L 76 1058 L 94 760 Z', fill=suit_fill, stroke=dark,
                stroke_width=3),
           rect(6, 1040, 72, 20, rx=6, fill=shirt, stroke=shade(shirt, 0.8), stroke_width=2)]
    return (half(pic, legs, 'leg') + half(pic, hand, 'hand') +
            [path('M 158 420 L 242 420 L 246 560 L 154 560 Z', fill=skin, stroke=SKIN_LINE, stroke_width=3),
             note('the jacket'),
             path(sym_d([(200, 516), (256, 520), (330, 550), (356, 620), (344, 820), (338, 1000), (346, 1110),
                         (200, 1124)]), fill=suit_fill, stroke=dark, stroke_width=3),
             path('M 156 512 L 244 512 L 236 760 L 200 830 L 164 760 Z', fill=shirt, stroke=shade(shirt, 0.8),
                  stroke_width=2)] +
            half(pic, [path('M 156 516 C 146 600 150 700 200 830 L 136 650 L 116 570 Z', fill=lapel, stroke=dark,
                            stroke_width=2.5)], 'lapel') +
            half(pic, arm, 'arm') +
            [line(200, 830, 200, 1120, stroke=dark, stroke_width=3),
             circle(208, 880, 7, fill=dark), circle(208, 950, 7, fill=dark)])


def groom_1():
    pic = groom_picture('wc_5/wc_boy1', 'Groom 1: dark brown hair, a navy tuxedo with a black bow tie and a pink rose.')
    hair = '#4a3226'
    fill = pic.linear(0, 0, 0, 300, [(0, shade(hair, 1.3)), (1, hair)])
    pic.add(note('the body'), body(pic, '#2f3650', '#1f2438', '#ffffff', '#262b3f', '#1c1c24'),
            bow(200, 534, 26, '#1c1c24'),
            leaf(278, 640, 30, 120), rose(280, 630, 18, '#f48fb1'),
            note('the head'), face(pic, '#6d4c41', '#4a3226'),
            note('short hair with a side parting'),
            path(smooth_d([(150, 28), (270, 20), (356, 80), (386, 200), (376, 248), (356, 196), (330, 150), (250, 138),
                           (150, 150), (80, 190), (44, 250), (26, 190), (40, 100), (90, 46)]), fill=fill,
                 stroke=shade(hair, 0.7), stroke_width=3),
            path('M 150 34 C 110 80 90 120 80 170', fill='none', stroke=shade(hair, 0.7), stroke_width=3),
            path('M 200 40 C 260 40 320 80 340 140', fill='none', stroke=shade(hair, 1.4), stroke_width=5))
    return pic


def groom_2():
    pic = groom_picture('wc_5/wc_boy2', 'Groom 2: golden curly hair, an ivory suit with a lilac waistcoat and tie.')
    hair = '#e0a93f'
    fill = pic.linear(0, 0, 0, 300, [(0, shade(hair, 1.25)), (1, hair)])
    pic.add(note('the body'), body(pic, '#f6f0e4', '#e8dcc6', '#ffffff', '#ebe2d2', '#8d6e63'),
            note('the waistcoat and tie'),
            path('M 164 640 L 236 640 L 250 900 L 200 930 L 150 900 Z', fill='#c9b3ee', stroke='#8e72c6', stroke_width=2.5),
            circle(200, 760, 5, fill='#8e72c6'), circle(200, 820, 5, fill='#8e72c6'),
            path('M 188 524 L 212 524 L 222 680 L 200 710 L 178 680 Z', fill='#a88be0', stroke='#7458b6', stroke_width=2),
            path('M 186 514 L 214 514 L 208 532 L 192 532 Z', fill='#8e72c6'),
            leaf(280, 640, 30, 120), rose(282, 630, 18, '#ffffff', '#cfc4c4'),
            note('the head'), face(pic, '#42a5f5', '#b7832a'),
            note('curly golden hair'),
            group([circle(x, y, r, fill=fill, stroke=shade(hair, 0.72), stroke_width=3) for x, y, r in (
                (50, 236, 30), (350, 236, 30), (60, 190, 40), (40, 130, 36), (80, 80, 42), (140, 44, 44), (200, 32, 46), (260, 44, 44), (320, 80, 42),
                (360, 130, 36), (340, 190, 40), (120, 120, 40), (200, 110, 44), (280, 120, 40))]),
            group([path('M %d %d q 10 -14 22 -4' % (x, y), fill='none', stroke=shade(hair, 1.35), stroke_width=4)
                   for x, y in ((70, 80), (140, 40), (200, 28), (260, 40), (320, 76), (200, 100))]))
    return pic


def pictures():
    return [groom_1(), groom_2()]
