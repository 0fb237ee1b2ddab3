"""Eight hair styles of the bride, each in two pictures: the hair behind the head
("wc_toufahou" N, drawn under the face) and the hair in front ("wc_toufa" N: the crown,
the fringe and the locks that fall over the shoulders). The front hair always covers the
top of the head, which the face picture leaves bald."""

from face import shade
from svg import circle, ellipse, group, note, path

import bride as B
from bride import box_picture, half, smooth_d, sym_d
from shapes import braid, bow, tube

# number: (colour, what the style is)
STYLES = {
    1: ('#8d5a3b', 'long brown waves parted in the middle'),
    2: ('#7a452a', 'a chestnut high bun with a swept fringe and curled tendrils'),
    3: ('#e9b949', 'golden ringlets falling to the waist'),
    4: ('#3f2c30', 'dark hair swept into a thick braid over the right shoulder'),
    5: ('#c8642c', 'a copper bob with a straight fringe'),
    6: ('#f39bbd', 'pink hair in two buns on top'),
    7: ('#efdfbd', 'long straight platinum hair'),
    8: ('#b295d8', 'a lavender braided crown over long waves'),
}


def fill_of(pic, colour, y0, y1):
    return pic.linear(0, y0, 0, y1, [(0, shade(colour, 1.22)), (0.45, colour), (1, shade(colour, 0.86))])


def lines(colour, ds, width=4, opacity=0.8):
    return [path(d, fill='none', stroke=colour, stroke_width=width, stroke_opacity=opacity) for d in ds]


def hair_shape(d, fill, colour, width=3):
    return path(d, fill=fill, stroke=shade(colour, 0.7), stroke_width=width)


# ---- the back of each style ---------------------------------------------------------

def back_1(pic, c):
    f = fill_of(pic, c, 0, 950)
    return [hair_shape(sym_d([(200, 10), (300, 24), (380, 100), (420, 240), (424, 400), (444, 560), (428, 700),
                              (448, 820), (410, 900), (356, 930), (300, 896), (244, 936), (200, 916)]), f, c)]


def back_2(pic, c):
    f = fill_of(pic, c, -110, 330)
    light = shade(c, 1.3)
    return [hair_shape(sym_d([(200, 12), (310, 30), (386, 120), (398, 250), (372, 330), (200, 336)]), f, c),
            note('the bun'),
            circle(200, -18, 92, fill=f, stroke=shade(c, 0.7), stroke_width=3),
            path('M 128 -40 C 160 -90 240 -90 272 -40', fill='none', stroke=light, stroke_width=7),
            path('M 124 10 C 170 -20 230 -20 276 10', fill='none', stroke=shade(c, 0.72), stroke_width=4),
            path('M 140 -70 C 190 -50 230 -10 250 40', fill='none', stroke=shade(c, 0.72), stroke_width=4)]


def back_3(pic, c):
    f = fill_of(pic, c, 0, 860)
    curls = [circle(x, y, 34, fill=f, stroke=shade(c, 0.7), stroke_width=3)
             for x, y in ((400, 700), (426, 620), (360, 790), (300, 800), (250, 830), (436, 520))]
    return [hair_shape(sym_d([(200, 0), (320, 20), (404, 100), (440, 240), (452, 400), (460, 560), (440, 700),
                              (416, 800), (364, 836), (300, 820), (242, 850), (200, 834)]), f, c),
            group(curls), group(curls, transform='matrix(-1 0 0 1 400 0)')]


def back_4(pic, c):
    f = fill_of(pic, c, 0, 480)
    return [hair_shape(smooth_d([(200, 18), (320, 38), (392, 140), (402, 260), (390, 400), (340, 470), (240, 440),
                                 (90, 380), (20, 300), (10, 150), (90, 40)]), f, c)]


def back_5(pic, c):
    f = fill_of(pic, c, 0, 500)
    return [hair_shape(sym_d([(200, 18), (322, 32), (402, 120), (422, 300), (424, 450), (396, 500), (200, 500)]), f, c)]


def back_6(pic, c):
    f = fill_of(pic, c, 0, 640)
    return [hair_shape(sym_d([(200, 28), (330, 48), (396, 150), (410, 300), (420, 470), (432, 590), (384, 640),
                              (330, 606), (200, 606)]), f, c)]


def back_7(pic, c):
    f = fill_of(pic, c, 0, 1060)
    return [hair_shape(sym_d([(200, 14), (322, 28), (410, 120), (436, 300), (442, 600), (444, 900), (432, 1046),
                              (320, 1060), (200, 1056)]), f, c),
            group(lines(shade(c, 0.82), ['M 420 400 L 426 1000', 'M 400 600 L 404 1030', 'M -20 400 L -26 1000',
                                          'M 0 600 L -4 1030'], 3))]


def back_8(pic, c):
    f = fill_of(pic, c, 0, 810)
    return [hair_shape(sym_d([(200, 20), (320, 34), (402, 120), (432, 300), (440, 500), (452, 660), (420, 760),
                              (368, 800), (318, 770), (268, 810), (200, 790)]), f, c),
            group(lines(shade(c, 1.25), ['M 420 300 C 400 400 450 500 424 620', 'M -20 300 C 0 400 -50 500 -24 620'], 5))]


# ---- the front of each style ----------------------------------------------------------

def front_1(pic, c):
    f = fill_of(pic, c, 20, 780)
    left = smooth_d([(204, 34), (130, 42), (70, 88), (34, 170), (20, 260), (16, 360), (26, 460), (14, 560),
                     (34, 650), (24, 720), (60, 782), (94, 742), (84, 680), (102, 620), (86, 540), (82, 460),
                     (70, 380), (58, 300), (62, 220), (90, 150), (140, 98), (204, 78)])
    part = [hair_shape(left, f, c)] + lines(shade(c, 1.3), ['M 150 70 C 80 130 40 250 46 380 C 50 480 36 560 50 660',
                                                          'M 110 110 C 70 180 60 280 66 380'], 5)
    crown = sym_d([(200, 30), (290, 40), (330, 70), (300, 96), (200, 90)])
    return [hair_shape(crown, f, c)] + half(pic, part, 'lock') + [
        path('M 200 40 L 200 84', stroke=shade(c, 0.7), stroke_width=3)]


def front_2(pic, c):
    f = fill_of(pic, c, 20, 260)
    cap = sym_d([(200, 24), (300, 34), (362, 90), (386, 170), (382, 250), (366, 262), (356, 200), (330, 140),
                 (280, 104), (200, 96)])
    swoop = smooth_d([(318, 44), (240, 58), (150, 98), (80, 150), (48, 214), (72, 224), (110, 172), (180, 136),
                      (262, 120), (336, 112)])
    tendril = [path('M 50 210 C 36 250 64 272 48 312 C 36 344 58 366 46 392', fill='none', stroke=shade(c, 0.7),
                    stroke_width=11),
               path('M 50 210 C 36 250 64 272 48 312 C 36 344 58 366 46 392', fill='none', stroke=c, stroke_width=7)]
    return [hair_shape(cap, f, c), hair_shape(swoop, f, c)] + half(pic, tendril, 'tendril') + lines(
        shade(c, 1.3), ['M 300 60 C 230 80 150 110 90 170', 'M 340 90 C 360 130 370 170 372 220'], 5)


def ringlet(pic, c, points, w0, w1):
    """A corkscrew curl: a lock tapering along a wavy line, coils drawn across it."""
    import math
    f = fill_of(pic, c, points[0][1], points[-1][1])
    dark, light = shade(c, 0.68), shade(c, 1.35)
    d, centre = tube(points, w0, w1)
    parts = [path(d, fill=f, stroke=dark, stroke_width=3)]
    for i in range(4, len(centre) - 2, 5):
        x, y = centre[i]
        w = (w0 + (w1 - w0) * i / len(centre)) / 2
        parts.append(path('M %d %d Q %d %d %d %d' % (x - w * 0.9, y - w * 0.5, x, y + w * 0.5, x + w * 0.9, y - w * 0.2),
                          fill='none', stroke=dark, stroke_width=2.5))
        parts.append(path('M %d %d Q %d %d %d %d' % (x - w * 0.6, y - w * 0.9, x, y - w * 0.2, x + w * 0.5, y - w * 0.7),
                          fill='none', stroke=light, stroke_width=3))
    return parts


def front_3(pic, c):
    f = fill_of(pic, c, 20, 240)
    cap = smooth_d([(200, 22), (300, 30), (368, 90), (392, 200), (368, 214), (332, 152), (290, 168), (250, 130),
                    (200, 152), (150, 130), (110, 168), (70, 150), (36, 212), (10, 200), (32, 90), (100, 30)])
    locks = (ringlet(pic, c, [(20, 200), (4, 300), (24, 400), (4, 500), (22, 600), (6, 700), (24, 790)], 64, 30)
             + ringlet(pic, c, [(66, 220), (52, 300), (70, 380), (54, 460), (70, 540)], 46, 24))
    return half(pic, locks, 'ringlets') + [hair_shape(cap, f, c)] + lines(
        shade(c, 1.3), ['M 120 60 C 90 80 70 110 60 150', 'M 280 60 C 310 80 330 110 340 150'], 5)


def front_4(pic, c):
    f = fill_of(pic, c, 20, 520)
    left = smooth_d([(140, 36), (80, 70), (40, 150), (26, 240), (42, 266), (62, 184), (100, 122), (150, 98)])
    right = smooth_d([(140, 34), (262, 28), (352, 78), (388, 170), (392, 280), (376, 380), (360, 470), (336, 528),
                      (300, 508), (336, 390), (350, 262), (328, 160), (270, 112), (150, 98)])
    fringe = smooth_d([(146, 40), (222, 92), (300, 142), (350, 206), (364, 172), (320, 108), (240, 60)])
    plait = braid([(336, 430), (348, 530), (344, 640), (334, 740), (326, 830)], 100, shade(c, 1.2), end_width=64)
    return [hair_shape(left, f, c), hair_shape(right, f, c), plait, hair_shape(fringe, f, c),
            path('M 322 846 Q 318 890 304 912 Q 330 900 340 916 Q 336 880 334 846 Z', fill=f,
                 stroke=shade(c, 0.7), stroke_width=3),
            bow(328, 842, 26, '#f8bbd0', tails=False)] + lines(shade(c, 1.35), ['M 180 50 C 250 70 320 120 360 200',
                                                                              'M 100 80 C 70 110 50 160 44 220'], 5)


def front_5(pic, c):
    f = fill_of(pic, c, 20, 500)
    bob = sym_d([(200, 22), (300, 32), (370, 90), (396, 190), (400, 300), (396, 400), (406, 470), (380, 494),
                 (350, 478), (352, 400), (358, 300), (350, 210), (338, 162), (300, 164), (250, 160), (200, 166)])
    strands = ['M %d 60 L %d 160' % (x, x + (x - 200) // 12) for x in range(100, 320, 36)]
    return [hair_shape(bob, f, c)] + lines(shade(c, 0.78), strands, 3) + lines(
        shade(c, 1.3), ['M 380 200 C 384 300 380 380 390 460', 'M 20 200 C 16 300 20 380 10 460'], 5)


def front_6(pic, c):
    f = fill_of(pic, c, -40, 320)
    bun = [circle(104, 4, 80, fill=f, stroke=shade(c, 0.7), stroke_width=3),
           path('M 104 4 C 104 -20 136 -20 136 4 C 136 40 72 40 72 4 C 72 -50 160 -50 160 4 C 160 70 48 70 48 4 '
                'C 48 -60 130 -80 168 -30', fill='none', stroke=shade(c, 0.72), stroke_width=5),
           path('M 44 40 C 60 80 130 90 160 56', fill='none', stroke=shade(c, 1.3), stroke_width=6),
           group([circle(44 + i * 17, 76 + 8 - abs(i - 3.5) * 3, 7.5, fill='#ffffff', stroke='#d7c4cc', stroke_width=1.5)
                  for i in range(8)])]
    cap = sym_d([(200, 30), (300, 40), (368, 100), (386, 200), (384, 300), (370, 312), (358, 232), (330, 172),
                 (300, 152), (260, 172), (230, 142), (200, 152)])
    wisp = [path('M 60 240 C 44 290 70 320 54 370', fill='none', stroke=shade(c, 0.7), stroke_width=10),
            path('M 60 240 C 44 290 70 320 54 370', fill='none', stroke=c, stroke_width=6)]
    return half(pic, bun, 'bun') + [hair_shape(cap, f, c)] + half(pic, wisp, 'wisp') + lines(
        shade(c, 1.3), ['M 170 50 C 130 60 90 100 70 160', 'M 230 50 C 270 60 310 100 330 160'], 5)


def front_7(pic, c):
    f = fill_of(pic, c, 20, 880)
    left = smooth_d([(252, 34), (160, 40), (80, 80), (36, 160), (22, 260), (18, 400), (20, 560), (24, 700),
                     (30, 862), (70, 882), (92, 862), (86, 700), (80, 560), (66, 420), (56, 300), (70, 200),
                     (120, 132), (200, 102), (262, 96)])
    right = smooth_d([(248, 34), (320, 50), (372, 110), (386, 220), (390, 400), (388, 560), (382, 700), (372, 862),
                      (334, 882), (314, 862), (320, 700), (328, 560), (340, 400), (344, 300), (330, 200),
                      (300, 140), (262, 110)])
    dark = shade(c, 0.8)
    return [hair_shape(left, f, c, 2.5), hair_shape(right, f, c, 2.5)] + lines(
        dark, ['M 40 300 L 44 860', 'M 64 480 L 70 860', 'M 360 300 L 356 860', 'M 336 480 L 332 860'], 3) + lines(
        '#ffffff', ['M 200 60 C 140 80 90 120 60 200', 'M 290 70 C 330 100 350 150 356 220'], 6, 0.7)


def front_8(pic, c):
    f = fill_of(pic, c, 20, 420)
    cap = sym_d([(200, 28), (300, 38), (370, 100), (388, 200), (382, 300), (366, 310), (354, 232), (320, 182),
                 (260, 152), (200, 148)])
    crown = braid([(34, 250), (60, 140), (130, 78), (200, 64), (270, 78), (340, 140), (366, 250)], 70, shade(c, 1.08))
    curl = [path('M 44 260 C 26 310 62 340 42 390 C 30 420 52 440 44 462', fill='none', stroke=shade(c, 0.7),
                 stroke_width=16),
            path('M 44 260 C 26 310 62 340 42 390 C 30 420 52 440 44 462', fill='none', stroke=c, stroke_width=11)]
    flowers = [circle(x, y, 9, fill='#ffffff', stroke='#d1c4e9', stroke_width=2) for x, y in ((96, 100), (200, 62), (304, 100))]
    return [hair_shape(cap, f, c)] + half(pic, curl, 'curl') + [crown] + flowers


BACKS = {1: back_1, 2: back_2, 3: back_3, 4: back_4, 5: back_5, 6: back_6, 7: back_7, 8: back_8}
FRONTS = {1: front_1, 2: front_2, 3: front_3, 4: front_4, 5: front_5, 6: front_6, 7: front_7, 8: front_8}


def hair_back(n):
    colour, about = STYLES[n]
    pic = box_picture('wc_3/wc_zhuangban/wc_toufahou%d' % n, B.HAIR_BACK, 'Hair style %d behind the head: %s.' % (n, about))
    pic.add(BACKS[n](pic, colour))
    return pic


def hair_front(n):
    colour, about = STYLES[n]
    pic = box_picture('wc_3/wc_zhuangban/wc_toufa%d' % n, B.HAIR_FRONT, 'Hair style %d in front: %s.' % (n, about))
    pic.add(FRONTS[n](pic, colour))
    return pic


def hair_parts(pic, n):
    """Both parts of style n drawn into another picture (the list cells)."""
    colour = STYLES[n][0]
    return BACKS[n](pic, colour), FRONTS[n](pic, colour)


def pictures():
    return [hair_back(n) for n in range(1, 9)] + [hair_front(n) for n in range(1, 9)]
