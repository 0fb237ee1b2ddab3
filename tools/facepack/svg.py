"""Small helpers that write the pack's SVG pictures in its house style.

A picture is built from elements (strings) in its own coordinates; gradients and
clip paths go into <defs> with gradientUnits="userSpaceOnUse", so they move with
the shapes that use them. The output follows docs/asset-pictures.md: plain SVG 1.1,
#rrggbb colours with separate opacities, round joins and caps on the root.
"""

import os


def num(v):
    """A number as the files write it: whole numbers bare, others to 2 places."""
    if isinstance(v, int):
        return str(v)
    text = '%.2f' % v
    text = text.rstrip('0').rstrip('.')
    return '0' if text in ('-0', '') else text


def attrs(**kw):
    out = []
    for key, value in kw.items():
        if value is None:
            continue
        name = key.rstrip('_').replace('_', '-')
        if name == 'href':
            name = 'xlink:href'
        if isinstance(value, (int, float)):
            value = num(value)
        out.append('%s="%s"' % (name, value))
    return (' ' + ' '.join(out)) if out else ''


def el(tag, content=None, **kw):
    if content is None:
        return '<%s%s/>' % (tag, attrs(**kw))
    if isinstance(content, (list, tuple)):
        content = '\n'.join(content)
    return '<%s%s>\n%s\n</%s>' % (tag, attrs(**kw), content, tag)


def path(d, **kw):
    return el('path', d=d, **kw)


def circle(cx, cy, r, **kw):
    return el('circle', cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el('ellipse', cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def rect(x, y, w, h, rx=None, **kw):
    return el('rect', x=x, y=y, width=w, height=h, rx=rx, **kw)


def line(x1, y1, x2, y2, **kw):
    return el('line', x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def poly(points, **kw):
    return el('polygon', points=' '.join('%s,%s' % (num(x), num(y)) for x, y in points), **kw)


def polyline(points, **kw):
    return el('polyline', points=' '.join('%s,%s' % (num(x), num(y)) for x, y in points), **kw)


def group(content, **kw):
    return el('g', content, **kw)


def note(text):
    return '<!-- %s -->' % text


def ellipse_d(cx, cy, rx, ry):
    """An ellipse as a closed path (for holes cut with fill-rule evenodd)."""
    return 'M %s %s A %s %s 0 1 0 %s %s A %s %s 0 1 0 %s %s Z' % (
        num(cx - rx), num(cy), num(rx), num(ry), num(cx + rx), num(cy), num(rx), num(ry), num(cx - rx), num(cy))


MIRROR = 'matrix(-1 0 0 1 400 0)'  # the face's right half from its left half (x -> 400 - x)


class Picture:
    """One SVG picture: `name` is its path below assets/pictures without ".svg"."""

    def __init__(self, name, width, height, about, view=None):
        self.name = name
        self.width = width
        self.height = height
        self.about = about
        self.view = view if view is not None else (0, 0, width, height)
        self.defs = []
        self.body = []
        self._ids = 0

    def _id(self, stem):
        self._ids += 1
        return '%s%d' % (stem, self._ids)

    def linear(self, x1, y1, x2, y2, stops):
        gid = self._id('gradient')
        self.defs.append(el('linearGradient', [self._stop(s) for s in stops], id=gid,
                            gradientUnits='userSpaceOnUse', x1=x1, y1=y1, x2=x2, y2=y2))
        return 'url(#%s)' % gid

    def radial(self, cx, cy, r, stops, fx=None, fy=None, squash=None):
        """A radial gradient; `squash` < 1 flattens it vertically about cy (an oval)."""
        gid = self._id('gradient')
        transform = None
        if squash is not None:
            transform = 'matrix(1 0 0 %s 0 %s)' % (num(squash), num(cy * (1 - squash)))
        self.defs.append(el('radialGradient', [self._stop(s) for s in stops], id=gid,
                            gradientUnits='userSpaceOnUse', cx=cx, cy=cy, r=r, fx=fx, fy=fy,
                            gradientTransform=transform))
        return 'url(#%s)' % gid

    @staticmethod
    def _stop(stop):
        offset, colour = stop[0], stop[1]
        opacity = stop[2] if len(stop) > 2 else None
        return el('stop', offset=offset, stop_color=colour, stop_opacity=opacity)

    def clip(self, *shapes):
        cid = self._id('clip')
        self.defs.append(el('clipPath', list(shapes), id=cid))
        return 'url(#%s)' % cid

    def define(self, stem, content):
        """A part drawn more than once: returns its id for <use>."""
        did = self._id(stem)
        if isinstance(content, (list, tuple)):
            content = '\n'.join(content)
        self.defs.append(el('g', content, id=did))
        return did

    def use(self, did, transform=None, **kw):
        return el('use', href='#' + did, transform=transform, **kw)

    def add(self, *elements):
        for e in elements:
            if isinstance(e, (list, tuple)):
                self.add(*e)
            elif e:
                self.body.append(e)

    def text(self):
        vx, vy, vw, vh = self.view
        head = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'version="1.1" width="%d" height="%d" viewBox="%s %s %s %s" '
                'stroke-linejoin="round" stroke-linecap="round">' % (
                    self.width, self.height, num(vx), num(vy), num(vw), num(vh)))
        parts = ['<?xml version="1.0" encoding="UTF-8"?>', head, '  ' + note(self.about)]
        if self.defs:
            parts.append('  <defs>')
            parts.extend(_indent(d, 4) for d in self.defs)
            parts.append('  </defs>')
        parts.extend(_indent(b, 2) for b in self.body)
        parts.append('</svg>')
        return '\n'.join(parts) + '\n'


def _indent(text, n):
    pad = ' ' * n
    return '\n'.join(pad + line_ for line_ in text.split('\n'))


def write_pictures(pictures, root):
    """Writes every picture below `root` (assets/pictures); answers the names written."""
    seen = set()
    for pic in pictures:
        if pic.name in seen:
            raise SystemExit('two pictures named %s' % pic.name)
        seen.add(pic.name)
        target = os.path.join(root, pic.name + '.svg')
        os.makedirs(os.path.dirname(target), exist_ok=True)
        text = pic.text()
        old = None
        if os.path.exists(target):
            with open(target, encoding='utf-8') as f:
                old = f.read()
        if old != text:
            with open(target, 'w', encoding='utf-8') as f:
                f.write(text)
    return sorted(seen)
