"""Shape helpers shared by the dress-up, cake and groom pictures."""

import math

from face import shade
from svg import circle, ellipse, group, num, path


def catmull(points, per_segment=12, closed=False):
    """Points sampled along the smooth curve through `points`."""
    n = len(points)
    out = []
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (closed or i > 0) else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (closed or i + 2 < n) else p2
        for k in range(per_segment):
            t = k / per_segment
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    if not closed:
        out.append(points[-1])
    return out


def along_curve(points, spacing):
    """Evenly spaced points (with their direction in degrees) along a smooth curve."""
    dense = catmull(points, 24)
    out = []
    carry = 0.0
    for (x0, y0), (x1, y1) in zip(dense, dense[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        if seg == 0:
            continue
        angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
        d = carry
        while d <= seg:
            t = d / seg
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, angle))
            d += spacing
        carry = d - seg
    return out


def braid(points, width, colour, end_width=None, stroke=None):
    """A three-strand braid along the curve: pointed plaits leaning left and right in turn."""
    stroke = stroke or shade(colour, 0.68)
    light = shade(colour, 1.35)
    end_width = end_width or width
    steps = along_curve(points, width * 0.26)
    parts = []
    for i, (x, y, a) in enumerate(steps):
        t = i / max(1, len(steps) - 1)
        w = width + (end_width - width) * t
        side = 1 if i % 2 == 0 else -1
        nx, ny = -math.sin(math.radians(a)), math.cos(math.radians(a))
        cx, cy = x + nx * side * w * 0.2, y + ny * side * w * 0.2
        turn = 'translate(%s %s) rotate(%s)' % (num(cx), num(cy), num(a + 90 + side * 50))
        half_l, half_t = w * 0.38, w * 0.24
        parts.append(path('M %s 0 Q 0 %s %s 0 Q 0 %s %s 0 Z' % tuple(num(v) for v in (
            -half_l, -half_t * 2, half_l, half_t * 2, -half_l)), fill=colour, stroke=stroke, stroke_width=2.5,
            transform=turn))
        parts.append(path('M %s %s Q 0 %s %s %s' % tuple(num(v) for v in (
            -half_l * 0.55, -half_t * 0.3, -half_t * 1.1, half_l * 0.55, -half_t * 0.3)), fill='none', stroke=light,
            stroke_width=2.5, transform=turn))
    return group(parts)


def heart_d(x, y, s):
    """A heart of size about 2s centred near (x, y)."""
    return ('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % tuple(num(v) for v in (
        x, y + s * 0.9, x - s * 1.2, y + s * 0.1, x - s * 0.6, y - s * 0.9, x, y - s * 0.3,
        x + s * 0.6, y - s * 0.9, x + s * 1.2, y + s * 0.1, x, y + s * 0.9)))


def star_d(x, y, r, inner=0.45, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(turn + i * 180 / points)
        pts.append('%s %s' % (num(x + rr * math.cos(a)), num(y + rr * math.sin(a))))
    return 'M ' + ' L '.join(pts) + ' Z'


def rose(x, y, r, colour, dark=None):
    """A rose seen from above: a round bloom with a spiral of petals."""
    dark = dark or shade(colour, 0.7)
    light = shade(colour, 1.35)
    return group([
        circle(x, y, r, fill=colour, stroke=dark, stroke_width=max(1.2, r * 0.08)),
        path('M %s %s C %s %s %s %s %s %s' % tuple(num(v) for v in (
            x - r * 0.75, y + r * 0.1, x - r * 0.6, y - r * 0.8, x + r * 0.7, y - r * 0.8, x + r * 0.72, y + r * 0.05)),
            fill='none', stroke=dark, stroke_width=max(1, r * 0.07)),
        path('M %s %s C %s %s %s %s %s %s' % tuple(num(v) for v in (
            x - r * 0.45, y + r * 0.3, x - r * 0.3, y + r * 0.85, x + r * 0.55, y + r * 0.7, x + r * 0.5, y + r * 0.1)),
            fill='none', stroke=dark, stroke_width=max(1, r * 0.07)),
        circle(x, y, r * 0.42, fill=light, stroke=dark, stroke_width=max(1, r * 0.07)),
        path('M %s %s Q %s %s %s %s' % tuple(num(v) for v in (
            x - r * 0.22, y, x, y - r * 0.3, x + r * 0.2, y + r * 0.05)), fill='none', stroke=dark,
            stroke_width=max(1, r * 0.06)),
    ])


def flower(x, y, r, colour, centre='#ffd54f', petals=5, turn=0, dark=None):
    """A simple open flower: round petals about a centre."""
    dark = dark or shade(colour, 0.72)
    parts = []
    for i in range(petals):
        a = math.radians(turn + i * 360 / petals)
        px, py = x + r * 0.55 * math.cos(a), y + r * 0.55 * math.sin(a)
        parts.append(circle(px, py, r * 0.5, fill=colour, stroke=dark, stroke_width=max(1, r * 0.08)))
    parts.append(circle(x, y, r * 0.34, fill=centre, stroke=shade(centre, 0.75), stroke_width=max(1, r * 0.06)))
    return group(parts)


def daisy(x, y, r, colour='#ffffff', centre='#ffca28', petals=10, dark='#d0c8c0'):
    parts = []
    for i in range(petals):
        a = i * 360 / petals
        parts.append(ellipse(x, y - r * 0.55, r * 0.2, r * 0.45, fill=colour, stroke=dark, stroke_width=max(1, r * 0.06),
                             transform='rotate(%s %s %s)' % (num(a), num(x), num(y))))
    parts.append(circle(x, y, r * 0.3, fill=centre, stroke=shade(centre, 0.75), stroke_width=max(1, r * 0.06)))
    return group(parts)


def leaf(x, y, length, angle, colour='#81c784', dark='#4c9a52'):
    return path('M 0 0 C %s %s %s %s %s 0 C %s %s %s %s 0 0 Z' % tuple(num(v) for v in (
        length * 0.3, -length * 0.3, length * 0.7, -length * 0.3, length,
        length * 0.7, length * 0.3, length * 0.3, length * 0.3)),
        fill=colour, stroke=dark, stroke_width=max(1, length * 0.06),
        transform='translate(%s %s) rotate(%s)' % (num(x), num(y), num(angle)))


def pearl(x, y, r, colour='#ffffff', line_colour='#cdbfc5'):
    return group([circle(x, y, r, fill=colour, stroke=line_colour, stroke_width=max(0.8, r * 0.18)),
                  circle(x - r * 0.35, y - r * 0.35, r * 0.3, fill='#ffffff', fill_opacity=0.9)])


def gem(x, y, r, colour):
    """A faceted gem seen from the front."""
    dark = shade(colour, 0.65)
    return group([path('M %s %s L %s %s L %s %s L %s %s Z' % tuple(num(v) for v in (
        x, y - r, x + r * 0.8, y, x, y + r, x - r * 0.8, y)), fill=colour, stroke=dark, stroke_width=max(1, r * 0.12)),
        path('M %s %s L %s %s L %s %s' % tuple(num(v) for v in (x - r * 0.8, y, x, y - r * 0.3, x + r * 0.8, y)),
             fill='none', stroke=dark, stroke_width=max(0.8, r * 0.08)),
        circle(x - r * 0.25, y - r * 0.45, r * 0.16, fill='#ffffff', fill_opacity=0.9)])


def bow(x, y, s, colour, dark=None, tails=True):
    """A ribbon bow centred at (x, y), about 2.4 s wide."""
    dark = dark or shade(colour, 0.7)
    light = shade(colour, 1.3)
    parts = []
    if tails:
        parts += [path('M %s %s L %s %s L %s %s L %s %s Z' % tuple(num(v) for v in (
            x - s * 0.1, y, x - s * 0.75, y + s * 1.3, x - s * 0.45, y + s * 1.25, x - s * 0.3, y + s * 1.45)),
            fill=colour, stroke=dark, stroke_width=max(1, s * 0.06)),
            path('M %s %s L %s %s L %s %s L %s %s Z' % tuple(num(v) for v in (
                x + s * 0.1, y, x + s * 0.75, y + s * 1.3, x + s * 0.45, y + s * 1.25, x + s * 0.3, y + s * 1.45)),
                fill=colour, stroke=dark, stroke_width=max(1, s * 0.06))]
    for side in (-1, 1):
        parts.append(path('M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z' % tuple(num(v) for v in (
            x, y, x + side * s * 0.6, y - s * 0.9, x + side * s * 1.3, y - s * 0.5, x + side * s * 1.2, y,
            x + side * s * 1.3, y + s * 0.5, x + side * s * 0.6, y + s * 0.8, x, y)),
            fill=colour, stroke=dark, stroke_width=max(1, s * 0.07)))
        parts.append(path('M %s %s Q %s %s %s %s' % tuple(num(v) for v in (
            x + side * s * 0.3, y - s * 0.2, x + side * s * 0.7, y - s * 0.55, x + side * s * 1.0, y - s * 0.3)),
            fill='none', stroke=light, stroke_width=max(1, s * 0.1)))
    parts.append(ellipse(x, y, s * 0.28, s * 0.34, fill=colour, stroke=dark, stroke_width=max(1, s * 0.07)))
    return group(parts)


def butterfly(x, y, s, colour, angle=0):
    dark = shade(colour, 0.65)
    parts = []
    for side in (-1, 1):
        parts.append(ellipse(x + side * s * 0.55, y - s * 0.35, s * 0.6, s * 0.45, fill=colour, stroke=dark,
                             stroke_width=max(1, s * 0.07), transform='rotate(%s %s %s)' % (num(side * 25), num(x + side * s * 0.55), num(y - s * 0.35))))
        parts.append(ellipse(x + side * s * 0.45, y + s * 0.35, s * 0.4, s * 0.32, fill=shade(colour, 1.25), stroke=dark,
                             stroke_width=max(1, s * 0.07)))
        parts.append(circle(x + side * s * 0.6, y - s * 0.4, s * 0.15, fill='#ffffff', fill_opacity=0.8))
    parts.append(ellipse(x, y, s * 0.12, s * 0.55, fill=dark))
    parts.append(path('M %s %s Q %s %s %s %s M %s %s Q %s %s %s %s' % tuple(num(v) for v in (
        x, y - s * 0.5, x - s * 0.2, y - s * 0.9, x - s * 0.35, y - s * 0.95,
        x, y - s * 0.5, x + s * 0.2, y - s * 0.9, x + s * 0.35, y - s * 0.95)), fill='none', stroke=dark,
        stroke_width=max(1, s * 0.05)))
    return group(parts, transform='rotate(%s %s %s)' % (num(angle), num(x), num(y)) if angle else None)


def sparkle(x, y, r, colour='#ffffff', opacity=1):
    return path('M %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Q %s %s %s %s Z' % tuple(num(v) for v in (
        x, y - r, x + r * 0.18, y - r * 0.18, x + r, y, x + r * 0.18, y + r * 0.18, x, y + r,
        x - r * 0.18, y + r * 0.18, x - r, y, x - r * 0.18, y - r * 0.18, x, y - r)),
        fill=colour, fill_opacity=opacity)


def tube(points, w0, w1, per_segment=10):
    """The outline of a band along a smooth curve, `w0` wide at its start and `w1` at its
    end, with round ends: a lock of hair, a ribbon, a stem. Answers (path d, centre samples)."""
    dense = catmull(points, per_segment)
    n = len(dense)
    left, right = [], []
    for i, (x, y) in enumerate(dense):
        a = dense[max(0, i - 1)]
        b = dense[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length, dx / length
        w = (w0 + (w1 - w0) * i / max(1, n - 1)) / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    end = right[-1]
    d = 'M ' + ' L '.join('%s %s' % (num(x), num(y)) for x, y in left)
    d += ' A %s %s 0 0 1 %s %s' % (num(w1 / 2), num(w1 / 2), num(end[0]), num(end[1]))
    d += ' L ' + ' L '.join('%s %s' % (num(x), num(y)) for x, y in reversed(right))
    d += ' A %s %s 0 0 1 %s %s Z' % (num(w0 / 2), num(w0 / 2), num(left[0][0]), num(left[0][1]))
    return d, dense
