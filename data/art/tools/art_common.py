"""Shared helpers of the art generators: SVG parts authored in rig units with y up, written as files at
100 art pixels per unit, and the attachment records that place them on a rig bone."""
import json
import os

ART = os.path.normpath(os.path.join(os.path.dirname(__file__), '..'))
RIGS = os.path.normpath(os.path.join(ART, '..', 'rigs'))
PPU = 100.0


def f(v):
    return ('%.3f' % v).rstrip('0').rstrip('.') if abs(v) > 1e-9 else '0'


def shade(hexcol, k):
    """Darker (k < 1) or lighter (k > 1, mixed towards white) version of a colour."""
    h = hexcol.lstrip('#')
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if k <= 1:
        r, g, b = r * k, g * k, b * k
    else:
        t = min(1.0, k - 1)
        r, g, b = r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t
    return '#%02x%02x%02x' % (int(r), int(g), int(b))


def style(fill, stroke=None, sw=0.07, extra=''):
    s = 'fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw))
    return s + extra


def ellipse(cx, cy, rx, ry, fill, stroke=None, sw=0.07, rot=0, opacity=None):
    t = ' transform="rotate(%s %s %s)"' % (f(-rot), f(cx), f(cy)) if rot else ''
    o = ' opacity="%s"' % f(opacity) if opacity is not None else ''
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s%s%s/>' % (f(cx), f(cy), f(rx), f(ry), style(fill, stroke, sw), t, o)


def circle(cx, cy, r, fill, stroke=None, sw=0.07, opacity=None):
    o = ' opacity="%s"' % f(opacity) if opacity is not None else ''
    return '<circle cx="%s" cy="%s" r="%s" %s%s/>' % (f(cx), f(cy), f(r), style(fill, stroke, sw), o)


def rect(x, y, w, h, fill, stroke=None, sw=0.07, r=0, opacity=None):
    o = ' opacity="%s"' % f(opacity) if opacity is not None else ''
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s%s/>' % (f(x), f(y), f(w), f(h), f(r), style(fill, stroke, sw), o)


def poly(points, fill, stroke=None, sw=0.07, opacity=None):
    o = ' opacity="%s"' % f(opacity) if opacity is not None else ''
    pts = ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)
    return '<polygon points="%s" %s%s/>' % (pts, style(fill, stroke, sw), o)


def path(d, fill='none', stroke=None, sw=0.07, opacity=None):
    o = ' opacity="%s"' % f(opacity) if opacity is not None else ''
    return '<path d="%s" %s%s/>' % (d, style(fill, stroke, sw), o)


def group(elements, dx=0, dy=0, rot=0):
    t = 'translate(%s %s)' % (f(dx), f(dy))
    if rot:
        t += ' rotate(%s)' % f(-rot)
    return '<g transform="%s">%s</g>' % (t, ''.join(elements))


def write_svg(name, box, elements, comment=''):
    """Writes data/art/NAME.svg showing `box` (xmin, ymin, xmax, ymax in rig units, y up)."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    path_ = os.path.join(ART, name + '.svg')
    os.makedirs(os.path.dirname(path_), exist_ok=True)
    body = '\n  '.join(elements)
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s">\n'
            '  <g transform="scale(1,-1)">\n  %s\n  </g>\n</svg>\n') % (
        f(w * PPU), f(h * PPU), f(x0), f(-y1), f(w), f(h), body)
    with open(path_, 'w') as out:
        out.write(text)
    return {'sprite': name, 'x': round((x0 + x1) / 2, 3), 'y': round((y0 + y1) / 2, 3),
            'width': round(w, 3), 'height': round(h, 3)}


def write_rig(name, rig):
    os.makedirs(RIGS, exist_ok=True)
    with open(os.path.join(RIGS, name + '.json'), 'w') as out:
        json.dump(rig, out, indent=1, ensure_ascii=False, sort_keys=False)
        out.write('\n')


def key(t, **kw):
    d = {'time': round(t, 3)}
    d.update(kw)
    return d
