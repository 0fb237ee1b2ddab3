"""The nine cells of every item list of the dress-up and cake scenes (100 x 100, as in
the make-up lists), and the round category buttons of their tool bars.

Cell n shows item n. Cell 0 shows item 1 faded: with a round arrow where it puts the
first item back (hair, dress, shoes, top, skirt, cake), with a no-entry sign where it
takes the item off (ornament, veil, necklace, earrings, bouquet, cream, decorations,
flowers)."""

import face as F
from face import shade
from svg import Picture, circle, ellipse, group, line, note, path, num

import accessories as A
import bride as B
import cake as C
import hair as H
import outfits as O
from shapes import leaf, rose


def fit(parts, box, target, opacity=None):
    """The parts, drawn in their own coordinates, scaled and centred from `box` into `target`."""
    x, y, w, h = box
    tx, ty, tw, th = target
    s = min(tw / w, th / h)
    dx = tx + (tw - w * s) / 2 - x * s
    dy = ty + (th - h * s) / 2 - y * s
    return group(parts, transform='matrix(%s 0 0 %s %s %s)' % (num(round(s, 5)), num(round(s, 5)), num(dx), num(dy)),
                 opacity=opacity)


def cell(name, about, tint=None):
    pic = Picture(name, 100, 100, about)
    fill = pic.linear(0, 4, 0, 96, [(0, '#ffffff'), (1, '#fff0f6')])
    pic.add(path('M 25 5 L 75 5 Q 95 5 95 25 L 95 75 Q 95 95 75 95 L 25 95 Q 5 95 5 75 L 5 25 Q 5 5 25 5 Z',
                 fill=fill, stroke='#f8bbd0', stroke_width=4))
    if tint:
        pic.add(path('M 24 11 L 76 11 Q 89 11 89 24 L 89 76 Q 89 89 76 89 L 24 89 Q 11 89 11 76 L 11 24 Q 11 11 24 11 Z',
                     fill=tint))
    return pic


# White things (veils, pearls, white dresses) stand out from a blush ground.
TINTED = {'yifu', 'xiezi', 'xianglian', 'erhuan', 'shangyi', 'xiayi', 'toushi'}
TINT = '#f7cfdd'
VEIL_TINT = '#d9c2d1'   # a deeper ground: the veils are pale and see-through


INNER = (12, 12, 76, 76)


def no_sign():
    return [circle(50, 50, 30, fill='none', stroke='#ef9ab5', stroke_width=7),
            line(29, 71, 71, 29, stroke='#ef9ab5', stroke_width=7)]


def back_sign():
    """A round arrow in a badge: back to the first item."""
    return [circle(70, 70, 20, fill='#ffffff', stroke='#ef9ab5', stroke_width=4),
            path('M 79 66 A 10 10 0 1 0 78 76', fill='none', stroke='#ec5f94', stroke_width=4),
            path('M 73 60 L 82 66 L 74 71 Z', fill='#ec5f94')]


def plain_cake():
    """A plain cake in a soft biscuit colour, for the cream, decorations and flowers cells:
    white icing and pearls show on it."""
    parts = [ellipse(C.BOARD[0], C.BOARD[1], C.BOARD[2], C.BOARD[3], fill='#eef0f4', stroke='#c9ced8', stroke_width=3)]
    for w, top, bottom in C.TIERS:
        parts += [path(C.tier_d(w, top, bottom), fill='#f1d9bd', stroke='#d7b48e', stroke_width=3),
                  ellipse(*C.rim(w, top), fill='#f6e3cc', stroke='#d7b48e', stroke_width=3)]
    return parts


# Where each decoration sits on the cake: a topper's cell zooms in on the top tier.
DECORATION_CROPS = {1: (150, 0, 200, 240), 2: (150, 40, 200, 200), 3: (150, 40, 200, 200), 4: C.BOX, 5: C.BOX,
                    6: (150, 0, 200, 240), 7: (140, 50, 220, 170), 8: C.BOX}


def veil_icon(pic, n):
    """A veil with the bride's outline in front of it, so that a white veil shows."""
    head = [path(F.HEAD_D, fill='#c58aa4'), path(B.NECK_D, fill='#c58aa4')]
    veil = A.VEILS[n][0](pic)
    return [group(veil, opacity=0.9)] + veil + head


# Where the hair ornaments and earrings sit, item by item: their cells zoom in on them.
ORNAMENT_CROPS = {1: (100, -10, 200, 130), 2: (30, 20, 340, 180), 3: (130, -20, 140, 120), 4: (30, 20, 340, 200),
                  5: (250, 40, 150, 150), 6: (10, 10, 180, 220), 7: (110, -40, 180, 180), 8: (100, 20, 200, 100)}
LOBE_X, LOBE_Y = B.EAR_LOBE
EARRING_CROPS = {1: (LOBE_X - 30, LOBE_Y - 30, 60, 60), 6: (LOBE_X - 32, LOBE_Y - 30, 64, 64),
                 8: (LOBE_X - 30, LOBE_Y - 24, 60, 64), 7: (LOBE_X - 40, LOBE_Y - 10, 80, 120)}


def hair_icon(pic, n):
    back, front = H.hair_parts(pic, n)
    return back + F.ears(pic) + F.head(pic) + F.eyes(pic) + F.brows(pic) + F.nose() + F.lips(pic) + front


# A list: (picture stem, what cell 0 does, crop box, drawing of item n into a picture)
LISTS = {
    'toufa': ('wc_3/wc_ui/wc_toufa_ui', 'back', (-130, -100, 660, 800), hair_icon),
    'yifu': ('wc_3/wc_ui/wc_yifu_ui', 'back', (-100, 540, 600, 1060), lambda pic, n: O.DRESSES[n][0](pic)),
    'xiezi': ('wc_3/wc_ui/wc_xiezi_ui', 'back', (70, 1500, 260, 180),
              lambda pic, n: B.half(pic, A.SHOES[n][0](pic), 'shoe')),
    'toushi': ('wc_3/wc_ui/wc_toushi_ui', 'clear', lambda n: ORNAMENT_CROPS[n], lambda pic, n: A.ORNAMENTS[n][0](pic)),
    'tousha': ('wc_3/wc_ui/wc_tousha_ui', 'clear', (-240, -110, 880, 1760), veil_icon),
    'xianglian': ('wc_3/wc_ui/wc_xianglian_ui', 'clear', (120, 480, 160, 200), lambda pic, n: A.NECKLACES[n][0](pic)),
    'erhuan': ('wc_3/wc_ui/wc_erhuan_ui', 'clear', lambda n: EARRING_CROPS.get(n, (LOBE_X - 36, LOBE_Y - 12, 72, 90)),
               lambda pic, n: A.EARRINGS[n][0](pic)),
    'shouna': ('wc_3/wc_ui/wc_shouna_ui', 'clear', (70, 730, 260, 400), lambda pic, n: A.BOUQUETS[n][0](pic)),
    'shangyi': ('3/ui/shangyi_ui', 'back', (20, 520, 360, 400), lambda pic, n: O.TOPS[n][0](pic)),
    'xiayi': ('3/ui/xiayi_ui', 'back', (-110, 760, 620, 860), lambda pic, n: O.SKIRTS[n][0](pic)),
    'dangao': ('wc_4/wc_ui/wc_dangao_ui', 'back', C.BOX, lambda pic, n: C.cake_parts(pic, n)),
    'naiyou': ('wc_4/wc_ui/wc_naiyou_ui', 'clear', C.BOX, lambda pic, n: plain_cake() + C.CREAMS[n][0](pic)),
    'zhuangshi': ('wc_4/wc_ui/wc_zhuangshi_ui', 'clear', lambda n: DECORATION_CROPS[n],
                  lambda pic, n: plain_cake() + C.DECORATIONS[n][0](pic)),
    'hua': ('wc_4/wc_ui/wc_hua_ui', 'clear', C.BOX, lambda pic, n: plain_cake() + C.FLOWERS[n][0](pic)),
}

NAMES = {'toufa': 'Hair', 'yifu': 'Dress', 'xiezi': 'Shoes', 'toushi': 'Hair ornament', 'tousha': 'Veil',
         'xianglian': 'Necklace', 'erhuan': 'Earrings', 'shouna': 'Bouquet', 'shangyi': 'Top', 'xiayi': 'Skirt',
         'dangao': 'Cake', 'naiyou': 'Cream', 'zhuangshi': 'Cake decoration', 'hua': 'Cake flowers'}


def tint_of(kind):
    return VEIL_TINT if kind == 'tousha' else TINT if kind in TINTED else None


def list_cell(kind, n):
    stem, zero, crops, draw = LISTS[kind]
    crop = crops(1 if n == 0 else n) if callable(crops) else crops
    if n == 0:
        what = 'back to the first one' if zero == 'back' else 'take it off'
        pic = cell(stem + '0', '%s cell 0: %s (the first one faded, %s).' % (
            NAMES[kind], what, 'a round arrow' if zero == 'back' else 'crossed out'), tint_of(kind))
        pic.add(fit(draw(pic, 1), crop, INNER, opacity=0.4))
        pic.add(back_sign() if zero == 'back' else no_sign())
        return pic
    pic = cell('%s%d' % (stem, n), '%s cell %d.' % (NAMES[kind], n), tint_of(kind))
    pic.add(fit(draw(pic, n), crop, INNER))
    return pic


# ---- the category buttons ----------------------------------------------------------------------

def button(name, about, icon, crop, ring='#f48fb1', fill_colour='#ffe3ee'):
    pic = Picture(name, 124, 124, about)
    fill = pic.radial(50, 44, 70, [(0, '#ffffff'), (1, fill_colour)])
    pic.add(circle(62, 64, 56, fill=shade(ring, 0.85)),
            circle(62, 60, 56, fill=fill, stroke=ring, stroke_width=5),
            circle(62, 60, 46, fill='none', stroke='#ffffff', stroke_width=3),
            fit(icon(pic), crop, (24, 22, 76, 76)))
    return pic


DRESS_BUTTONS = [
    ('toufa', 'hair', lambda pic: hair_icon(pic, 2), (-130, -100, 660, 800)),
    ('yifu', 'dresses', lambda pic: O.dress_5(pic), (-100, 540, 600, 1060)),
    ('shangyi', 'tops', lambda pic: O.top_2(pic), (20, 520, 360, 400)),
    ('xiayi', 'skirts', lambda pic: O.skirt_6(pic), (-110, 760, 620, 640)),
    ('tousha', 'veils', lambda pic: veil_icon(pic, 7), (-240, -110, 880, 1760)),
    ('xiezi', 'shoes', lambda pic: B.half(pic, A.shoe_5(pic), 'shoe'), (70, 1500, 260, 180)),
    ('toushi', 'hair ornaments', lambda pic: A.ornament_1(pic), (60, -20, 280, 140)),
    ('xianglian', 'necklaces', lambda pic: A.necklace_2(pic), (120, 500, 160, 180)),
    ('erhuan', 'earrings', lambda pic: A.earring_4(pic) + [group(A.earring_4(pic), transform='translate(60 -10)')],
     (-5, 280, 120, 110)),
    ('shouchi', 'bouquets', lambda pic: A.bouquet_1(pic), (70, 730, 260, 320)),
]

CAKE_BUTTONS = [
    ('dangao', 'cakes', lambda pic: C.cake_parts(pic, 2), C.BOX),
    ('naiyou', 'creams', lambda pic: plain_cake() + C.cream_1(pic), C.BOX),
    ('zhuangshi', 'decorations', lambda pic: C.deco_4(pic), (100, 100, 300, 300)),
    ('hua', 'flowers', lambda pic: [leaf(250, 250, 110, a) for a in (140, 20, 80)]
     + [rose(250, 240, 64, '#f48fb1')], (150, 130, 200, 220)),
]


def dress_buttons():
    return [button('wc_3/wc_ui/wc_btn_%s' % name, 'The %s button of the dress-up bar.' % what, icon, crop)
            for name, what, icon, crop in DRESS_BUTTONS]


def cake_buttons():
    return [button('wc_4/wc_ui/wc_btn_%s' % name, 'The %s button of the cake bar.' % what, icon, crop,
                   '#8fcfb3', '#e3f6ee') for name, what, icon, crop in CAKE_BUTTONS]


def pictures():
    pics = []
    for kind in LISTS:
        pics += [list_cell(kind, n) for n in range(9)]
    return pics + dress_buttons() + cake_buttons()
