"""The bride's face: one geometry for the skin-care and the make-up scene.

Face coordinates: 400 x 500, x to the right, y DOWN (as in SVG), origin at the top
left of the face picture. Every layer that lies on the face (creams, masks, make-up,
pupils, patches, pimples) is drawn in these coordinates and cut out of them by the
viewBox of its picture, so a layer placed at the centre of its box lines up with the
face pixel for pixel. Symmetric parts are drawn for the left half (the viewer's left)
and mirrored (x -> 400 - x).
"""

from svg import (MIRROR, circle, ellipse, ellipse_d, group, line, note, path, polyline, num)

W, H = 400, 500

SKIN = '#ffe0cc'
SKIN_SHADE = '#f5c9b0'
SKIN_LINE = '#dba58a'
HAIR = '#8d5a3b'
HAIR_DARK = '#6d4330'
HAIR_LIGHT = '#a9714d'
LID = '#4e342e'

EYE = (135, 262)          # centre of the left eye
BROW_Y = 208

# Boxes of the layers in face coordinates: (x, y, w, h), y down.
FULL = (0, 0, 400, 500)
BROWS = (70, 180, 260, 52)
EYES = (60, 196, 280, 112)
CHEEKS = (44, 290, 312, 96)
LIPS = (150, 370, 100, 56)
CLOSED_EYES = (84, 228, 232, 70)
DARK_CIRCLE_L = (92, 276, 86, 38)
PATCH_L = (84, 270, 104, 52)


def mirror_x(box):
    x, y, w, h = box
    return (W - x - w, y, w, h)


def centre_up(box):
    """The centre of a box in the layout's coordinates (y up, origin bottom left)."""
    x, y, w, h = box
    return (x + w / 2, H - (y + h / 2))


HEAD_D = ('M 200 40 C 300 40 370 112 370 240 C 370 336 326 414 258 452 '
          'C 232 467 168 467 142 452 C 74 414 30 336 30 240 C 30 112 100 40 200 40 Z')


def eye_d(cx, cy):
    """The almond of the left eye (outer corner on the left)."""
    return ('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % tuple(num(v) for v in (
        cx - 42, cy + 4, cx - 30, cy - 25, cx + 27, cy - 26, cx + 40, cy + 1,
        cx + 26, cy + 23, cx - 28, cy + 25, cx - 42, cy + 4)))


def lid_d(cx, cy):
    return 'M %s %s C %s %s %s %s %s %s' % tuple(num(v) for v in (
        cx - 44, cy + 5, cx - 31, cy - 27, cx + 28, cy - 28, cx + 41, cy + 1))


def lid_point(t, cx=EYE[0], cy=EYE[1]):
    """A point on the upper lid curve (t = 0 outer corner .. 1 inner corner) and its normal."""
    p0, p1, p2, p3 = (cx - 44, cy + 5), (cx - 31, cy - 27), (cx + 28, cy - 28), (cx + 41, cy + 1)
    u = 1 - t
    x = u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0]
    y = u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]
    dx = 3 * u * u * (p1[0] - p0[0]) + 6 * u * t * (p2[0] - p1[0]) + 3 * t * t * (p3[0] - p2[0])
    dy = 3 * u * u * (p1[1] - p0[1]) + 6 * u * t * (p2[1] - p1[1]) + 3 * t * t * (p3[1] - p2[1])
    length = (dx * dx + dy * dy) ** 0.5
    return (x, y), (dy / length, -dx / length)  # normal pointing up, out of the eye


BROW_D = 'M 178 211 C 152 193 116 191 90 214 C 116 203 150 205 175 224 Z'
BROW_SOFT_D = 'M 180 214 C 154 196 114 194 88 216 C 114 208 152 209 177 227 Z'

UPPER_LIP_D = 'M 163 397 C 173 387 187 380 200 389 C 213 380 227 387 237 397 C 224 400 176 400 163 397 Z'
LOWER_LIP_D = 'M 163 397 C 176 400 224 400 237 397 C 226 420 174 420 163 397 Z'
MOUTH_D = 'M 165 397 Q 200 405 235 397'
LIPS_D = ('M 163 397 C 173 387 187 380 200 389 C 213 380 227 387 237 397 '
          'C 226 420 174 420 163 397 Z')

NOSE_D = 'M 196 316 Q 189 335 199 340 Q 206 342 211 336'


def half(pic, parts, stem):
    """Draws `parts` (the left half) and their mirror image."""
    did = pic.define(stem, parts)
    return [pic.use(did), pic.use(did, transform=MIRROR)]


def ears(pic):
    ear = [ellipse(36, 276, 18, 31, fill=SKIN, stroke=SKIN_LINE, stroke_width=3),
           path('M 40 258 C 28 266 28 288 40 296', fill='none', stroke=SKIN_LINE, stroke_width=2.5)]
    return [note('ears')] + half(pic, ear, 'ear')


def head(pic):
    fill = pic.radial(200, 230, 230, [(0, '#fff0e6'), (0.7, SKIN), (1, SKIN_SHADE)])
    return [note('the face'), path(HEAD_D, fill=fill, stroke=SKIN_LINE, stroke_width=3)]


def eye(pic, iris='#6d4c41', lashes=True):
    """The left eye: white, iris (or none), lids and a few short lashes."""
    cx, cy = EYE
    clip = pic.clip(path(eye_d(cx, cy)))
    parts = [path(eye_d(cx, cy), fill='#ffffff', stroke=SKIN_LINE, stroke_width=1.5)]
    if iris:
        parts.append(group(iris_parts(pic, iris), clip_path=clip))
    parts.append(path('M %s %s C %s %s %s %s %s %s' % tuple(num(v) for v in (
        cx - 35, cy + 14, cx - 20, cy + 27, cx + 20, cy + 27, cx + 34, cy + 10)),
        fill='none', stroke='#d7a48f', stroke_width=2))
    parts.append(path(lid_d(cx, cy), fill='none', stroke=LID, stroke_width=3.5))
    if lashes:
        for t, length in ((0.08, 8), (0.17, 7), (0.27, 6)):
            (x, y), (nx, ny) = lid_point(t)
            parts.append(line(x, y, x + nx * length, y + ny * length, stroke=LID, stroke_width=2.5))
    return parts


def iris_parts(pic, colour, dark=None, ring=None):
    cx, cy = EYE[0] - 1, EYE[1] + 1
    fill = pic.radial(cx, cy, 22, [(0, ring or '#ffffff', 0.55), (0.45, colour), (1, dark or colour)])
    return [circle(cx, cy, 22, fill=fill, stroke=dark or '#3e2723', stroke_width=2),
            circle(cx, cy, 10, fill='#2b1d1a'),
            circle(cx + 8, cy - 8, 5.5, fill='#ffffff'),
            circle(cx - 7, cy + 8, 2.5, fill='#ffffff', fill_opacity=0.8)]


def eyes(pic, iris='#6d4c41', lashes=True):
    return [note('the eyes')] + half(pic, eye(pic, iris, lashes), 'eye')


def brows(pic, colour=HAIR):
    return [note('the eyebrows')] + half(pic, [path(BROW_D, fill=colour, stroke=colour, stroke_width=1.5)], 'brow')


def nose():
    return [note('the nose'), path(NOSE_D, fill='none', stroke='#d9a08a', stroke_width=3)]


def lips(pic, colour='#ef9aa6', dark=None, gloss=0.55):
    dark = dark or shade(colour, 0.78)
    lower = pic.linear(0, 398, 0, 418, [(0, colour), (1, shade(colour, 0.9))])
    return [note('the lips'),
            path(UPPER_LIP_D, fill=colour, stroke=dark, stroke_width=1.5),
            path(LOWER_LIP_D, fill=lower, stroke=dark, stroke_width=1.5),
            path(MOUTH_D, fill='none', stroke=dark, stroke_width=2.5),
            ellipse(209, 407, 9, 3.5, fill='#ffffff', fill_opacity=gloss)]


def natural_cheeks():
    return [note('a touch of natural pink on the cheeks'),
            ellipse(100, 336, 30, 16, fill='#ff8fab', fill_opacity=0.3),
            ellipse(300, 336, 30, 16, fill='#ff8fab', fill_opacity=0.3)]


def shade(colour, k):
    """The colour darkened (k < 1) or lightened towards white (k > 1)."""
    r, g, b = int(colour[1:3], 16), int(colour[3:5], 16), int(colour[5:7], 16)
    if k <= 1:
        r, g, b = r * k, g * k, b * k
    else:
        t = k - 1
        r, g, b = r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def skin_without_eyes_d():
    """The face with the eyes cut out (fill-rule evenodd)."""
    return ' '.join([HEAD_D, ellipse_d(EYE[0], EYE[1], 47, 30), ellipse_d(W - EYE[0], EYE[1], 47, 30)])


def skin_for_mask_d():
    """The face with eyes, brows' edge and mouth left free, for the clay mask."""
    return ' '.join([HEAD_D, ellipse_d(EYE[0], EYE[1] - 2, 52, 34), ellipse_d(W - EYE[0], EYE[1] - 2, 52, 34),
                     ellipse_d(200, 400, 48, 28)])


def face_picture(pic, makeup_base):
    """The face itself. For the make-up scene the brows and cheeks are left to their
    layers (the layers start with the natural look), so the base carries none."""
    pic.add(ears(pic), head(pic))
    if not makeup_base:
        pic.add(natural_cheeks())
    pic.add(eyes(pic))
    if not makeup_base:
        pic.add(brows(pic))
    pic.add(nose(), lips(pic))
