#!/usr/bin/env python3
"""Writes the interface images as SVG drawings into Resources/Images/.

Run by hand after changing a drawing; the SVG files are what is committed and
what the build rasterises. Every image is white on transparent (the program
tints it), detail by opacity, drawn on the 1x grid: fills on whole units,
1-unit strokes on half units. The few images shown untinted carry colour.
"""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources", "Images")

DARK_RED = "#d21030"
YELLOW = "#e1aa00"
GOOD_GREEN = "#2ea043"
INFO_BLUE = "#3a7bd5"
CANCEL_GREY = "#7a808c"

IMAGES = {}


def image(size=16):
    def register(fn):
        IMAGES[fn.__name__] = (size, fn)
        return fn
    return register


def f(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def paint(o, colour):
    s = ' fill="%s"' % colour
    if o < 1:
        s += ' fill-opacity="%s"' % f(o)
    return s


def stroke_paint(o, colour, w=1, join="miter", cap="butt"):
    s = ' fill="none" stroke="%s" stroke-width="%s"' % (colour, f(w))
    if join != "miter":
        s += ' stroke-linejoin="%s"' % join
    if cap != "butt":
        s += ' stroke-linecap="%s"' % cap
    if o < 1:
        s += ' stroke-opacity="%s"' % f(o)
    return s


W = "#fff"


def rect(x, y, w, h, o=1, rx=0, c=W):
    r = ' rx="%s"' % f(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (f(x), f(y), f(w), f(h), r, paint(o, c))


def box(x, y, w, h, o=1, rx=0, c=W, sw=1):
    """A 1-unit outline whose outer edge is the given whole-unit rectangle."""
    r = ' rx="%s"' % f(rx) if rx else ""
    d = sw / 2
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
        f(x + d), f(y + d), f(w - sw), f(h - sw), r, stroke_paint(o, c, sw))


def line(points, o=1, c=W, w=1, join="miter", cap="butt"):
    pts = " ".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return '<polyline points="%s"%s/>' % (pts, stroke_paint(o, c, w, join, cap))


def closed(points, o=1, c=W, w=1, join="miter"):
    pts = " ".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return '<polygon points="%s"%s/>' % (pts, stroke_paint(o, c, w, join))


def fill(points, o=1, c=W):
    pts = " ".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return '<polygon points="%s"%s/>' % (pts, paint(o, c))


def disc(cx, cy, r, o=1, c=W):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), paint(o, c))


def ring(cx, cy, r, o=1, c=W, w=1):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), stroke_paint(o, c, w))


def path(d, o=1, c=W, rule="nonzero"):
    extra = ' fill-rule="evenodd"' if rule == "evenodd" else ""
    return '<path d="%s"%s%s/>' % (d, paint(o, c), extra)


def spath(d, o=1, c=W, w=1, join="miter", cap="butt"):
    return '<path d="%s"%s/>' % (d, stroke_paint(o, c, w, join, cap))


def wave(fn, x0, x1, cy, amp, steps=48, o=1, c=W, w=1):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        pts.append((x0 + (x1 - x0) * t, cy - amp * fn(t)))
    return line(pts, o, c, w, join="round")


def cut(shapes, holes, size):
    """Shapes with holes punched through them (detail by transparency)."""
    mask_id = "cut%d" % cut.counter
    cut.counter += 1
    return ('<mask id="%s"><rect width="%d" height="%d" fill="#fff"/>%s</mask><g mask="url(#%s)">%s</g>'
            % (mask_id, size, size, "".join(holes), mask_id, "".join(shapes)))


cut.counter = 0


def black(elements):
    return [e.replace('"#fff"', '"#000"') for e in elements]


def dashed_box(x, y, w, h, o=1):
    """A selection frame: 1-unit dashes on the outline."""
    return ('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="#fff" stroke-width="1" '
            'stroke-dasharray="2 1"%s/>' % (f(x + .5), f(y + .5), f(w - 1), f(h - 1),
                                            ' stroke-opacity="%s"' % f(o) if o < 1 else ""))


def pixels(rows, o=1):
    """A shape drawn pixel by pixel: one string per row, "X" for a filled pixel."""
    out = []
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):
            if row[x] != "X":
                x += 1
                continue
            start = x
            while x < len(row) and row[x] == "X":
                x += 1
            out.append(rect(start, y, x - start, 1, o))
    return out


# ---------------------------------------------------------------- shared glyphs

def plus(cx, cy, arm, thick=2, o=1):
    """A plus centred on a pixel corner (cx, cy)."""
    h = thick / 2
    return [rect(cx - arm, cy - h, 2 * arm, thick, o), rect(cx - h, cy - arm, thick, arm - h, o),
            rect(cx - h, cy + h, thick, arm - h, o)]


def minus(cx, cy, arm, thick=2, o=1):
    return [rect(cx - arm, cy - thick / 2, 2 * arm, thick, o)]


def cross(cx, cy, r, o=1, w=1.5):
    return [line([(cx - r, cy - r), (cx + r, cy + r)], o, w=w), line([(cx - r, cy + r), (cx + r, cy - r)], o, w=w)]


def tick(points, o=1, w=1.5):
    return [line(points, o, w=w, join="round")]


def page(x, y, w, h, fold, o=1):
    """A sheet with its top-right corner folded."""
    pts = [(x + .5, y + .5), (x + w - fold - .5, y + .5), (x + w - .5, y + fold + .5), (x + w - .5, y + h - .5),
           (x + .5, y + h - .5)]
    return [closed(pts, o), line([(x + w - fold - .5, y + .5), (x + w - fold - .5, y + fold + .5),
                                  (x + w - .5, y + fold + .5)], o * .6)]


def folder(x, y, w, h, o=1, open_=False):
    tab = [(x + .5, y + 2.5), (x + .5, y + .5), (x + 5.5, y + .5), (x + 6.5, y + 1.5), (x + w - .5, y + 1.5),
           (x + w - .5, y + 3)]
    if not open_:
        return [rect(x, y + 3, w, h - 3, .35), closed([(x + .5, y + .5), (x + 5.5, y + .5), (x + 6.5, y + 1.5),
                                                      (x + w - .5, y + 1.5), (x + w - .5, y + h - .5),
                                                      (x + .5, y + h - .5)]), line([(x + 1, y + 3.5), (x + w - 1, y + 3.5)])]
    return [line(tab[:-1] + [(x + w - .5, y + 4)]), line([(x + .5, y + 2.5), (x + .5, y + h - .5)]),
            fill([(x + 3, y + 5), (x + w + 1, y + 5), (x + w - 2, y + h), (x, y + h)], .35),
            closed([(x + 3, y + 5.5), (x + w + .5, y + 5.5), (x + w - 2.5, y + h - .5), (x + .5, y + h - .5)],
                   join="round")]


def floppy(x, y, s, o=1):
    """A diskette in an s-by-s square."""
    return [cut([path("M%s %sh%sl%s %sv%sh%sz" % (f(x), f(y), f(s - 3), 3, 3, s - 3, -s))],
                [rect(x + 3, y + 1, s - 7, s * .3, c="#000"), rect(x + 2, y + s * .55, s - 4, s * .45 - 1, c="#000")],
                100),
            rect(x + 2, y + s * .55 + 1, s - 4, s * .45 - 2, .35), rect(x + s - 6, y + 1, 2, s * .3 - 1, .6)]


def speaker(x, y, o=1):
    """A loudspeaker 6 wide, 8 tall from (x, y)."""
    return [fill([(x, y + 2), (x + 2, y + 2), (x + 6, y - 1), (x + 6, y + 9), (x + 2, y + 6), (x, y + 6)], o)]


def keyboard(x, y, w, h, keys, o=1):
    """Piano keys: white keys as outlined cells, black keys as filled bars."""
    kw = w // keys
    out = [box(x, y, kw * keys + 1, h, o)]
    for k in range(1, keys):
        out.append(rect(x + k * kw, y, 1, h, o * .6))
    blacks = [1, 2, 4, 5, 6]
    for k in range(1, keys):
        if (k % 7) in blacks:
            out.append(rect(x + k * kw - 1, y, 3, int(h * .6), o))
    return out


def arrow_right(x, y, len_, o=1):
    """A 2-unit shaft ending in a solid head, pointing right, centred on row y."""
    return [rect(x, y - 1, len_ - 3, 2, o), fill([(x + len_ - 4, y - 4), (x + len_, y), (x + len_ - 4, y + 4)], o)]


def gear(cx, cy, r_out, r_in, hole, teeth=8, o=1):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        r = r_out if (i % 4) in (0, 1) else r_in
        pts.append((cx + r * math.cos(a + math.pi / teeth / 4), cy + r * math.sin(a + math.pi / teeth / 4)))
    d = "M" + " L".join("%s %s" % (f(px), f(py)) for px, py in pts) + "z"
    d += " M%s %s a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0z" % (
        f(cx - hole), f(cy), f(hole), f(hole), f(2 * hole), f(hole), f(hole), f(-2 * hole))
    return [path(d, o, rule="evenodd")]


def note(x, y, o=1):
    """An eighth note whose head's top-left is (x, y); 7 wide, 11 tall."""
    return [disc(x + 2.5, y + 9, 2, o), rect(x + 4, y, 1, 9, o),
            path("M%s %sc2 1 3 2 2 5c0-2-1-2.5-2-3z" % (f(x + 5), f(y)), o)]


def beamed_notes(x, y, o=1):
    """Two eighth notes joined by a beam; 11 wide, 11 tall."""
    return [disc(x + 2, y + 9, 2, o), disc(x + 9, y + 8, 2, o), rect(x + 3, y + 1, 1, 8, o), rect(x + 10, y, 1, 8, o),
            fill([(x + 3, y + 1), (x + 11, y), (x + 11, y + 2), (x + 3, y + 3)], o)]


def magnet(x, y, o=1):
    """A horseshoe magnet, poles down; 10 wide, 11 tall."""
    return [spath("M%s %sv-5a3 3 0 0 1 6 0v5" % (f(x + 2), f(y + 9)), o, w=4),
            rect(x, y + 8, 4, 3, o * .5), rect(x + 6, y + 8, 4, 3, o * .5)]


def pattern_bar(x, y, w, h, o=1):
    """A pattern clip as the sequencer draws it: a header and notes inside."""
    return [box(x, y, w, h, o), rect(x + 1, y + 1, w - 2, 2, o * .6),
            rect(x + 3, y + h - 4, 2, 1, o), rect(x + 6, y + h - 6, 2, 1, o), rect(x + 9, y + h - 5, 2, 1, o)]


def circle_arrow(cx, cy, r, start, end, o=1, head=3, w=1.5):
    """An arc from angle start to end (degrees, clockwise from east) with a head at the end."""
    a0, a1 = math.radians(start), math.radians(end)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if abs(end - start) > 180 else 0
    sweep = 1 if end > start else 0
    d = "M%s %s A%s %s 0 %d %d %s %s" % (f(x0), f(y0), f(r), f(r), large, sweep, f(x1), f(y1))
    tx, ty = -math.sin(a1), math.cos(a1)
    if not sweep:
        tx, ty = -tx, -ty
    nx, ny = -ty, tx
    tip = (x1 + tx * head, y1 + ty * head)
    return [spath(d, o, w=w), fill([tip, (x1 + nx * head, y1 + ny * head), (x1 - nx * head, y1 - ny * head)], o)]


def envelope_shape(x, y, w, h, o=1):
    """An attack-decay-sustain-release outline."""
    return [line([(x, y + h), (x + w * .25, y), (x + w * .45, y + h * .45), (x + w * .75, y + h * .45),
                  (x + w, y + h)], o, join="round")]


def eye(cx, cy, o=1):
    return [spath("M%s %sq6 -6 12 0q-6 6 -12 0z" % (f(cx - 6), f(cy)), o), disc(cx, cy, 2, o)]


def slash(x0, y0, x1, y1, size, shapes):
    """Shapes crossed out: a gap cut along the slash, then the slash itself."""
    return [cut(shapes, [line([(x0, y0), (x1, y1)], c="#000", w=3.5)], size),
            line([(x0, y0), (x1, y1)], w=1.5)]


def trash(x, y, o=1):
    """A bin 10 wide, 12 tall."""
    return [rect(x, y + 1, 10, 1, o), rect(x + 3, y, 4, 1, o),
            path("M%s %sh8l-1 9h-6z" % (f(x + 1), f(y + 3)), o * .35),
            spath("M%s %sh7l-1 8.5h-5z" % (f(x + 1.5), f(y + 3)), o),
            rect(x + 4, y + 5, 1, 5, o * .7), rect(x + 6, y + 5, 1, 5, o * .7)]


def clipboard(x, y, w, h, o=1):
    return [box(x, y + 1, w, h - 1, o, rx=1), rect(x + w / 2 - 2, y, 4, 3, o),
            rect(x + 2, y + 5, w - 4, 1, o * .5), rect(x + 2, y + 7, w - 4, 1, o * .5), rect(x + 2, y + 9, w - 6, 1, o * .5)]


def scissors(cx, cy, s, o=1):
    """Open scissors, blades up; s scales the drawing."""
    return [line([(cx - 3 * s, cy - 7 * s), (cx + 1.5 * s, cy + 2 * s)], o, w=1.2 * s),
            line([(cx + 3 * s, cy - 7 * s), (cx - 1.5 * s, cy + 2 * s)], o, w=1.2 * s),
            ring(cx - 2.5 * s, cy + 4 * s, 2 * s, o, w=1.2 * s), ring(cx + 2.5 * s, cy + 4 * s, 2 * s, o, w=1.2 * s)]


def two_pages(x, y, s, o=1):
    """The copy glyph: a page behind a page."""
    return [box(x, y, s, s, o * .5, rx=1), rect(x + 3, y + 3, s, s, o * .35, rx=1), box(x + 3, y + 3, s, s, o, rx=1)]


def check_mark(x, y, s, o=1, w=2):
    return [line([(x, y + s * .5), (x + s * .35, y + s * .85), (x + s, y)], o, w=w, join="round", cap="round")]


def star(cx, cy, r_out, r_in, points=5, o=1):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [fill(pts, o)]


def triangle_right(x, y, h, o=1):
    return [fill([(x, y), (x + h / 2, y + h / 2), (x, y + h)], o)]


def track_lanes(x, y, w, o=1):
    return [rect(x, y, w, 3, o * .5), rect(x, y + 5, w, 3, o * .5)]


def mouse(button, o=1):
    out = [spath("M4.5 6.5a3.5 4 0 0 1 7 0v3a3.5 4 0 0 1 -7 0z", o), line([(4.5, 6.5), (11.5, 6.5)], o * .6),
           rect(7.5, 1, 1, 3, o * .6)]
    if button == "left":
        out.append(path("M5 6.5a3 3.5 0 0 1 3 -3.5v3.5z", o))
    elif button == "right":
        out.append(path("M11 6.5a3 3.5 0 0 0 -3 -3.5v3.5z", o))
    else:
        out.append(rect(7, 4, 2, 4, o, rx=1))
    return out


# ------------------------------------------------------------- generator frame

def generator(fn_or_shapes, steps=48, amp=4.5):
    """Generator kinds: a waveform across a rounded frame."""
    frame = [box(1, 2, 14, 12, .45, rx=2)]
    if callable(fn_or_shapes):
        return frame + [wave(fn_or_shapes, 2.5, 13.5, 8, amp, steps, w=1.25)]
    return frame + fn_or_shapes


def effect(shapes):
    """Effect kinds: a glyph in a box with an input and an output jack."""
    return [rect(1, 2, 14, 12, .25, rx=2), rect(0, 7, 1, 2, .6), rect(15, 7, 1, 2, .6)] + shapes


def square_wave(t):
    return 1 if (t * 2) % 2 < 1 else -1


def saw_wave(t):
    p = (t * 2) % 1
    return 1 - 2 * p


def triangle_wave(t):
    p = (t * 2) % 1
    return 1 - 4 * p if p < .5 else -3 + 4 * p


@image()
def GeneratorDefault():
    return generator([wave(lambda t: math.sin(2 * math.pi * t), 2.5, 8, 8, 3.5, 24, w=1.25),
                      line([(8, 4.5), (10.75, 4.5), (10.75, 11.5), (13.5, 11.5)], w=1.25)])


@image()
def GeneratorSine():
    return generator(lambda t: math.sin(2 * math.pi * t))


@image()
def GeneratorSquare():
    return generator([line([(2.5, 11.5), (2.5, 4.5), (8, 4.5), (8, 11.5), (13.5, 11.5), (13.5, 4.5)], w=1.25)])


@image()
def GeneratorSaw():
    return generator([line([(2.5, 11.5), (8, 4.5), (8, 11.5), (13.5, 4.5), (13.5, 11.5)], w=1.25)])


@image()
def GeneratorTriangle():
    return generator([line([(2.5, 8), (4.75, 4.5), (9.25, 11.5), (12.25, 6.5), (13.5, 8)], w=1.25, join="round")])


@image()
def GeneratorNoise():
    ys = [6, 10, 5, 9, 11, 4, 8, 6, 11, 7, 5]
    pts = []
    for i, y in enumerate(ys):
        x = 2.5 + i * 1.1
        pts += [(x, y + .5), (x + 1.1, y + .5)]
    return generator([line(pts, w=1)])


@image()
def GeneratorSample():
    bars = [1, 3, 5, 4, 2, 4, 3, 2, 1, 1, 0]
    return generator([rect(3 + i, 8 - h - .5, 1, 2 * h + 1, 1 if i % 2 == 0 else .7) for i, h in enumerate(bars)])


@image()
def GeneratorWaveTable():
    return generator([wave(lambda t: math.sin(2 * math.pi * t), 4, 13.5, 6.5, 2.5, 24, o=.4),
                      wave(lambda t: triangle_wave(t / 2 + .25) * .9, 3.25, 12.75, 8, 2.5, 24, o=.7),
                      wave(lambda t: saw_wave(t / 2 + .5), 2.5, 12, 9.5, 2.5, 24)])


@image()
def GeneratorFM2Op():
    return generator([box(3, 4, 4, 4), box(9, 8, 4, 4), line([(7, 6), (11, 6), (11, 8)], .7)])


@image()
def GeneratorFM3Op():
    return generator([box(2, 4, 4, 4), box(6, 8, 4, 4, .8), box(10, 4, 4, 4), line([(4, 8), (4, 10), (6, 10)], .6),
                      line([(12, 8), (12, 10), (10, 10)], .6)])


@image()
def GeneratorFM4Op():
    return generator([box(2, 3, 5, 5), box(9, 3, 5, 5), box(2, 8, 5, 5, .7), box(9, 8, 5, 5, .7)])


@image()
def GeneratorExpression():
    # A plotted curve over two axes: a wave described by a formula.
    return generator([line([(3.5, 4), (3.5, 12.5), (13, 12.5)], .55),
                      wave(lambda t: math.sin(5 * t) * (1 - t * .6), 4.5, 13, 8.5, 3.5, 32, w=1.25)])


@image()
def GeneratorSoundFont():
    return generator([rect(3, 4, 10, 8, .3), rect(5, 4, 1, 8, .8), rect(8, 4, 1, 8, .8), rect(11, 4, 1, 8, .8),
                      rect(4, 4, 3, 4), rect(7, 4, 3, 4), rect(10, 4, 2, 4)])


# ---------------------------------------------------------------- effect kinds

@image()
def EffectVolume():
    return effect(speaker(3, 4.5) + [spath("M11 5a4 4 0 0 1 0 6", w=1.25), spath("M12.5 3.5a6 6 0 0 1 0 9", .6)])


@image()
def EffectPan():
    return effect([rect(3, 7, 10, 2, .6), fill([(2, 8), (5, 5), (5, 11)]), fill([(14, 8), (11, 5), (11, 11)]),
                   rect(7, 5, 2, 6)])


@image()
def EffectFilter():
    return effect([line([(2.5, 6.5), (8, 6.5)], w=1.25),
                   spath("M8 6.5c2 0 2.5 -1.5 3 -1.5s1 4 2.5 7.5", w=1.25, join="round")])


@image()
def EffectEQ():
    return effect([rect(3, 9, 2, 3), rect(5.5 + .5, 5, 2, 7), rect(9, 7, 2, 5), rect(12, 10, 1, 2),
                   rect(3, 5, 2, 3, .3), rect(9, 4, 2, 2, .3)])


@image()
def EffectBitCrusher():
    return effect([line([(3.5, 12.5), (3.5, 10.5), (5.5, 10.5), (5.5, 8.5), (7.5, 8.5), (7.5, 6.5), (9.5, 6.5),
                         (9.5, 4.5), (12.5, 4.5)], w=1.25), line([(3.5, 12), (12.5, 4)], .4)])


@image()
def EffectDelay():
    return effect([rect(3, 4, 2, 8), rect(6, 5, 2, 6, .75), rect(9, 6, 2, 4, .5), rect(12, 7, 1, 2, .3)])


@image()
def EffectReverb():
    return effect([rect(3, 4, 1, 8), rect(5, 5, 1, 6, .85), rect(6, 6, 1, 5, .7), rect(7, 5, 1, 6, .7),
                   rect(8, 6, 1, 4, .55), rect(9, 7, 1, 3, .5), rect(10, 6, 1, 4, .4), rect(11, 7, 1, 2, .3),
                   rect(12, 7, 1, 2, .2)])


@image()
def EffectChorus():
    return effect([wave(lambda t: math.sin(2 * math.pi * t), 2.5, 13.5, 7, 2.5, 32, w=1.25),
                   wave(lambda t: math.sin(2 * math.pi * t + .9), 2.5, 13.5, 9, 2.5, 32, o=.5, w=1.25)])


@image()
def EffectChain():
    # Three stages in a row, the sound passing from one to the next.
    return effect([rect(3, 6, 3, 4), rect(6, 7.5, 1, 1, .7), rect(7, 6, 2, 4), rect(9, 7.5, 1, 1, .7),
                   rect(10, 6, 3, 4)])


# ---------------------------------------------------------- channels and kinds

@image(32)
def ChannelTypeInstrument():
    return keyboard(3, 8, 26, 17, 7) + [rect(3, 4, 26, 2, .5)]


@image(32)
def ChannelTypeEffectChain():
    return [box(2, 11, 8, 10, rx=2), box(12, 11, 8, 10, .8, rx=2), box(22, 11, 8, 10, .6, rx=2),
            rect(10, 15, 2, 2), rect(20, 15, 2, 2), rect(4, 14, 4, 4, .5), rect(14, 14, 4, 4, .4),
            rect(24, 14, 4, 4, .3)]


@image(32)
def ChannelTypeTrack():
    return [rect(2, 5, 28, 6, .35), rect(4, 6, 10, 4), rect(18, 6, 6, 4, .8), rect(2, 13, 28, 6, .35),
            rect(8, 14, 14, 4, .8), rect(2, 21, 28, 6, .35), rect(3, 22, 5, 4), rect(14, 22, 12, 4)]


@image(32)
def ChannelTypeWav():
    bars = [2, 5, 9, 6, 11, 8, 4, 7, 10, 6, 3, 5, 8, 4, 2, 3, 1]
    return [rect(3 + i * 1.5 + .25, 16 - h, 1, 2 * h, 1 if i % 2 == 0 else .7) for i, h in enumerate(bars)] + \
        [rect(2, 15.5, 28, 1, .3)]


@image()
def MasterChannel():
    return [rect(2, 3, 2, 10, .35), rect(2, 7, 2, 6), rect(5, 3, 2, 10, .35), rect(5, 5, 2, 8), rect(8, 7, 1, 2, .6)] + \
        speaker(9, 4)


@image()
def Instrument():
    return keyboard(1, 3, 14, 10, 7)


@image()
def Famicom():
    return [rect(1, 5, 14, 8, .35, rx=1), box(1, 5, 14, 8, rx=1), rect(4, 3, 8, 3), rect(3, 8, 4, 1, .8),
            rect(9, 8, 4, 1, .8), rect(3, 10, 2, 1, .6), rect(11, 10, 2, 1, .6)]


@image()
def GameBoy():
    return [box(3, 1, 10, 14, rx=1), rect(5, 3, 6, 5, .5), rect(5, 10, 1, 3), rect(4, 11, 3, 1), rect(9, 11, 1, 1),
            rect(11, 10, 1, 1)]


@image()
def YM():
    out = [rect(3, 3, 10, 10, .35), box(3, 3, 10, 10), disc(5.5, 5.5, 1)]
    for i in range(4):
        out += [rect(1, 4 + 2 * i, 2, 1), rect(13, 4 + 2 * i, 2, 1)]
    return out


# -------------------------------------------------------------------- toolbar

@image(24)
def File():
    return page(4, 2, 16, 20, 5) + [rect(7, 11, 10, 1, .5), rect(7, 14, 10, 1, .5), rect(7, 17, 7, 1, .5)]


@image(24)
def Open():
    return folder(1, 4, 20, 16, open_=True)


@image(24)
def Save():
    return floppy(3, 3, 18)


@image(24)
def Export():
    return [line([(9.5, 6.5), (3.5, 6.5), (3.5, 20.5), (17.5, 20.5), (17.5, 15)]), rect(4, 7, 13, 13, .3)] + \
        [spath("M8 15c0-5 3-8 9-8", w=2)] + [fill([(16, 3), (22, 7), (16, 11)])]


@image(24)
def Copy():
    return [box(3, 2, 13, 15, .6, rx=1), rect(8, 7, 13, 15, .3, rx=1), box(8, 7, 13, 15, rx=1),
            rect(11, 11, 7, 1, .6), rect(11, 14, 7, 1, .6), rect(11, 17, 5, 1, .6)]


@image(24)
def Cut():
    return scissors(12, 12, 1.4)


@image(24)
def Paste():
    return [box(3, 4, 14, 17, .7, rx=1), rect(7, 2, 6, 4, rx=1), rect(10, 9, 11, 13, .35, rx=1),
            box(10, 9, 11, 13, rx=1), rect(13, 13, 5, 1, .6), rect(13, 16, 5, 1, .6)]


@image(24)
def Undo():
    return [spath("M7 9h8a5 5 0 0 1 0 10h-7", w=2), fill([(2, 9), (8, 3), (8, 15)])]


@image(24)
def Redo():
    return [spath("M17 9h-8a5 5 0 0 0 0 10h7", w=2), fill([(22, 9), (16, 3), (16, 15)])]


@image(24)
def Config():
    return gear(12, 12, 10, 7.5, 3, teeth=8)


@image(24)
def Play():
    return [fill([(6, 3), (20, 12), (6, 21)])]


@image(24)
def Pause():
    return [rect(6, 4, 4, 16), rect(14, 4, 4, 16)]


@image(24)
def Rewind():
    return [rect(3, 5, 2, 14), fill([(5, 12), (13, 5), (13, 19)]), fill([(12, 12), (20, 5), (20, 19)])]


@image(24)
def PopupPiano():
    return keyboard(2, 10, 20, 11, 7) + [fill([(8, 7), (12, 3), (16, 7)]), rect(2, 8, 21, 1, .4)]


@image(24)
def QwertyPiano():
    out = []
    for row, (y, n, off) in enumerate([(4, 5, 2), (9, 5, 3), (14, 4, 4)]):
        for i in range(n):
            out.append(box(off + i * 4, y, 4, 4, 1 if row < 2 else .8))
    out += [rect(5, 19, 14, 2, .6)]
    return out


@image(24)
def Help():
    return [ring(12, 12, 9.5, .45),
            spath("M8.5 9.5a3.5 3.5 0 1 1 5 3c-1.2 .7 -1.5 1.3 -1.5 2.5v1", w=2, join="round"), rect(11, 18, 2, 2)]


# ------------------------------------------------------------ files and folders

@image()
def FileFile():
    return page(3, 1, 10, 14, 3)


@image()
def FileFolder():
    return folder(1, 2, 14, 12)


@image()
def Folder():
    return folder(1, 2, 14, 12)


@image()
def FolderOpen():
    return folder(1, 2, 13, 12, open_=True)


@image()
def FileComputer():
    return [box(1, 2, 14, 10, rx=1), rect(3, 4, 10, 6, .35), rect(7, 12, 2, 2), rect(4, 14, 8, 1)]


@image()
def FileDesktop():
    return [box(1, 2, 14, 10, rx=1), rect(3, 4, 2, 2), rect(3, 7, 2, 2), rect(7, 4, 6, 5, .35), rect(7, 12, 2, 2),
            rect(4, 14, 8, 1)]


@image()
def FileDisk():
    return [box(1, 4, 14, 9, rx=1), rect(2, 9, 12, 1, .5), rect(11, 10.5, 2, 1), rect(8, 10.5, 2, 1, .6),
            rect(2, 5, 12, 4, .25)]


@image()
def FileDocuments():
    return [box(2, 1, 9, 11, .5), rect(5, 4, 9, 11, .3), box(5, 4, 9, 11), rect(7, 7, 5, 1, .6), rect(7, 9, 5, 1, .6),
            rect(7, 11, 3, 1, .6)]


@image()
def FileDownload():
    return [rect(7, 1, 2, 7), fill([(4, 7), (12, 7), (8, 11)]), line([(1.5, 10), (1.5, 14.5), (14.5, 14.5), (14.5, 10)])]


@image()
def FileHome():
    return [cut([fill([(8, 1), (15, 8), (13, 8), (13, 15), (3, 15), (3, 8), (1, 8)])], [rect(7, 10, 2, 5, c="#000")], 16)]


@image(32)
def Storage():
    return folder(2, 5, 28, 22) + [rect(8, 15, 16, 2, .5), rect(8, 19, 12, 2, .5)]


@image(32)
def DemoSongs():
    # A record with a tune on it.
    return [ring(16, 16, 13.5, .5), ring(16, 16, 9.5, .25), cut([disc(16, 16, 3.5)], [disc(16, 16, 1.5, c="#000")], 32)] + \
        beamed_notes(18, 2)


@image(32)
def ExportAudio():
    bars = [2, 5, 8, 5, 10, 7, 3, 6, 4, 2]
    return [rect(2 + i * 2, 16 - h, 1, 2 * h, 1 if i % 2 else .7) for i, h in enumerate(bars)] + \
        arrow_right(20, 16, 11)


@image(32)
def ExportMidi():
    return [rect(2, 8, 4, 2), rect(7, 12, 6, 2), rect(4, 16, 5, 2, .8), rect(11, 20, 6, 2), rect(2, 24, 8, 2, .8),
            rect(1, 5, 1, 23, .4), rect(2, 27, 18, 1, .4)] + arrow_right(20, 16, 11)


# -------------------------------------------------------------- messages (colour)

def message(colour, glyph):
    return [cut([disc(16, 16, 14, c=colour)], black(glyph), 32)] if glyph else [disc(16, 16, 14, c=colour)]


@image(32)
def MessageError():
    return message(DARK_RED, cross(16, 16, 6, w=3.5))


@image(32)
def MessageNo():
    return message(DARK_RED, [rect(8, 14, 16, 4)])


@image(32)
def MessageYes():
    return message(GOOD_GREEN, check_mark(9, 10, 14, w=3.5))


@image(32)
def MessageCancel():
    return message(CANCEL_GREY, cross(16, 16, 6, w=3.5))


@image(32)
def MessageInfo():
    return message(INFO_BLUE, [rect(14, 14, 4, 11), rect(14, 7, 4, 4)])


@image(32)
def MessageQuestion():
    return message(INFO_BLUE, [spath("M10.5 12a5.5 5.5 0 1 1 8 5c-1.8 1 -2.5 2 -2.5 4", w=3.5, join="round"),
                               rect(14, 23, 4, 4)])


# ------------------------------------------------------------------- warnings

def warning_triangle(colour):
    tri = fill([(8, 1), (15.5, 14.5), (.5, 14.5)], c=colour)
    return [cut([tri], [rect(7, 5, 2, 5, c="#000"), rect(7, 11, 2, 2, c="#000")], 16)]


@image()
def Warning():
    return warning_triangle(DARK_RED)


@image()
def WarningYellow():
    return warning_triangle(YELLOW)


@image()
def WarningGood():
    return [cut([disc(8, 8, 7, c=GOOD_GREEN)], black(check_mark(4, 5, 8, w=2)), 16)]


# ---------------------------------------------------------------------- tiles

@image(4)
def Check():
    return [rect(0, 0, 4, 4, c="#9a9a9a"), rect(0, 0, 2, 2, c="#cccccc"), rect(2, 2, 2, 2, c="#cccccc")]


@image(4)
def YellowChecker():
    return [rect(0, 0, 4, 4, c="#20232b"), rect(0, 0, 2, 2, c=YELLOW), rect(2, 2, 2, 2, c=YELLOW)]


# --------------------------------------------------------------- small images

@image(12)
def PlusSmall():
    return plus(6, 6, 4)


@image(12)
def MinusSmall():
    return minus(6, 6, 4)


@image(12)
def PlaySmall():
    return [fill([(3, 2), (10, 6), (3, 10)])]


@image(12)
def SaveSmall():
    return floppy(1, 1, 10)


@image(12)
def GhostSmall():
    return [cut([path("M2 11v-6a4 4 0 0 1 8 0v6l-1.33-1.5l-1.33 1.5l-1.34-1.5l-1.33 1.5l-1.34-1.5z")],
                [rect(4, 4, 1, 2, c="#000"), rect(7, 4, 1, 2, c="#000")], 12)]


# --------------------------------------------------------------------- vertices

# Small enough that a circle would blur: drawn pixel by pixel.

@image(8)
def Vertex():
    return pixels(["..XXXX..", ".XXXXXX.", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", ".XXXXXX.", "..XXXX.."])


@image(8)
def PowVertex():
    return pixels(["...XX...", "..XXXX..", ".XXXXXX.", "XXXXXXXX", "XXXXXXXX", ".XXXXXX.", "..XXXX..", "...XX..."])


@image(8)
def NoteParamVertex():
    return [rect(1, 1, 6, 6, .5), box(1, 1, 6, 6)]


@image(8)
def NoteParamVertexHover():
    return [rect(0, 0, 8, 8, .5), rect(1, 1, 6, 6)]


@image(6)
def VertexCompact():
    return pixels([".XXXX.", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", ".XXXX."])


@image(6)
def PowVertexCompact():
    return pixels(["..XX..", ".XXXX.", "XXXXXX", "XXXXXX", ".XXXX.", "..XX.."])


# ---------------------------------------------------------------------- gizmos

@image()
def GizmoMove():
    return [rect(7, 3, 2, 10), rect(3, 7, 10, 2), fill([(8, 0), (11, 3), (5, 3)]), fill([(8, 16), (11, 13), (5, 13)]),
            fill([(0, 8), (3, 5), (3, 11)]), fill([(16, 8), (13, 5), (13, 11)])]


@image()
def GizmoEqual():
    return [rect(3, 4, 10, 3), rect(3, 9, 10, 3)]


def gizmo_arrow(direction):
    shapes = [rect(2, 7, 8, 2), fill([(9, 3), (14, 8), (9, 13)])]
    transforms = {"E": "", "W": "rotate(180 8 8)", "N": "rotate(-90 8 8)", "S": "rotate(90 8 8)"}
    return ['<g transform="%s">%s</g>' % (transforms[direction], "".join(shapes))]


def gizmo_double(vertical):
    shapes = [rect(4, 7, 8, 2), fill([(5, 3), (0, 8), (5, 13)]), fill([(11, 3), (16, 8), (11, 13)])]
    return ['<g transform="%s">%s</g>' % ("rotate(90 8 8)" if vertical else "", "".join(shapes))]


@image()
def GizmoResizeE():
    return gizmo_arrow("E")


@image()
def GizmoResizeW():
    return gizmo_arrow("W")


@image()
def GizmoResizeN():
    return gizmo_arrow("N")


@image()
def GizmoResizeS():
    return gizmo_arrow("S")


@image()
def GizmoResizeEW():
    return gizmo_double(False)


@image()
def GizmoResizeNS():
    return gizmo_double(True)


# ------------------------------------------------------------ editing and misc

@image()
def AccordionAdd():
    return [box(1, 1, 14, 14, .5, rx=1)] + plus(8, 8, 4)


@image()
def AccordionCollapse():
    return [line([(3.5, 10.5), (8, 6), (12.5, 10.5)], w=2)]


@image()
def AccordionExpand():
    return [line([(3.5, 5.5), (8, 10), (12.5, 5.5)], w=2)]


@image()
def AccordionNavigate():
    return [line([(5.5, 3.5), (10, 8), (5.5, 12.5)], w=2)]


@image()
def Add():
    return plus(8, 8, 6)


@image()
def AddTrack():
    return [rect(1, 3, 9, 3, .5), rect(1, 8, 9, 3, .5)] + plus(12, 11, 3.5)


@image()
def DeleteTrack():
    return [rect(1, 3, 9, 3, .5), rect(1, 8, 9, 3, .5)] + cross(12, 11, 2.5, w=1.75)


@image()
def ArrowLeft():
    return [line([(10.5, 2.5), (5, 8), (10.5, 13.5)], w=2)]


@image()
def ArrowRight():
    return [line([(5.5, 2.5), (11, 8), (5.5, 13.5)], w=2)]


@image()
def ButtonLeft():
    return [fill([(11, 3), (5, 8), (11, 13)])]


@image()
def ButtonRight():
    return [fill([(5, 3), (11, 8), (5, 13)])]


@image()
def DropDownArrow():
    return [fill([(4, 6), (12, 6), (8, 11)])]


@image()
def Automation():
    return [rect(1, 14, 14, 1, .4),
            line([(2, 11), (6, 5), (10, 9), (14, 3)], w=1.25, join="round"), disc(2, 11, 1.5), disc(6, 5, 1.5),
            disc(10, 9, 1.5), disc(14, 3, 1.5)]


@image()
def Broom():
    # A handle and a fan of bristles, the gaps between them cut out.
    head = fill([(6, 6), (10, 10), (7, 15), (1, 15), (1, 11)])
    return [line([(14.5, 1.5), (8.5, 7.5)], w=1.5), rect(6, 6, 1, 1),
            cut([head], [line([(3, 15), (5.5, 11.5)], c="#000", w=.8), line([(5.5, 15), (7.5, 12.5)], c="#000", w=.8)],
                16)]


@image()
def Clean():
    return star(6, 9, 5, 1.5, 4) + star(12, 4, 3, 1, 4, .7) + star(12.5, 12.5, 2, .7, 4, .5)


@image()
def CheckBoxNo():
    return [box(2, 2, 12, 12, rx=1)]


@image()
def CheckBoxYes():
    return [rect(2, 2, 12, 12, .3, rx=1), box(2, 2, 12, 12, rx=1)] + check_mark(4.5, 5, 7, w=1.75)


@image()
def RadioButtonOff():
    return [ring(8, 8, 5.5)]


@image()
def RadioButtonOn():
    return [ring(8, 8, 5.5), disc(8, 8, 3)]


@image()
def LoopPoint():
    return [rect(3, 1, 2, 14), fill([(5, 1), (13, 4), (5, 7)])]


@image()
def ClearLoopPoint():
    return [rect(2, 1, 2, 14, .5), fill([(4, 1), (10, 3.5), (4, 6)], .5)] + cross(11, 11, 3, w=1.75)


@image()
def ReleasePoint():
    return [rect(7, 1, 2, 14), line([(1, 4), (7, 4)], .5), line([(9, 4.5), (14.5, 13)], .8, w=1.25)]


@image()
def Clock():
    return [ring(8, 8, 6.5), rect(7.5, 4, 1, 4.5), rect(7.5, 7.5, 3.5, 1), rect(7.5, 1.5, 1, 1, .6)]


@image()
def Collapse():
    return [rect(1, 7.5, 14, 1, .6), fill([(4, 1), (12, 1), (8, 6)]), fill([(4, 15), (12, 15), (8, 10)])]


@image()
def Expand():
    return [rect(1, 7.5, 14, 1, .6), fill([(8, 0), (12, 5), (4, 5)]), fill([(8, 16), (12, 11), (4, 11)])]


@image()
def ConfigGeneral():
    return gear(8, 8, 7, 5, 2)


@image()
def ConfigFFmpeg():
    out = [rect(1, 2, 14, 12, .35), box(1, 2, 14, 12), rect(4, 2, 1, 12), rect(11, 2, 1, 12)]
    for y in (4, 7, 10):
        out += [rect(2, y, 1, 2), rect(13, y, 1, 2)]
    out += [fill([(6.5, 5.5), (10, 8), (6.5, 10.5)])]
    return out


@image()
def ConfigInput():
    # The mouse pointer: how the mouse and the trackpad behave.
    return [cut([fill([(3, 1), (13, 10), (8.5, 10.5), (11, 15), (9, 16), (6.5, 11.5), (3, 14)])],
                [fill([(5, 5.5), (9, 9), (7.5, 9.5), (5, 11)], c="#000")], 16), fill([(5, 5.5), (9, 9), (7.5, 9.5), (5, 11)], .35)]


@image()
def ConfigMIDI():
    # The five-pin socket of the instrument cable.
    return [ring(8, 8, 6.5), rect(7, 2, 2, 2, .6), disc(4.5, 8, 1), disc(11.5, 8, 1), disc(5.5, 11, 1),
            disc(10.5, 11, 1), disc(8, 12, 1)]


@image()
def ConfigKeys():
    out = []
    for y, n, off in [(3, 4, 1), (7, 4, 2), (11, 3, 3)]:
        for i in range(n):
            out.append(box(off + i * 3.5, y, 3, 3))
    return out


@image()
def ConfigMixer():
    return [rect(2, 1, 2, 14, .35), rect(7, 1, 2, 14, .35), rect(12, 1, 2, 14, .35), rect(1, 9, 4, 2), rect(6, 4, 4, 2),
            rect(11, 11, 4, 2)]


@image()
def Mixer():
    return [rect(3, 1, 1, 14, .5), rect(8, 1, 1, 14, .5), rect(12, 1, 1, 14, .5), rect(1, 9, 5, 3), rect(6, 3, 5, 3),
            rect(10, 11, 5, 3)]


@image()
def ConfigMobile():
    return [box(4, 1, 8, 14, rx=1), rect(5, 3, 6, 9, .35), rect(7, 13, 2, 1)]


@image()
def ConfigSound():
    return speaker(1, 4) + [spath("M10 5a4 4 0 0 1 0 6", w=1.25), spath("M12 2.5a7 7 0 0 1 0 11", .6, w=1.25)]


@image()
def ConfigUserInterface():
    return [box(1, 2, 14, 12, rx=1), rect(1, 2, 14, 3), rect(3, 7, 4, 5, .5), rect(8, 7, 5, 2, .5),
            rect(8, 10, 5, 2, .5)]


@image()
def Dialog():
    return [rect(2, 3, 12, 10, .25), box(1, 2, 14, 12, rx=1), rect(1, 2, 14, 3), rect(9, 10, 4, 2, .7)]


@image()
def Delete():
    return cross(8, 8, 5, w=2)


@image()
def Drag():
    return [disc(6, 4, 1.25), disc(10, 4, 1.25), disc(6, 8, 1.25), disc(10, 8, 1.25), disc(6, 12, 1.25),
            disc(10, 12, 1.25)]


@image()
def Duplicate():
    return [box(1, 1, 10, 10, .5, rx=1), rect(5, 5, 10, 10, .3, rx=1), box(5, 5, 10, 10, rx=1)] + plus(10, 10, 3)


@image()
def Dynamics():
    return [rect(1, 14, 14, 1, .4), rect(1, 1, 1, 14, .4), line([(2, 14), (9, 7), (14.5, 5)], w=1.5, join="round"),
            line([(9, 7), (14, 2)], .35)]


@image()
def EnvResize():
    return [rect(7.5, 2, 1, 12, .5), rect(3, 7, 10, 2), fill([(0, 8), (4, 4), (4, 12)]), fill([(16, 8), (12, 4), (12, 12)])]


@image()
def Follow():
    return [rect(3, 1, 2, 14), fill([(1, 1), (7, 1), (4, 4)]), rect(7, 7, 4, 2, .6)] + [fill([(10, 4), (15, 8), (10, 12)])]


@image()
def PlayHead():
    return [fill([(3, 1), (13, 1), (13, 4), (8, 8), (3, 4)]), rect(7, 7, 2, 9)]


@image()
def Input():
    return [line([(8.5, 1.5), (14.5, 1.5), (14.5, 14.5), (8.5, 14.5)], .6)] + arrow_right(1, 8, 11)


@image()
def Output():
    return [line([(7.5, 1.5), (1.5, 1.5), (1.5, 14.5), (7.5, 14.5)], .6)] + arrow_right(5, 8, 11)


@image()
def LFO():
    return [wave(lambda t: math.sin(2 * math.pi * t), 1.5, 14.5, 9, 4, 40, w=1.25), rect(1, 2, 5, 1, .5),
            rect(10, 2, 5, 1, .5), rect(1, 1, 1, 3, .5), rect(14, 1, 1, 3, .5)]


@image()
def Link():
    return [spath("M7 5.5h-2.5a2.5 2.5 0 0 0 0 5h2.5", w=1.5), spath("M9 5.5h2.5a2.5 2.5 0 0 1 0 5h-2.5", w=1.5),
            rect(5, 7.25, 6, 1.5)]


@image()
def Unlink():
    return [spath("M6 5.5h-1.5a2.5 2.5 0 0 0 0 5h1.5", w=1.5), spath("M10 5.5h1.5a2.5 2.5 0 0 1 0 5h-1.5", w=1.5),
            rect(7.5, 1, 1, 3, .6), rect(7.5, 12, 1, 3, .6)]


@image()
def Loop():
    return circle_arrow(8, 8, 5.5, 200, 430)


@image()
def LoopNone():
    return [rect(1, 7, 10, 2)] + [fill([(10, 4), (14, 8), (10, 12)])] + [rect(14, 3, 1, 10, .6)]


@image()
def LoopPattern():
    return [rect(5, 6, 6, 4, .5)] + circle_arrow(8, 8, 6, 200, 430, w=1.25)


@image()
def LoopSelection():
    return [line([(4.5, 4.5), (2.5, 4.5), (2.5, 11.5), (4.5, 11.5)], .7),
            line([(11.5, 4.5), (13.5, 4.5), (13.5, 11.5), (11.5, 11.5)], .7)] + circle_arrow(8, 8, 3.5, 200, 430, w=1.25, head=2.5)


@image()
def Maximize():
    return [box(2, 2, 12, 12), rect(2, 2, 12, 3)]


@image()
def Metronome():
    return [closed([(5.5, 1.5), (10.5, 1.5), (13.5, 14.5), (2.5, 14.5)]), rect(3, 11, 10, 1, .6),
            line([(8, 12), (12.5, 3)], w=1.5), rect(9.5, 6.5, 2, 2)]


@image()
def More():
    return [disc(3, 8, 1.5), disc(8, 8, 1.5), disc(13, 8, 1.5)]


@image()
def MouseLeft():
    return mouse("left")


@image()
def MouseRight():
    return mouse("right")


@image()
def MouseWheel():
    return mouse("wheel")


@image()
def Music():
    return beamed_notes(2, 2)


@image()
def Song():
    return [rect(1, 3, 14, 1, .4), rect(1, 6, 14, 1, .4), rect(1, 9, 14, 1, .4), rect(1, 12, 14, 1, .4)] + note(5, 2)


@image()
def Project():
    return page(2, 1, 12, 14, 3) + note(4.5, 4)


@image()
def No():
    return cross(8, 8, 5, w=2.25)


@image()
def Yes():
    return check_mark(2, 3.5, 12, w=2.25)


@image()
def NoteParams():
    return [rect(1, 2, 6, 3), rect(8, 5, 6, 3, .7), rect(2, 10, 1, 5, .5), rect(4, 12, 1, 3), rect(6, 11, 1, 4, .5),
            rect(9, 9, 1, 6), rect(11, 13, 1, 2, .5), rect(13, 11, 1, 4)]


@image()
def Paint():
    return [line([(14, 1), (7.5, 7.5)], w=2), fill([(6, 7), (9, 10), (6, 13), (1, 15), (3, 10)])]


@image()
def PaintOff():
    return slash(2, 2, 14, 14, 16, [line([(14, 1), (7.5, 7.5)], .7, w=2),
                                    fill([(6, 7), (9, 10), (6, 13), (1, 15), (3, 10)], .7)])


@image()
def Pencil():
    return [cut([fill([(11, 1), (15, 5), (5, 15), (1, 15), (1, 11)])],
                [line([(9.5, 3.5), (12.5, 6.5)], c="#000", w=1), fill([(1, 12), (4, 15), (1, 15)], c="#000")], 16),
            fill([(1, 13), (3, 15), (1, 15)], .6)]


@image()
def WaveEdit():
    return [wave(lambda t: math.sin(2 * math.pi * t), 1.5, 9, 9, 4, 24, .6, w=1.25),
            fill([(13, 3), (15, 5), (9, 11), (7, 11), (7, 9)])]


@image()
def PatternCopy():
    return [box(1, 2, 10, 7, .5), rect(5, 7, 10, 7, .3), box(5, 7, 10, 7), rect(5, 7, 10, 2, .6)]


@image()
def PatternIncompatible():
    return slash(2, 14, 14, 2, 16, pattern_bar(1, 3, 14, 10, .7))


@image()
def PatternInstance():
    return pattern_bar(1, 1, 14, 9) + [rect(3, 12, 10, 3, .5), rect(3, 12, 4, 3)]


@image()
def PatternMove():
    return [box(1, 1, 10, 7), rect(1, 1, 10, 2, .6)] + [rect(11, 9, 1, 6), rect(8, 11.5, 7, 1),
                                                         fill([(11.5, 8), (13.5, 10), (9.5, 10)]),
                                                         fill([(11.5, 16), (13.5, 14), (9.5, 14)])]


@image()
def Piano():
    return keyboard(1, 2, 14, 12, 7)


@image()
def PianoDrag():
    return keyboard(1, 1, 14, 9, 7) + [rect(3, 12.5, 10, 1), fill([(1, 13), (4, 10.5), (4, 15.5)]),
                                       fill([(15, 13), (12, 10.5), (12, 15.5)])]


@image()
def Pin():
    return [rect(5, 1, 6, 2), rect(6, 3, 4, 5, .7), rect(3, 8, 10, 2), rect(7.5, 10, 1, 5)]


@image()
def Unpin():
    return [rect(5, 1, 6, 2, .6), rect(6, 3, 4, 5, .4), rect(3, 8, 10, 2, .6), rect(7.5, 10, 1, 5, .6)] + \
        [line([(2, 2), (14, 14)], w=1.5)]


@image()
def PlayHalf():
    return [fill([(3, 2), (14, 8), (3, 14)], .35), fill([(3, 2), (8.5, 5), (8.5, 11), (3, 14)])]


@image()
def PlayQuarter():
    return [fill([(3, 2), (14, 8), (3, 14)], .35), fill([(3, 2), (6, 3.65), (6, 12.35), (3, 14)])]


@image()
def Rec():
    return [disc(8, 8, 6)]


@image()
def Stop():
    return [rect(3, 3, 10, 10)]


@image()
def Preset():
    return [rect(2, 3, 9, 1, .6), rect(2, 6, 9, 1, .6), rect(2, 9, 5, 1, .6), rect(2, 12, 5, 1, .6)] + star(12, 11, 4, 1.7)


@image()
def Properties():
    return [rect(1, 3, 14, 1, .45), rect(1, 7.5, 14, 1, .45), rect(1, 12, 14, 1, .45), rect(9, 1, 2, 5), rect(4, 6, 2, 4),
            rect(11, 10, 2, 5)]


@image()
def Sliders():
    return [rect(2, 1, 1, 14, .45), rect(7.5, 1, 1, 14, .45), rect(13, 1, 1, 14, .45), rect(1, 9, 3, 3), rect(6.5, 4, 3, 3),
            rect(12, 10, 3, 3)]


@image()
def SliderThumb():
    return [cut([rect(5, 1, 6, 14, rx=1)], [rect(6, 7, 4, 2, c="#000")], 16)]


@image()
def Reload():
    return circle_arrow(8, 8, 5.5, -60, 240, w=1.5)


@image()
def Reorder():
    return [fill([(4, 1), (8, 5), (0, 5)]), rect(3, 5, 2, 5), fill([(12, 15), (16, 11), (8, 11)]), rect(11, 6, 2, 5)]


@image()
def SelectAll():
    return [rect(3, 3, 10, 10, .4), dashed_box(1, 1, 14, 14)]


@image()
def SelectNone():
    return [dashed_box(1, 1, 14, 14, .8)]


@image()
def Slide():
    return [rect(1, 11, 4, 3), rect(11, 2, 4, 3), line([(5, 12.5), (11, 3.5)], .7, w=1.25)]


@image()
def SlideClear():
    return [rect(1, 11, 4, 3, .5), rect(11, 2, 4, 3, .5), line([(5, 12.5), (11, 3.5)], .35, w=1.25)] + cross(11, 11, 3, w=1.75)


@image()
def SlideConcave():
    return [rect(1, 11, 3, 3, .5), rect(12, 2, 3, 3, .5), spath("M4 12.5c5 0 7 -4 8 -9", w=1.25)]


@image()
def SlideConvex():
    return [rect(1, 11, 3, 3, .5), rect(12, 2, 3, 3, .5), spath("M4 12.5c1 -5 3 -9 8 -9", w=1.25)]


@image()
def Snap():
    return magnet(3, 2)


@image()
def SnapOff():
    return slash(2, 2, 14, 14, 16, magnet(3, 2, .7))


@image()
def Sort():
    return [rect(1, 2, 9, 2), rect(1, 7, 6, 2), rect(1, 12, 3, 2), rect(12, 2, 2, 9), fill([(9.5, 10), (16.5, 10), (13, 14)])]


@image()
def TrimStart():
    return [rect(3, 1, 2, 14), rect(5, 1, 3, 2), rect(5, 13, 3, 2), rect(7, 6, 8, 4, .4), fill([(6, 8), (10, 4.5), (10, 11.5)])]


@image()
def TrimEnd():
    return [rect(11, 1, 2, 14), rect(8, 1, 3, 2), rect(8, 13, 3, 2), rect(1, 6, 8, 4, .4), fill([(10, 8), (6, 4.5), (6, 11.5)])]


@image()
def Type():
    return [cut([fill([(1, 4), (10, 4), (15, 8), (10, 12), (1, 12)])], [disc(10, 8, 1.5, c="#000")], 16)]


@image()
def UpDownPlus():
    return plus(8, 8, 4)


@image()
def UpDownMinus():
    return minus(8, 8, 4)


@image()
def Wait():
    return [rect(3, 1, 10, 2), rect(3, 13, 10, 2), closed([(4.5, 3), (11.5, 3), (8.5, 8), (11.5, 13), (4.5, 13), (7.5, 8)],
                                                          join="round"),
            fill([(6, 12.5), (10, 12.5), (8, 10)], .6)]


# --------------------------------------------------------------- menu images

@image()
def MenuCheckOn():
    return check_mark(2.5, 4, 11, w=2)


@image()
def MenuRadio():
    return [disc(8, 8, 3.5)]


@image()
def MenuStar():
    return star(8, 8.5, 7, 3)


@image()
def MenuFile():
    return page(3, 1, 10, 14, 3)


@image()
def MenuSave():
    return floppy(2, 2, 12)


@image()
def MenuExport():
    return [line([(6.5, 3.5), (2.5, 3.5), (2.5, 13.5), (12.5, 13.5), (12.5, 10)], .7), spath("M6 10c0-3.5 2-5.5 6-5.5", w=1.5),
            fill([(11, 1.5), (15, 4.5), (11, 7.5)])]


@image()
def MenuCopy():
    return [box(2, 1, 9, 10, .6, rx=1), rect(5, 5, 9, 10, .3, rx=1), box(5, 5, 9, 10, rx=1)]


@image()
def MenuPaste():
    return [box(2, 2, 10, 13, .7, rx=1), rect(5, 1, 4, 3), rect(7, 7, 8, 8, .35, rx=1), box(7, 7, 8, 8, rx=1)]


@image()
def MenuDuplicate():
    return [box(1, 1, 9, 9, .6, rx=1), rect(5, 5, 10, 10, .3, rx=1), box(5, 5, 10, 10, rx=1)] + plus(10, 10, 2.5, 1)


@image()
def MenuDelete():
    return cross(8, 8, 4.5, w=2)


@image()
def MenuTrash():
    return trash(3, 2)


@image()
def MenuPlay():
    return [fill([(4, 2), (13, 8), (4, 14)])]


@image()
def MenuMute():
    return speaker(1, 4) + cross(12, 8, 2.5, w=1.5)


@image()
def MenuSolo():
    # Headphones: listen to this one alone.
    return [spath("M2.5 11v-3a5.5 5.5 0 0 1 11 0v3", w=1.5), rect(1, 9, 4, 6, rx=1), rect(11, 9, 4, 6, rx=1)]


@image()
def MenuProperties():
    return [rect(2, 3, 12, 1, .5), rect(2, 7.5, 12, 1, .5), rect(2, 12, 12, 1, .5), rect(9, 2, 2, 3), rect(4, 6.5, 2, 3),
            rect(10, 11, 2, 3)]


@image()
def MenuReset():
    return [spath("M4 4.5a5 5 0 1 1 -1 4.5", w=1.5), fill([(1.5, 1.5), (6.5, 3), (3, 7)])]


@image()
def MenuReplace():
    return [spath("M3 7v-1.5a2.5 2.5 0 0 1 2.5 -2.5h6", w=1.5), fill([(11, 0), (14, 3), (11, 6)]),
            spath("M13 9v1.5a2.5 2.5 0 0 1 -2.5 2.5h-6", w=1.5), fill([(5, 10), (2, 13), (5, 16)])]


@image()
def MenuReplaceSelection():
    return [dashed_box(1, 1, 14, 14, .7), spath("M4.5 8.5v-1a2 2 0 0 1 2 -2h3.5", w=1.25), fill([(9.5, 3.5), (11.5, 5.5), (9.5, 7.5)]),
            spath("M11.5 7.5v1a2 2 0 0 1 -2 2h-3.5", w=1.25), fill([(6.5, 8.5), (4.5, 10.5), (6.5, 12.5)])]


@image()
def MenuSelectAll():
    return [rect(3, 3, 10, 10, .45), dashed_box(1, 1, 14, 14)]


@image()
def MenuClearSelection():
    return [dashed_box(1, 1, 14, 14, .6)] + cross(8, 8, 3, w=1.75)


@image()
def MenuDeleteSelection():
    return [rect(3, 3, 10, 10, .3), dashed_box(1, 1, 14, 14, .7)] + minus(8, 8, 4)


@image()
def MenuSelectNote():
    return [dashed_box(1, 3, 14, 10, .7), rect(3, 6, 10, 4)]


@image()
def MenuSelectPattern():
    return [dashed_box(0, 2, 16, 12, .7)] + pattern_bar(2, 4, 12, 8)


@image()
def MenuCustomPatternSettings():
    return pattern_bar(1, 1, 12, 8, .8) + gear(11.5, 11.5, 4.5, 3.2, 1.25, 6)


@image()
def MenuInstance():
    return [box(1, 1, 14, 7), rect(1, 1, 14, 2, .6), rect(2, 10, 12, 4, .4), rect(2, 10, 5, 4)]


@image()
def MenuBankAssign():
    return [box(1, 1, 6, 6), box(1, 9, 6, 6, .6), rect(2, 2, 4, 4, .4)] + arrow_right(8, 4, 7) + [rect(10, 9, 5, 6, .5)]


@image()
def MenuClearEnvelope():
    return envelope_shape(1.5, 3, 11, 9, .6) + cross(12, 11, 2.75, w=1.75)


@image()
def MenuClearRelease():
    return [rect(6, 1, 2, 14, .5), line([(8, 4.5), (12, 11)], .5)] + cross(12, 11, 2.75, w=1.75)


@image()
def MenuRelease():
    return [rect(6, 1, 2, 14), line([(1, 4.5), (6, 4.5)], .5), line([(8, 4.5), (14, 13)], .8, w=1.25)]


@image()
def MenuEyedropper():
    return [fill([(11, 1), (15, 5), (13, 7), (9, 3)]), line([(10.5, 5.5), (3, 13)], w=2.5), disc(2.5, 13.5, 1.5, .6)]


@image()
def MenuForceDisplay():
    return eye(8, 8)


@image()
def MenuSnap():
    return magnet(3, 2)


@image()
def MenuStopNote():
    # A note that ends at a bar.
    return [rect(1, 6, 9, 4, .6), rect(11, 3, 2, 10)]


@image()
def MenuToggleArp():
    return [rect(1, 11, 3, 2), rect(5, 8, 3, 2, .85), rect(9, 5, 3, 2, .7), rect(13, 2, 2, 2, .55)]


@image()
def MenuToggleAttack():
    return [line([(1.5, 14), (6.5, 2.5), (14.5, 2.5)], w=1.5, join="round"), rect(1, 14, 14, 1, .4)]


@image()
def MenuWave():
    return [wave(lambda t: math.sin(2 * math.pi * t), 1.5, 14.5, 8, 5, 40, w=1.5)]


def main():
    os.makedirs(OUT, exist_ok=True)
    names = sys.argv[1:] or sorted(IMAGES)
    for name in names:
        size, fn = IMAGES[name]
        cut.counter = 0
        body = "\n  ".join(fn())
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n  %s\n</svg>\n'
               % (size, size, size, size, body))
        with open(os.path.join(OUT, name + ".svg"), "w") as out:
            out.write(svg)
    print("%d images" % len(names))


if __name__ == "__main__":
    main()
