"""The rooms behind the dress-up, cake and groom scenes, the strips their tool bars
stand on, the "up" button and the heart of the grooms' sparkle."""

import math
import random

from face import shade
from svg import Picture, circle, ellipse, group, line, note, path, poly, rect, num

from shapes import bow, daisy, flower, heart_d, leaf, rose, sparkle


def hearts(rng, count, box, colour='#ffffff', opacity=0.7, size=(8, 14)):
    x0, y0, x1, y1 = box
    return group([path(heart_d(rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(*size)), fill=colour,
                       fill_opacity=opacity) for _ in range(count)])


def boutique():
    pic = Picture('wc_3/wc_bj/wc_bj', 768, 1024,
                  'The dress-up room: a bridal boutique with rose wallpaper, a tall gold-framed arch mirror behind the bride, '
                  'curtains, a round stage under her feet, dresses on a rail and bunting.')
    wall = pic.linear(0, 0, 0, 1024, [(0, '#fde7ef'), (1, '#fff6f9')])
    pic.add(rect(0, 0, 768, 1024, fill=wall))
    rng = random.Random(3)
    dots = [group([circle(x, y, 5, fill='#f9cfdc'), circle(x + 6, y - 4, 3, fill='#fbe0e8')])
            for x in range(24, 768, 64) for y in range(40, 720, 72)]
    pic.add(note('rosebud wallpaper'), group(dots, transform='translate(0 0)'))
    pic.add(note('wainscoting'), rect(0, 720, 768, 304, fill='#fbe9f0'),
            group([rect(24 + i * 152, 748, 120, 180, rx=10, fill='none', stroke='#f3c7d7', stroke_width=4) for i in range(5)]),
            rect(0, 712, 768, 16, fill='#ffffff', stroke='#f0bfd1', stroke_width=2))
    frame = pic.linear(0, 120, 0, 900, [(0, '#fff1c4'), (1, '#e2b657')])
    glass = pic.linear(0, 150, 0, 880, [(0, '#efe3fa'), (1, '#d6c0ee')])
    arch = 'M 110 900 L 110 330 C 110 160 230 70 300 70 C 370 70 490 160 490 330 L 490 900 Z'
    inner = 'M 134 900 L 134 334 C 134 184 244 96 300 96 C 356 96 466 184 466 334 L 466 900 Z'
    pic.add(note('the arch mirror'), path(arch, fill=frame, stroke='#b8862b', stroke_width=4),
            path(inner, fill=glass, stroke='#ffffff', stroke_width=4),
            path('M 180 420 L 270 260 M 200 500 L 320 290', stroke='#ffffff', stroke_width=14, stroke_opacity=0.75),
            group([rose(300 + 190 * math.cos(math.radians(a)), 330 - 240 * math.sin(math.radians(a)) * 1.0, 14,
                        '#f6a5c0') for a in range(20, 170, 25)]))
    for side in (0, 1):
        d = ('M 0 0 L 96 0 C 80 200 50 330 84 620 C 54 650 18 650 0 640 Z' if side == 0 else
             'M 768 0 L 672 0 C 688 200 718 330 684 620 C 714 650 750 650 768 640 Z')
        fill = pic.linear(0 if side == 0 else 768, 0, 96 if side == 0 else 672, 0, [(0, '#e9a5c9'), (1, '#f9d3e3')])
        pic.add(note('curtain'), path(d, fill=fill, stroke='#d0769f', stroke_width=3))
    pic.add(note('bunting'), path('M 0 40 Q 384 150 768 40', fill='none', stroke='#e48aae', stroke_width=3))
    flags = []
    for i in range(13):
        t = (i + 0.5) / 13
        x = 768 * t
        y = 40 + 110 * 4 * t * (1 - t) * 0.95
        colour = ('#f8bbd0', '#ffffff', '#d1c4e9', '#b2ebf2')[i % 4]
        flags.append(poly([(x - 20, y - 4), (x + 20, y - 4), (x, y + 34)], fill=colour, stroke='#e48aae', stroke_width=2))
    pic.add(group(flags))
    rail = [line(560, 300, 740, 300, stroke='#c9a25a', stroke_width=8), line(650, 300, 650, 270, stroke='#c9a25a', stroke_width=6)]
    for i, colour in enumerate(('#ffffff', '#f8c8d8', '#d9ecff')):
        x = 590 + i * 58
        rail += [path('M %d 300 L %d 318 L %d 318 Z' % (x, x - 12, x + 12), fill='none', stroke='#b0a090', stroke_width=2),
                 path('M %d 318 L %d 318 L %d 380 L %d 560 L %d 560 L %d 380 Z' % (x - 16, x + 16, x + 12, x + 40, x - 40, x - 12),
                      fill=colour, stroke=shade(colour, 0.8), stroke_width=2.5)]
    pic.add(note('dresses on a rail at the right'), group(rail))
    stage = pic.linear(0, 930, 0, 1024, [(0, '#ffffff'), (1, '#f3d3e0')])
    pic.add(note('the round stage'), ellipse(300, 1000, 250, 60, fill='#e9b7cb'),
            ellipse(300, 984, 250, 60, fill=stage, stroke='#e48aae', stroke_width=4),
            ellipse(300, 984, 200, 42, fill='none', stroke='#ffffff', stroke_width=4))
    pic.add(hearts(rng, 12, (20, 120, 748, 700), '#ffffff', 0.8))
    return pic


def bakery():
    pic = Picture('wc_4/wc_bj/wc_bj', 768, 1024,
                  'The cake room: a pastry kitchen with mint-striped walls, a window with a striped awning, shelves of '
                  'cupcakes and jars, and a pink counter.')
    stripes = [rect(x, 0, 32, 1024, fill='#d9f3e8') for x in range(0, 768, 64)]
    pic.add(rect(0, 0, 768, 1024, fill='#f0fbf6'), group(stripes))
    sky = pic.linear(0, 140, 0, 520, [(0, '#bfe6ff'), (1, '#eaf7ff')])
    pic.add(note('the window'), rect(120, 150, 360, 330, rx=20, fill=sky, stroke='#ffffff', stroke_width=14),
            line(300, 150, 300, 480, stroke='#ffffff', stroke_width=10), line(120, 315, 480, 315, stroke='#ffffff', stroke_width=10),
            ellipse(210, 230, 50, 20, fill='#ffffff'), ellipse(390, 380, 60, 22, fill='#ffffff'))
    awning = []
    for i in range(8):
        x = 100 + i * 50
        colour = '#f48fb1' if i % 2 == 0 else '#ffffff'
        awning += [rect(x, 110, 50, 60, fill=colour, stroke='#e48aae', stroke_width=2),
                   path('M %d 170 A 25 22 0 0 0 %d 170 Z' % (x, x + 50), fill=colour, stroke='#e48aae', stroke_width=2)]
    pic.add(note('the awning'), group(awning))
    shelf = [rect(540, 300, 200, 14, rx=4, fill='#f3c7a0', stroke='#c89666', stroke_width=2),
             rect(540, 470, 200, 14, rx=4, fill='#f3c7a0', stroke='#c89666', stroke_width=2)]
    for i, (x, colour) in enumerate(((570, '#f8bbd0'), (630, '#fff59d'), (690, '#b3e5fc'))):
        shelf += [path('M %d 300 L %d 262 L %d 262 L %d 300 Z' % (x - 22, x - 26, x + 26, x + 22), fill='#f5d0a9',
                       stroke='#c89666', stroke_width=2),
                  path('M %d 262 C %d 230 %d 222 %d 240 C %d 222 %d 230 %d 262 Z' % (x - 28, x - 26, x - 6, x, x + 6, x + 26, x + 28),
                       fill=colour, stroke=shade(colour, 0.8), stroke_width=2),
                  circle(x, 232, 6, fill='#e53950')]
    for i, colour in enumerate(('#ffcc80', '#ce93d8', '#a5d6a7')):
        x = 570 + i * 60
        shelf += [rect(x - 22, 400, 44, 70, rx=10, fill='#ffffff', fill_opacity=0.7, stroke='#b0bec5', stroke_width=2),
                  rect(x - 20, 420, 40, 48, rx=8, fill=colour), rect(x - 24, 392, 48, 14, rx=4, fill='#f48fb1')]
    pic.add(note('shelves with cupcakes and jars'), group(shelf))
    pic.add(note('a garland of hearts'), path('M 0 70 Q 384 130 768 70', fill='none', stroke='#f48fb1', stroke_width=3),
            group([path(heart_d(30 + i * 60, 70 + 60 * 4 * ((30 + i * 60) / 768) * (1 - (30 + i * 60) / 768) * 0.95 + 12, 12),
                        fill=('#f06292', '#ffffff', '#ba68c8')[i % 3]) for i in range(13)]))
    pic.add(note('the counter'), rect(0, 760, 768, 264, fill='#f8c8d8'),
            rect(-10, 740, 788, 36, rx=10, fill='#ffffff', stroke='#e48aae', stroke_width=3),
            group([rect(30 + i * 150, 800, 120, 180, rx=12, fill='none', stroke='#f3a6c3', stroke_width=4) for i in range(5)]))
    return pic


def garden():
    pic = Picture('wc_5/wc_bj/wc_bj', 768, 1024,
                  'The groom room: a garden wedding under a blue sky, a flower arch in the middle, hedges, a white aisle '
                  'and balloons.')
    sky = pic.linear(0, 0, 0, 700, [(0, '#a7dcff'), (1, '#eaf8ff')])
    pic.add(rect(0, 0, 768, 1024, fill=sky))
    for x, y, s in ((120, 120, 1), (560, 80, 1.3), (680, 260, 0.8)):
        pic.add(group([ellipse(x, y, 60 * s, 26 * s, fill='#ffffff'), circle(x - 20 * s, y - 16 * s, 26 * s, fill='#ffffff'),
                       circle(x + 18 * s, y - 20 * s, 30 * s, fill='#ffffff')]))
    grass = pic.linear(0, 600, 0, 1024, [(0, '#bde8a8'), (1, '#8fd08c')])
    pic.add(note('hedges'), group([circle(x, 640, 70, fill='#7cc47f', stroke='#5aa35e', stroke_width=3) for x in range(-20, 800, 110)]),
            note('the lawn'), rect(0, 640, 768, 384, fill=grass),
            note('the aisle'), path('M 330 640 L 438 640 L 560 1024 L 208 1024 Z', fill='#ffffff', stroke='#e7dfe3', stroke_width=3))
    petals = random.Random(5)
    pic.add(group([ellipse(petals.uniform(240, 520), petals.uniform(660, 1010), 6, 3.5, fill='#f8bbd0',
                           transform='rotate(%d)' % 0) for _ in range(40)]))
    arch = []
    for side in (-1, 1):
        arch.append(rect(384 + side * 150 - 10, 260, 20, 400, fill='#ffffff', stroke='#d7cfd3', stroke_width=3))
    arch.append(path('M 234 270 C 234 100 534 100 534 270', fill='none', stroke='#ffffff', stroke_width=22))
    arch.append(path('M 234 270 C 234 100 534 100 534 270', fill='none', stroke='#d7cfd3', stroke_width=3))
    rng = random.Random(9)
    blooms = []
    for i in range(26):
        t = i / 25
        a = math.pi * (1 - t)
        x = 384 + 150 * math.cos(a)
        y = 270 - 130 * math.sin(a) * 1.0
        blooms.append(leaf(x, y, 30, rng.uniform(0, 360)))
        blooms.append(rose(x + rng.uniform(-8, 8), y + rng.uniform(-8, 8), rng.uniform(14, 20),
                           ('#f48fb1', '#ffffff', '#f8bbd0')[i % 3]))
    for side in (-1, 1):
        for k in range(6):
            blooms.append(rose(384 + side * 150 + rng.uniform(-12, 12), 300 + k * 60, 14, ('#ffffff', '#f48fb1')[k % 2]))
    pic.add(note('the flower arch'), group(arch), group(blooms))
    for x, y, colour in ((60, 330, '#f8bbd0'), (100, 300, '#ffffff'), (700, 340, '#d1c4e9'), (660, 310, '#f8bbd0')):
        pic.add(group([path('M %d %d Q %d %d %d %d' % (x, y + 40, x + 10, y + 120, x - 5, y + 220), fill='none',
                            stroke='#b0a0a8', stroke_width=2),
                       ellipse(x, y, 28, 34, fill=colour, stroke=shade(colour, 0.8), stroke_width=2.5),
                       ellipse(x - 9, y - 12, 6, 9, fill='#ffffff', fill_opacity=0.7)]))
    pic.add(note('flowers in the grass'), group([daisy(rng.uniform(10, 758), rng.uniform(700, 1010), 10) for _ in range(24)]))
    return pic


def strip(name, about, lace, line_colour):
    pic = Picture(name, 768, 44, about)
    fill = pic.linear(0, 0, 0, 44, [(0, '#ffffff'), (1, lace)])
    pic.add(group([circle(12 + i * 24, 12, 10, fill='#ffffff', stroke=line_colour, stroke_width=2.5) for i in range(32)]),
            rect(-4, 12, 776, 36, fill=fill, stroke=line_colour, stroke_width=3))
    return pic


def up_button():
    pic = Picture('wc_3/wc_ui/wc_up', 100, 100, 'The "up" button: a round pink button with a white arrow pointing up.')
    fill = pic.radial(40, 36, 60, [(0, '#ffb3cf'), (1, '#ec5f94')])
    pic.add(circle(50, 54, 44, fill='#c2185b'), circle(50, 50, 44, fill=fill, stroke='#ffffff', stroke_width=5),
            path('M 50 24 L 74 52 L 60 52 L 60 74 L 40 74 L 40 52 L 26 52 Z', fill='#ffffff'))
    return pic


def heart_particle():
    pic = Picture('particle/particle_heart', 48, 48, 'One heart of the grooms\' sparkle: a soft pink heart with a white shine.')
    fill = pic.radial(20, 18, 30, [(0, '#ffd1e1'), (1, '#f0628f')])
    pic.add(path(heart_d(24, 26, 19), fill=fill, stroke='#ffffff', stroke_width=2.5),
            ellipse(16, 18, 5, 3.5, fill='#ffffff', fill_opacity=0.85, transform='rotate(-30 16 18)'))
    return pic


def pictures():
    return [boutique(), bakery(), garden(),
            strip('wc_3/wc_ui/wc_bg', 'The strip the dress-up buttons stand on: white lace over pink.', '#fbd3e2', '#f3a6c8'),
            strip('wc_4/wc_ui/wc_bg', 'The strip the cake buttons stand on: white lace over mint.', '#cdeee0', '#8fcfb3'),
            up_button(), heart_particle()]
