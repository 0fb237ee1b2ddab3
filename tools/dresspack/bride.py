"""The bride of the dress-up scene: one body, and the boxes every outfit layer is cut from.

Bride coordinates extend the face coordinates of tools/facepack/face.py: the face is the
box (0, 0, 400, 500), x to the right, y DOWN, and the body hangs below it (chin at about
y 463, waist at 800, feet at 1665). Every layer of the bride (hair, dresses, tops,
skirts, shoes, veils, ornaments, necklaces, earrings, bouquets) is drawn in these
coordinates at one pixel a unit and cut out by the viewBox of its picture; the layout
puts each layer's node at the centre of the same box, scaled by K, so every layer lies
on the body pixel for pixel. The figure is symmetric about x = 200.
"""

import face as F
from face import shade
from svg import Picture, circle, ellipse, group, line, note, path, num

K = 0.55            # layout points per bride unit: the bride's layers are drawn 1/K too fine
AXIS = 200          # the bride's centre line
ANCHOR = (200, 330)  # the girl node's anchor point: her centre line, at the eyes

SKIN = F.SKIN
SKIN_LINE = F.SKIN_LINE
SKIN_SHADE = F.SKIN_SHADE

# Boxes (x, y, w, h) in bride coordinates, y down.
GIRL = (-250, -100, 900, 1770)      # the whole figure, the girl node's content
FACE = F.FULL                       # the face (the make-up snapshot is pasted here)
BODY = (0, 400, 400, 1270)          # neck, arms, legs
SLIP = (100, 660, 200, 420)         # the plain white slip she wears under everything
ARMS = (20, 770, 360, 150)          # forearms and hands, in front of the clothes
HAIR_BACK = (-150, -100, 700, 1200)
HAIR_FRONT = (-80, -100, 560, 1060)
ORNAMENT = (-30, -100, 460, 330)    # tiaras, crowns, flowers in the hair
VEIL = (-230, -90, 860, 1720)
DRESS = (-250, 540, 900, 1080)
TOP = (20, 540, 360, 420)
SKIRT = (-250, 770, 900, 850)
SHOES = (70, 1520, 260, 150)
NECKLACE = (120, 520, 160, 180)
EARRINGS = (-20, 280, 440, 180)
BOUQUET = (40, 690, 320, 510)

EAR_LOBE = (37, 304)    # the left ear's lobe (the right one is mirrored)
HANDS = (200, 884)      # where the hands meet in front of the waist
WAIST_Y = 800
ANKLE_L = 173           # x of the left ankle (the right one: 400 - 173)
ANKLE_Y = 1575


def mirror(x):
    return 2 * AXIS - x


def box_picture(name, box, about):
    """A picture cut from bride coordinates by `box`, one pixel a unit."""
    x, y, w, h = box
    return Picture(name, w, h, about, view=box)


# ---- outlines ---------------------------------------------------------------------

def smooth_d(points, closed=True):
    """A smooth curve through the points (Catmull-Rom as cubic Beziers)."""
    n = len(points)
    out = ['M %s %s' % (num(points[0][0]), num(points[0][1]))]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        out.append('C %s %s %s %s %s %s' % tuple(num(v) for v in (c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])))
    if closed:
        out.append('Z')
    return ' '.join(out)


def both_sides(right):
    """A closed outline symmetric about the centre line, from its right half given top
    to bottom (the first and last points may lie on the line)."""
    left = [(mirror(x), y) for x, y in reversed(right)]
    if right[-1][0] == AXIS:
        left = left[1:]
    if right[0][0] == AXIS:
        left = left[:-1]
    return right + left


def sym_d(right, closed=True):
    return smooth_d(both_sides(right), closed)


# The torso's half width (from the centre line) at heights down the body: the slip
# follows it, and every bodice and skirt is drawn a little wider.
TORSO = [(640, 100), (700, 96), (760, 80), (800, 72), (860, 78), (920, 88), (1000, 94), (1060, 96)]


def torso_half(y):
    pts = TORSO
    if y <= pts[0][0]:
        return pts[0][1]
    for (y0, w0), (y1, w1) in zip(pts, pts[1:]):
        if y <= y1:
            t = (y - y0) / (y1 - y0)
            return w0 + (w1 - w0) * t
    return pts[-1][1]


def torso_side(y_from, y_to, margin, step=20):
    """Points down the right side of the torso between two heights, `margin` outside it."""
    pts = []
    y = y_from
    while y < y_to:
        pts.append((AXIS + torso_half(y) + margin, y))
        y += step
    pts.append((AXIS + torso_half(y_to) + margin, y_to))
    return pts


# ---- the body ---------------------------------------------------------------------

NECK_D = ('M 168 430 L 232 430 L 234 528 C 252 546 296 554 324 564 C 344 572 350 594 344 612 '
          'L 304 690 L 96 690 L 56 612 C 50 594 56 572 76 564 C 104 554 148 546 166 528 Z')


def upper_arm_d():
    return ('M 84 566 C 54 570 44 604 42 646 L 40 800 C 40 828 90 830 92 806 L 104 650 '
            'C 110 610 108 576 84 566 Z')


def leg_d():
    return smooth_d([(128, 1010), (198, 1010), (196, 1200), (192, 1320), (189, 1460), (189, 1590),
                     (159, 1590), (156, 1460), (146, 1320), (134, 1200)])


def body():
    pic = box_picture('wc_3/wc_lian/wc_shenti', BODY,
                      'The bride\'s body below the face: neck and shoulders, upper arms, torso and legs, bare feet.')
    skin = pic.linear(0, 420, 0, 1660, [(0, SKIN), (1, SKIN_SHADE)])
    torso = sym_d([(AXIS, 620)] + torso_side(640, 1060, 2) + [(AXIS, 1064)])
    foot = [ellipse(166, 1618, 34, 20, fill=SKIN, stroke=SKIN_LINE, stroke_width=3, transform='rotate(-18 166 1618)')]
    arm = [path(upper_arm_d(), fill=skin, stroke=SKIN_LINE, stroke_width=3)]
    leg = [path(leg_d(), fill=skin, stroke=SKIN_LINE, stroke_width=3),
           path('M 152 1300 Q 170 1312 188 1300', fill='none', stroke=SKIN_SHADE, stroke_width=3)]
    pic.add(note('the legs and feet'), half(pic, leg + foot, 'leg'),
            note('the torso (under the slip)'), path(torso, fill=skin, stroke=SKIN_LINE, stroke_width=3),
            note('the upper arms'), half(pic, arm, 'arm'),
            note('neck and shoulders'), path(NECK_D, fill=skin, stroke=SKIN_LINE, stroke_width=3),
            path('M 174 470 Q 200 494 226 470', fill='none', stroke=SKIN_SHADE, stroke_width=6),
            path('M 140 610 Q 160 620 180 612 M 260 610 Q 240 620 220 612', fill='none', stroke=SKIN_SHADE,
                 stroke_width=3))
    return pic


def half(pic, parts, stem):
    """The parts (the left half) and their mirror image about the centre line."""
    did = pic.define(stem, parts)
    return [pic.use(did), pic.use(did, transform='matrix(-1 0 0 1 %d 0)' % (2 * AXIS))]


SLIP_TOP = 680
SLIP_BOTTOM = 1040


def slip_d():
    right = [(AXIS, SLIP_TOP - 4)] + torso_side(SLIP_TOP, SLIP_BOTTOM, 2) + [(AXIS, SLIP_BOTTOM + 6)]
    return sym_d(right)


def slip():
    pic = box_picture('wc_3/wc_lian/wc_neiyi', SLIP,
                      'A plain white strapless slip from the chest to the thighs, worn under the dresses.')
    fill = pic.linear(0, 670, 0, 1050, [(0, '#ffffff'), (1, '#f4ecef')])
    pic.add(path(slip_d(), fill=fill, stroke='#dcc8cf', stroke_width=3),
            path('M 114 %d Q 200 %d 286 %d' % (SLIP_TOP + 12, SLIP_TOP + 6, SLIP_TOP + 12), fill='none',
                 stroke='#f3d9e2', stroke_width=4))
    return pic


def forearm_d():
    return ('M 44 800 C 42 780 80 776 86 796 L 186 862 L 172 904 L 60 830 C 50 824 44 814 44 800 Z')


def arms():
    pic = box_picture('wc_3/wc_lian/wc_shou', ARMS,
                      'Forearms and hands, meeting in front of the waist as if holding a bouquet.')
    hand = [path(forearm_d(), fill=SKIN, stroke=SKIN_LINE, stroke_width=3),
            ellipse(184, 884, 24, 21, fill=SKIN, stroke=SKIN_LINE, stroke_width=3),
            path('M 176 872 Q 188 868 196 876', fill='none', stroke=SKIN_LINE, stroke_width=2.5),
            path('M 172 890 Q 186 886 196 894', fill='none', stroke=SKIN_LINE, stroke_width=2)]
    pic.add(half(pic, hand, 'hand'))
    return pic


def face_picture():
    pic = box_picture('wc_3/wc_lian/wc_lian', FACE,
                      'The bride\'s face before the make-up, 400 x 500 like the make-up face: brown eyes, natural brows, pink lips.')
    F.face_picture(pic, makeup_base=False)
    return pic


def pictures():
    return [body(), slip(), arms(), face_picture()]
