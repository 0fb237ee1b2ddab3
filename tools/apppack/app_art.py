"""The pictures of the promotion panels: the more-games page (backdrop, top bar, section
ribbons, the grid's card in four cuts), the icon slot (a frame open in the middle, over
a placeholder that the icon covers once it has come), the close cross, the exit
panel's card, play and exit buttons, the you-may-also-like card and its more button,
and the animated more-games button with its seven little game pictures."""

from svg import Picture, circle, ellipse, group, line, note, path, poly, rect

FONT = 'DejaVu Sans'
SLOT = 120   # an icon slot's picture; the layouts scale it to their sizes


def text(x, y, words, size, fill, bold=True, anchor='middle', outline=None):
    """Words on a baseline at (x, y); with an outline drawn under the letters."""
    weight = 'bold' if bold else None
    parts = []
    if outline:
        parts.append('<text x="%s" y="%s" font-family="%s" font-size="%s"%s text-anchor="%s" fill="none" '
                     'stroke="%s" stroke-width="%s">%s</text>' % (
                         x, y, FONT, size, ' font-weight="bold"' if weight else '', anchor, outline[0], outline[1],
                         words))
    parts.append('<text x="%s" y="%s" font-family="%s" font-size="%s"%s text-anchor="%s" fill="%s">%s</text>' % (
        x, y, FONT, size, ' font-weight="bold"' if weight else '', anchor, fill, words))
    return parts


def rounded(x, y, w, h, r, top=True, bottom=True):
    """A rectangle with rounded corners at the top, the bottom or both (y down)."""
    rt = r if top else 0
    rb = r if bottom else 0
    return ('M %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z' % (
        x + rt, y, x + w - rt, y, x + w, y, x + w, y + rt, x + w, y + h - rb, x + w, y + h, x + w - rb, y + h,
        x + rb, y + h, x, y + h, x, y + h - rb, x, y + rt, x, y, x + rt, y))


def button(name, about, w, h, words, top, bottom, edge, size):
    pic = Picture(name, w, h, about)
    fill = pic.linear(0, 4, 0, h - 8, [(0, top), (1, bottom)])
    pic.add(note('soft shadow'), path(rounded(4, 8, w - 8, h - 10, (h - 10) / 2), fill='#000000', fill_opacity=0.19))
    pic.add(path(rounded(4, 4, w - 8, h - 12, (h - 12) / 2), fill=fill, stroke=edge, stroke_width=4))
    pic.add(note('shine'), path(rounded(18, 9, w - 36, (h - 12) / 3, (h - 12) / 6), fill='#ffffff', fill_opacity=0.3))
    pic.add(text(w / 2, h / 2 + size * 0.32, words, size, '#ffffff', outline=(edge, 5)))
    return pic


def close_cross():
    pic = Picture('apps/apps_close', 72, 72, 'the red close cross of the promotion panels')
    fill = pic.linear(0, 4, 0, 66, [(0, '#ff8a80'), (1, '#e53935')])
    pic.add(circle(36, 38, 32, fill='#000000', fill_opacity=0.19))
    pic.add(circle(36, 35, 31, fill=fill, stroke='#b71c1c', stroke_width=4))
    pic.add(line(24, 23, 48, 47, stroke='#ffffff', stroke_width=8), line(48, 23, 24, 47, stroke='#ffffff', stroke_width=8))
    return pic


def backdrop():
    pic = Picture('apps/apps_bj', 680, 1024, 'the more-games page backdrop: sky blue into candy pink, with confetti')
    sky = pic.linear(0, 0, 0, 1024, [(0, '#b3e5fc'), (0.55, '#e1f5fe'), (1, '#fce4ec')])
    pic.add(rect(0, 0, 680, 1024, fill=sky))
    dots = [(60, 160, '#ffcc80'), (610, 220, '#f48fb1'), (120, 420, '#ce93d8'), (560, 520, '#80deea'),
            (80, 700, '#a5d6a7'), (620, 820, '#ffab91'), (300, 980, '#fff59d'), (420, 120, '#f8bbd0')]
    pic.add(note('confetti'))
    for x, y, colour in dots:
        pic.add(circle(x, y, 12, fill=colour, fill_opacity=0.7))
    pic.add(note('stars'))
    for x, y in [(200, 260), (480, 640), (240, 880)]:
        pic.add(poly(star_points(x, y, 18, 8), fill='#ffffff', fill_opacity=0.8))
    return pic


def star_points(cx, cy, outer, inner):
    import math
    points = []
    for k in range(10):
        r = outer if k % 2 == 0 else inner
        a = math.pi / 2 + k * math.pi / 5
        points.append((round(cx + r * math.cos(a), 2), round(cy - r * math.sin(a), 2)))
    return points


def top_bar():
    pic = Picture('apps/apps_bar', 420, 96, 'the title of the more-games page, on the band of its top bar')
    pic.add(text(0, 62, 'More Games', 42, '#ffffff', anchor='start', outline=('#311b92', 6)))
    return pic


def ribbon(name, words, colour, edge):
    pic = Picture(name, 640, 64, 'the section ribbon "%s" of the more-games page' % words)
    pic.add(poly([(0, 8), (40, 8), (40, 56), (0, 56), (16, 32)], fill=edge))
    pic.add(poly([(640, 8), (600, 8), (600, 56), (640, 56), (624, 32)], fill=edge))
    pic.add(path(rounded(28, 2, 584, 56, 14), fill=colour, stroke=edge, stroke_width=4))
    pic.add(text(320, 44, words, 34, '#ffffff', outline=(edge, 5)))
    return pic


def grid_card(name, about, top, bottom):
    """One cut of the card behind the popular grid: a row 241 high."""
    pic = Picture(name, 640, 241, about)
    r = 34
    pic.add(path(rounded(4, 0, 632, 241, r, top, bottom), fill='#ffffff', fill_opacity=0.85))
    edge = '#b39ddb'
    # the sides, and the rounded ends where the card starts or stops; an open end lies
    # outside the picture, so the cuts join without a seam
    y0 = 2 if top else -10
    y1 = 239 if bottom else 251
    d = rounded(4, y0, 632, y1 - y0, r, top, bottom)
    pic.add(path(d, fill='none', stroke=edge, stroke_width=4))
    return pic


def slot_frame():
    pic = Picture('apps/app_kuang', SLOT, SLOT, 'an icon slot: a white frame open in the middle, where the icon shows')
    outer = rounded(3, 3, SLOT - 6, SLOT - 6, 26)
    inner = rounded(11, 11, SLOT - 22, SLOT - 22, 19)
    pic.add(path(outer + ' ' + inner, fill='#ffffff', fill_rule='evenodd', stroke='#9575cd', stroke_width=3))
    pic.add(path(inner, fill='none', stroke='#d1c4e9', stroke_width=2))
    return pic


def slot_placeholder():
    pic = Picture('apps/app_kong', SLOT, SLOT, 'what a slot shows until its icon has come: a pale game pad')
    pic.add(path(rounded(8, 8, SLOT - 16, SLOT - 16, 20), fill='#ede7f6'))
    pic.add(note('game pad'), path(rounded(26, 44, 68, 36, 18), fill='#b39ddb'))
    pic.add(rect(37, 58, 16, 6, fill='#ede7f6'), rect(42, 53, 6, 16, fill='#ede7f6'))
    pic.add(circle(75, 57, 4, fill='#ede7f6'), circle(83, 66, 4, fill='#ede7f6'))
    return pic


def exit_card():
    pic = Picture('apps/tuichu_di', 600, 640, 'the exit panel card: "Leaving already?" above three app slots')
    fill = pic.linear(0, 0, 0, 640, [(0, '#fff8e1'), (1, '#ffffff')])
    pic.add(path(rounded(6, 14, 588, 620, 40), fill='#000000', fill_opacity=0.19))
    pic.add(path(rounded(6, 6, 588, 620, 40), fill=fill, stroke='#ffb74d', stroke_width=6))
    head = pic.linear(0, 6, 0, 116, [(0, '#ffb74d'), (1, '#fb8c00')])
    pic.add(path(rounded(6, 6, 588, 110, 40, True, False), fill=head))
    pic.add(text(300, 76, 'Leaving already?', 42, '#ffffff', outline=('#e65100', 6)))
    pic.add(text(300, 170, 'Try one of our other games!', 28, '#8d6e63'))
    return pic


def like_card():
    pic = Picture('apps/zhanshi_di', 600, 560, 'the you-may-also-like card: a pink title over three app slots')
    fill = pic.linear(0, 0, 0, 560, [(0, '#fce4ec'), (1, '#ffffff')])
    pic.add(path(rounded(6, 14, 588, 540, 40), fill='#000000', fill_opacity=0.19))
    pic.add(path(rounded(6, 6, 588, 540, 40), fill=fill, stroke='#f06292', stroke_width=6))
    head = pic.linear(0, 6, 0, 116, [(0, '#f48fb1'), (1, '#ec407a')])
    pic.add(path(rounded(6, 6, 588, 110, 40, True, False), fill=head))
    pic.add(text(300, 76, 'You May Also Like', 40, '#ffffff', outline=('#ad1457', 6)))
    pic.add(note('hearts'))
    for x in (60, 540):
        pic.add(path('M %d 88 C %d 70 %d 44 %d 56 C %d 44 %d 70 %d 88 Z' % (x, x - 30, x - 16, x, x + 16, x + 30, x),
                     fill='#ffffff', fill_opacity=0.8))
    return pic


# ---- the animated more-games button ----------------------------------------------------

def more_button():
    """A round-cornered frame with a round window at its centre (the game picture shows
    through it from below) and the word MORE on a ribbon."""
    pic = Picture('moregames/mainbtn_more_zh', 140, 140, 'the more-games button: a frame round a window, MORE below')
    fill = pic.linear(0, 4, 0, 136, [(0, '#f48fb1'), (1, '#d81b60')])
    outer = rounded(6, 6, 128, 128, 34)
    window = 'M 30 70 A 40 40 0 1 0 110 70 A 40 40 0 1 0 30 70 Z'
    pic.add(note('soft shadow'), path(rounded(6, 12, 128, 124, 34), fill='#000000', fill_opacity=0.19))
    pic.add(path(outer + ' ' + window, fill=fill, fill_rule='evenodd', stroke='#ad1457', stroke_width=4))
    pic.add(circle(70, 70, 40, fill='none', stroke='#ffffff', stroke_width=5))
    pic.add(note('ribbon'), path(rounded(14, 100, 112, 32, 12), fill='#7e57c2', stroke='#4527a0', stroke_width=3))
    pic.add(text(70, 124, 'MORE', 22, '#ffffff'))
    return pic


def game_picture(number, about, ground, parts):
    pic = Picture('moregames/%d' % number, 72, 72, 'little game picture %d behind the more-games window: %s' % (
        number, about))
    pic.add(rect(0, 0, 72, 72, fill=ground))
    pic.add(parts)
    return pic


def game_pictures():
    return [
        game_picture(1, 'a ball', '#bbdefb', [
            circle(36, 36, 22, fill='#ffffff', stroke='#1565c0', stroke_width=3),
            path('M 14 36 Q 36 24 58 36', fill='none', stroke='#ef5350', stroke_width=4),
            path('M 14 36 Q 36 48 58 36', fill='none', stroke='#1565c0', stroke_width=4)]),
        game_picture(2, 'a red car', '#c8e6c9', [
            path(rounded(12, 32, 48, 16, 6), fill='#ef5350'), path(rounded(22, 22, 26, 14, 5), fill='#f27573'),
            rect(26, 25, 18, 8, fill='#e3f2fd'), circle(24, 50, 6, fill='#37474f'), circle(48, 50, 6, fill='#37474f')]),
        game_picture(3, 'a golden star', '#f8bbd0', [
            poly(star_points(36, 37, 24, 10), fill='#ffd54f', stroke='#c77c02', stroke_width=3)]),
        game_picture(4, 'a puzzle piece', '#fff9c4', [
            path('M 18 24 L 30 24 A 6 6 0 1 1 42 24 L 54 24 L 54 36 A 6 6 0 1 1 54 48 L 54 56 L 18 56 Z',
                 fill='#66bb6a', stroke='#2e7d32', stroke_width=3)]),
        game_picture(5, 'a kitten', '#e1bee7', [
            poly([(18, 30), (22, 12), (34, 24)], fill='#ffb74d'), poly([(54, 30), (50, 12), (38, 24)], fill='#ffb74d'),
            ellipse(36, 40, 20, 18, fill='#ffb74d'), circle(29, 38, 3, fill='#3e2723'), circle(43, 38, 3, fill='#3e2723'),
            poly([(33, 45), (39, 45), (36, 49)], fill='#ec407a')]),
        game_picture(6, 'a rocket', '#b2ebf2', [
            path('M 36 10 Q 50 24 48 46 L 24 46 Q 22 24 36 10 Z', fill='#eceff1', stroke='#546e7a', stroke_width=3),
            circle(36, 30, 6, fill='#4fc3f7', stroke='#546e7a', stroke_width=2),
            poly([(24, 46), (16, 58), (28, 52)], fill='#ef5350'), poly([(48, 46), (56, 58), (44, 52)], fill='#ef5350'),
            poly([(30, 48), (42, 48), (36, 62)], fill='#ffb74d')]),
        game_picture(7, 'a cupcake', '#ffe0b2', [
            poly([(20, 38), (52, 38), (46, 60), (26, 60)], fill='#8d6e63'),
            ellipse(36, 34, 18, 12, fill='#f48fb1'), circle(36, 20, 5, fill='#ef5350')]),
    ]


def pictures():
    return ([backdrop(), top_bar(), close_cross(),
             ribbon('apps/apps_xin_title', 'New Games', '#4fc3f7', '#0277bd'),
             ribbon('apps/apps_remen_title', 'Popular Games', '#ff8a65', '#d84315'),
             grid_card('apps/apps_1ceng_di', 'the card behind a popular grid of one row', True, True),
             grid_card('apps/apps_shang_di', 'the top row of the card behind the popular grid', True, False),
             grid_card('apps/apps_zhong_di', 'a middle row of the card behind the popular grid', False, False),
             grid_card('apps/apps_xia_di', 'the bottom row of the card behind the popular grid', False, True),
             slot_frame(), slot_placeholder(), exit_card(), like_card(),
             button('apps/tuichu_wan', 'the green play button under an exit panel slot', 104, 46, 'Play',
                    '#81c784', '#43a047', '#1b5e20', 22),
             button('apps/tuichu_btn', 'the exit panel button that ends the game', 280, 90, 'Exit Game',
                    '#ef5350', '#c62828', '#7f0000', 34),
             button('apps/zhanshi_more', 'the more button of the you-may-also-like card', 260, 84, 'More Games',
                    '#9575cd', '#5e35b1', '#311b92', 30),
             more_button()]
            + game_pictures())
