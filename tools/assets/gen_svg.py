#!/usr/bin/python3
"""Our own pictures: backgrounds, the in-game bar's buttons, page lights, frames,
keys, speech bubbles, particles and the two title logos, all in one palette.

Writes SVG files under assets/Sprite/ and the list tools/assets/own_sprites.txt
(read by import_emoji.mjs for assets/CREDITS.md). Deterministic: the same script
always writes the same bytes.

The engine draws SVG through SDL2_image (nanosvg), so every picture here uses
only plain shapes and paths with fill/stroke attributes and linear or radial
gradients: no text, styles, filters, masks, clip paths or <use>. The logos'
letters are font outlines turned into paths with fontTools.

Needs Debian's python3-fonttools, fonts-comfortaa and fonts-noto-cjk (only for
the logos). Run with Debian's own interpreter: /usr/bin/python3 gen_svg.py
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
OWN_LIST = os.path.join(HERE, "own_sprites.txt")

LATIN_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
CJK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
CJK_FAMILY = "Noto Sans CJK SC"

# --- palette (docs/ART.md shows the same table) ------------------------------

INK = "#2B2250"  # outlines of everything a child can touch
WHITE = "#FFFFFF"
CREAM = "#FFF6E0"
SKY = "#5BC8F5"
SKY_LIGHT = "#C4EEFF"
SUN = "#FFD23F"
ORANGE = "#FF9F1C"
RED = "#FF595E"
PINK = "#FF8FB8"
PURPLE = "#9B5DE5"
BLUE = "#3A86FF"
GREEN = "#5CCB5F"
GREEN_DARK = "#2F9E44"
GREEN_LIGHT = "#9BE58F"
TEAL = "#2EC4B6"
BROWN = "#B5703A"
LILAC = "#E9E2FF"
BLUSH = "#FFE6F1"
GREY = "#D9D4EC"
GREY_DARK = "#8E86B5"

# The darker "lip" under each colour of a raised button.
SHADE = {
    WHITE: "#D9D4EC", CREAM: "#F0D9A8", SKY: "#2F9FD0", SUN: "#E8A900",
    ORANGE: "#D97B00", RED: "#D63A40", PINK: "#E0609A", PURPLE: "#7237C0",
    BLUE: "#1F5FD1", GREEN: "#34A13A", TEAL: "#1A978B",
}


class GenError(Exception):
    pass


# --- tiny SVG writer -----------------------------------------------------------

def num(v):
    """Short, stable text for a coordinate."""
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f' {k}="{num(v) if isinstance(v, (int, float)) else v}"')
    return "".join(out)


def el(tag, **kw):
    return f"<{tag}{attrs(**kw)}/>"


def rect(x, y, w, h, r, fill, stroke=None, sw=None, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=r, ry=r, fill=fill,
              stroke=stroke, stroke_width=sw, **kw)


def circle(cx, cy, r, fill, stroke=None, sw=None, **kw):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, stroke=stroke, stroke_width=sw, **kw)


def ellipse(cx, cy, rx, ry, fill, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)


def path(d, fill, stroke=None, sw=None, join="round", cap="round", **kw):
    if stroke is None:
        join = cap = None
    return el("path", d=d, fill=fill, stroke=stroke, stroke_width=sw,
              stroke_linejoin=join, stroke_linecap=cap, **kw)


def poly(points, close=True):
    d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in points)
    return d + (" Z" if close else "")


def group(children, transform=None, **kw):
    return f"<g{attrs(transform=transform, **kw)}>" + "".join(children) + "</g>"


def linear(gid, stops, x1, y1, x2, y2):
    """A linear gradient in user space (absolute coordinates): nanosvg reads
    bounding-box fractions such as y2="1" as pixels, so they are not used."""
    s = "".join(el("stop", offset=o, stop_color=c, stop_opacity=a) for o, c, a in stops)
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{num(x1)}" y1="{num(y1)}" '
            f'x2="{num(x2)}" y2="{num(y2)}">{s}</linearGradient>')


def radial(gid, stops, cx, cy, r):
    """A radial gradient in user space (see linear)."""
    s = "".join(el("stop", offset=o, stop_color=c, stop_opacity=a) for o, c, a in stops)
    return (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{num(cx)}" cy="{num(cy)}" '
            f'r="{num(r)}">{s}</radialGradient>')


def document(w, h, body, defs=()):
    d = "<defs>" + "".join(defs) + "</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{"".join(body)}</svg>\n')


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def cloud(cx, cy, s, fill, **kw):
    """A flat cloud of overlapping circles, s = overall width / 2."""
    parts = [(-0.55, 0.12, 0.38), (-0.15, -0.18, 0.5), (0.35, -0.05, 0.42), (0.7, 0.18, 0.3),
             (0.05, 0.2, 0.4)]
    out = [circle(cx + dx * s, cy + dy * s, r * s, fill, **kw) for dx, dy, r in parts]
    out.append(rect(cx - 0.8 * s, cy + 0.05 * s, 1.6 * s, 0.45 * s, 0.22 * s, fill, **kw))
    return "".join(out)


# --- building blocks in the house style ---------------------------------------

def raised_rect(x, y, w, h, r, face, sw, lip=None, highlight=True):
    """A touchable rounded button: darker lip below, ink outline, soft shine."""
    lip = lip if lip is not None else h * 0.07
    shade = SHADE.get(face, GREY_DARK)
    out = [
        rect(x, y + lip, w, h, r, shade, INK, sw),
        rect(x, y, w, h, r, face, INK, sw),
    ]
    if highlight:
        out.append(rect(x + r * 0.55, y + h * 0.09, w - r * 1.1, h * 0.14, h * 0.07,
                        WHITE, fill_opacity=0.35))
    return "".join(out)


def bar_button(face, icon):
    """The in-game bar's round-cornered square, 200x200 reference units."""
    return document(200, 200, [raised_rect(12, 8, 176, 168, 50, face, 8), icon])


def outlined(d, fill, ink_width, fill_stroke=0):
    """Icon shape: a thick ink stroke under a coloured shape."""
    return (path(d, INK, INK, ink_width) +
            (path(d, fill, fill, fill_stroke) if fill_stroke else path(d, fill)))


# --- the pictures ---------------------------------------------------------------

def ui_home():
    house = poly([(100, 40), (160, 96), (146, 96), (146, 146), (54, 146), (54, 96), (40, 96)])
    chimney = rect(128, 48, 16, 34, 4, WHITE, INK, 7)
    door = rect(86, 106, 28, 40, 10, ORANGE, INK, 6)
    return bar_button(ORANGE, chimney + outlined(house, WHITE, 20, 6) + door)


def ui_random():
    die = group([rect(52, 40, 96, 96, 24, WHITE, INK, 8)] +
                [circle(100 + dx, 88 + dy, 9, INK) for dx, dy in
                 ((-24, -24), (24, -24), (0, 0), (-24, 24), (24, 24))],
                transform="rotate(-12 100 88)")
    return bar_button(PURPLE, die)


def ui_back():
    arrow = "M142 88 L64 88 M96 54 L60 88 L96 122"
    return bar_button(BLUE, path(arrow, "none", INK, 42) + path(arrow, "none", WHITE, 24))


def ui_dot_on():
    return document(48, 48, [circle(24, 24, 18, SUN, INK, 5), circle(18, 18, 5, WHITE, fill_opacity=0.7)])


def ui_dot_off():
    return document(48, 48, [circle(24, 24, 13, GREY, GREY_DARK, 4)])


def start_play():
    tri = poly([(142, 104), (142, 248), (262, 176)])
    body = [
        circle(180, 194, 160, SHADE[ORANGE], INK, 10),
        circle(180, 176, 160, ORANGE, INK, 10),
        ellipse(180, 72, 92, 26, WHITE, fill_opacity=0.3),
        path(tri, INK, INK, 44),
        path(tri, WHITE, WHITE, 22),
    ]
    return document(360, 360, body)


def sun(cx, cy, r):
    rays = []
    for i in range(12):
        a = i * 30
        rays.append(group([rect(cx - 14, cy - r - 62, 28, 52, 14, "#FFE27A")],
                          transform=f"rotate({a} {cx} {cy})"))
    return "".join(rays) + circle(cx, cy, r, SUN) + circle(cx - r * 0.3, cy - r * 0.3, r * 0.28, WHITE, fill_opacity=0.35)


def hills(y_back, y_front, flowers_seed):
    rnd = random.Random(flowers_seed)
    out = [
        ellipse(160, y_back + 230, 620, 300, GREEN_LIGHT),
        ellipse(980, y_back + 260, 560, 320, GREEN_LIGHT),
        ellipse(540, y_front + 420, 900, 460, GREEN),
        rect(0, y_front + 260, 1080, 1920 - y_front - 260, 0, GREEN),
    ]
    for _ in range(26):
        x = rnd.uniform(40, 1040)
        y = rnd.uniform(y_front + 120, 1880)
        c = rnd.choice([PINK, SUN, WHITE, RED, PURPLE])
        out.append("".join(circle(x + 13 * math.cos(math.radians(a)), y + 13 * math.sin(math.radians(a)), 10, c)
                           for a in range(0, 360, 72)))
        out.append(circle(x, y, 8, ORANGE if c != ORANGE else SUN))
    return "".join(out)


def tree(x, y, s):
    return (rect(x - 18 * s, y - 10 * s, 36 * s, 120 * s, 14 * s, BROWN) +
            circle(x, y - 70 * s, 80 * s, GREEN_DARK) +
            circle(x - 55 * s, y - 20 * s, 55 * s, GREEN_DARK) +
            circle(x + 55 * s, y - 25 * s, 58 * s, GREEN_DARK) +
            circle(x - 20 * s, y - 100 * s, 26 * s, GREEN, fill_opacity=0.6))


def sky_gradient():
    return linear("sky", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 1920)


def start_bg():
    body = [
        rect(0, 0, 1080, 1920, 0, "url(#sky)"),
        sun(880, 250, 120),
        cloud(210, 380, 150, WHITE),
        cloud(760, 640, 120, WHITE, fill_opacity=0.9),
        cloud(330, 930, 100, WHITE, fill_opacity=0.8),
        hills(1180, 1380, 7),
        tree(150, 1330, 1.0),
        tree(930, 1300, 1.2),
    ]
    return document(1080, 1920, body, [sky_gradient()])


def menu_bg():
    rnd = random.Random(42)
    body = [rect(0, 0, 1080, 1920, 0, "url(#wall)")]
    tints = ["#FFFFFF", "#FFD9E8", "#D6F0FF", "#FFF1B8", "#DDF7D6"]
    for _ in range(70):
        x, y = rnd.uniform(0, 1080), rnd.uniform(160, 1760)
        c = rnd.choice(tints)
        kind = rnd.randrange(3)
        if kind == 0:
            body.append(circle(x, y, rnd.uniform(10, 26), c))
        elif kind == 1:
            body.append(path(poly(star_points(x, y, 26, 12, turn=rnd.uniform(-90, -54))), c, c, 6))
        else:
            a = rnd.uniform(0, 90)
            body.append(group([rect(x - 16, y - 16, 32, 32, 9, c)], transform=f"rotate({num(a)} {num(x)} {num(y)})"))
    # bunting along the top
    body.append(path("M-20 70 Q540 190 1100 70", "none", INK, 6, fill_opacity=None))
    flags = [RED, SUN, GREEN, BLUE, PURPLE, ORANGE, PINK, TEAL]
    for i in range(11):
        t = (i + 0.5) / 11
        x = -20 + 1120 * t
        y = 70 + 2 * (1 - t) * t * 120 + 6
        body.append(path(poly([(x - 40, y - 4), (x + 40, y - 4), (x, y + 76)]), flags[i % len(flags)], INK, 5))
    # floor
    body.append(rect(0, 1780, 1080, 140, 0, "#F5C99B"))
    body.append(rect(0, 1776, 1080, 14, 0, "#E0A570"))
    return document(1080, 1920, body, [linear("wall", [(0, LILAC, 1), (1, BLUSH, 1)], 0, 0, 0, 1920)])


def menu_frame():
    return document(240, 240, [
        raised_rect(10, 6, 220, 214, 58, WHITE, 8, lip=12, highlight=False),
        rect(26, 22, 188, 182, 44, "none", SKY_LIGHT, 6),
    ])


def menu_mower():
    body = [
        path("M58 110 L30 28", "none", INK, 16),
        path("M58 110 L30 28", "none", GREY_DARK, 7),
        path("M16 30 L44 22", "none", INK, 16),
        path("M16 30 L44 22", "none", RED, 7),
        path("M40 96 Q44 78 66 78 L132 78 Q152 78 156 96 L160 128 L36 128 Z", RED, INK, 7),
        rect(62, 86, 72, 14, 7, WHITE, fill_opacity=0.4),
        circle(58, 134, 20, "#4A4560", INK, 6), circle(58, 134, 7, GREY),
        circle(140, 134, 20, "#4A4560", INK, 6), circle(140, 134, 7, GREY),
    ]
    for x in range(4, 180, 22):
        body.append(path(f"M{x} 176 L{x + 5} 154 L{x + 11} 176 Z", GREEN, GREEN_DARK, 3))
    return document(180, 180, body)


def menu_balloons():
    body = [
        path("M90 176 Q80 150 56 118 M90 176 Q92 140 92 104 M90 176 Q104 150 126 120", "none", INK, 4),
    ]
    for cx, cy, c, turn in ((58, 74, RED, -14), (124, 80, BLUE, 12), (92, 58, SUN, 0)):
        body.append(group([
            path(f"M{cx - 6} {cy + 50} L{cx + 6} {cy + 50} L{cx} {cy + 40} Z", c, INK, 4),
            ellipse(cx, cy, 36, 44, c, stroke=INK, stroke_width=6),
            ellipse(cx - 13, cy - 16, 8, 13, WHITE, fill_opacity=0.55, transform=f"rotate(25 {cx - 13} {cy - 16})"),
        ], transform=f"rotate({turn} {cx} {cy + 50})"))
    return document(180, 180, body)


def lizi_star():
    pts = star_points(64, 68, 56, 25)
    return document(128, 128, [
        path(poly(pts), SUN, ORANGE, 8),
        ellipse(50, 50, 10, 6, WHITE, fill_opacity=0.6, transform="rotate(-35 50 50)"),
    ])


def lizi_dot():
    return document(64, 64, [circle(32, 32, 32, "url(#soft)")],
                    [radial("soft", [(0, WHITE, 1), (0.45, WHITE, 0.85), (1, WHITE, 0)], 32, 32, 32)])


def lizi_puff():
    return document(128, 128, [
        circle(40, 78, 30, "#E4E0F0"), circle(88, 80, 28, "#E4E0F0"), circle(64, 90, 30, "#E4E0F0"),
        circle(46, 58, 28, WHITE), circle(78, 50, 32, WHITE), circle(96, 66, 22, WHITE),
        circle(64, 70, 28, WHITE),
    ])


def lizi_sparkle():
    d = "M64 4 Q70 58 124 64 Q70 70 64 124 Q58 70 4 64 Q58 58 64 4 Z"
    return document(128, 128, [path(d, "#FFF3A6"), circle(64, 64, 14, WHITE)])


def common_sky():
    return document(1080, 1920, [
        rect(0, 0, 1080, 1920, 0, "url(#sky)"),
        cloud(230, 300, 140, WHITE), cloud(820, 560, 110, WHITE, fill_opacity=0.9),
        cloud(380, 1000, 120, WHITE, fill_opacity=0.85), cloud(860, 1420, 90, WHITE, fill_opacity=0.8),
    ], [sky_gradient()])


def common_grass():
    rnd = random.Random(5)
    top = "M0 80 Q135 20 270 70 T540 70 T810 70 T1080 60 L1080 480 L0 480 Z"
    body = [path(top, GREEN), rect(0, 300, 1080, 180, 0, GREEN_DARK, fill_opacity=0.35)]
    for _ in range(40):
        x, y = rnd.uniform(10, 1070), rnd.uniform(130, 440)
        body.append(path(f"M{num(x - 10)} {num(y)} L{num(x - 4)} {num(y - 26)} L{num(x + 2)} {num(y)} L{num(x + 8)} {num(y - 20)} L{num(x + 12)} {num(y)} Z",
                         GREEN_DARK, GREEN_DARK, 3))
    return document(1080, 480, body)


def common_water():
    body = [path("M0 60 Q67 20 135 60 T270 60 T405 60 T540 60 T675 60 T810 60 T945 60 T1080 60 L1080 720 L0 720 Z", "url(#water)")]
    for i, y in enumerate((200, 360, 520)):
        x0 = -60 if i % 2 else 0
        d = f"M{x0} {y}" + "".join(f" q45 -24 90 0 t90 0" for _ in range(7))
        body.append(path(d, "none", WHITE, 8, stroke_opacity=0.45))
    return document(1080, 720, body, [linear("water", [(0, "#4CC3F0", 1), (1, "#1E88D6", 1)], 0, 40, 0, 720)])


def bubble(mine):
    fill = "#C8F5B4" if mine else WHITE
    body_d = "M50 10 L510 10 Q550 10 550 50 L550 170 Q550 210 510 210 L50 210 Q10 210 10 170 L10 50 Q10 10 50 10 Z"
    tail = "M520 150 L590 205 L470 190 Z" if mine else "M80 150 L10 205 L130 190 Z"
    return document(600, 220, [
        path(body_d, INK, INK, 12), path(tail, INK, INK, 12),
        path(body_d, fill), path(tail, fill),
    ])


def key(w, h, face, icon=""):
    return document(w, h, [raised_rect(6, 4, w - 12, h - 18, 26, face, 6, lip=8), icon])


def key_send():
    plane = poly([(118, 56), (206, 34), (176, 96), (152, 72)])
    icon = path(plane, INK, INK, 18) + path(plane, WHITE, WHITE, 6)
    return key(320, 128, GREEN, icon)


def common_panel():
    return document(960, 640, [raised_rect(10, 8, 940, 604, 70, CREAM, 10, lip=18, highlight=False)])


def common_frame():
    outer = "M40 10 L600 10 Q630 10 630 40 L630 600 Q630 630 600 630 L40 630 Q10 630 10 600 L10 40 Q10 10 40 10 Z"
    hole = "M90 70 L550 70 Q570 70 570 90 L570 550 Q570 570 550 570 L90 570 Q70 570 70 550 L70 90 Q70 70 90 70 Z"
    return document(640, 640, [
        path(outer + " " + hole, ORANGE, INK, 10, fill_rule="evenodd"),
        path("M36 30 L604 30", "none", WHITE, 8, stroke_opacity=0.35),
    ])


# --- logos -------------------------------------------------------------------------

def glyph_paths(font, text, size):
    """Outlines of `text` as SVG path data in pixels, baseline at y = 0.

    Each glyph's path starts at its own origin. Returns
    ([(char, d, x of its origin in the line, advance)], line width)."""
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    gs = font.getGlyphSet()
    cmap = font.getBestCmap()
    scale = size / font["head"].unitsPerEm
    out, x = [], 0.0
    for ch in text:
        if ord(ch) not in cmap:
            raise GenError(f"font has no glyph for {ch!r}")
        name = cmap[ord(ch)]
        pen = SVGPathPen(gs, ntos=lambda v: num(v))
        gs[name].draw(TransformPen(pen, (scale, 0, 0, -scale, 0, 0)))
        adv = gs[name].width * scale
        out.append((ch, pen.getCommands(), x, adv))
        x += adv
    return out, x


def logo(text, font, colours, width, height, size, tracking):
    """Sticker letters: each glyph in its own colour on a white rim, an ink
    outline and an ink drop shadow, bouncing up and down. The letters shrink
    from `size` (pixels per em) until the line fits `width` with its outline."""
    _, unit_width = glyph_paths(font, text, 1.0)
    room = width - 32 - tracking * (len(text) - 1)
    size = min(size, room / (unit_width + 0.3))
    glyphs, total = glyph_paths(font, text, size)
    total += tracking * (len(text) - 1)
    x0 = (width - total) / 2
    baseline = height * 0.5 + size * 0.36
    placed = []
    for i, (ch, d, x, adv) in enumerate(glyphs):
        dx = x0 + x + tracking * i
        dy = baseline + (-14 if i % 2 == 0 else 10)
        turn = (-5, 4, -3, 5)[i % 4]
        cx, cy = dx + adv / 2, dy - size * 0.35
        placed.append((d, f"translate({num(dx)} {num(dy)})", f"rotate({turn} {num(cx)} {num(cy)})", colours[i % len(colours)]))
    ink = size * 0.2
    rim = size * 0.13
    shadow = [group([group([path(d, INK, INK, ink)], tr)], rot + f" translate(0 {num(size * 0.05)})") for d, tr, rot, _ in placed]
    outline = [group([group([path(d, INK, INK, ink)], tr)], rot) for d, tr, rot, _ in placed]
    white = [group([group([path(d, WHITE, WHITE, rim)], tr)], rot) for d, tr, rot, _ in placed]
    fill = [group([group([path(d, c)], tr)], rot) for d, tr, rot, c in placed]
    return document(width, height, shadow + outline + white + fill)


def logo_en():
    from fontTools.ttLib import TTFont
    font = TTFont(LATIN_FONT)
    return logo("Playroom", font, [RED, ORANGE, SUN, GREEN, TEAL, BLUE, PURPLE, PINK], 960, 400, 250, 4)


def logo_zh():
    from fontTools.ttLib import TTCollection
    coll = TTCollection(CJK_FONT)
    font = next((f for f in coll.fonts if f["name"].getDebugName(1) == CJK_FAMILY), None)
    if font is None:
        raise GenError(f"{CJK_FONT} holds no {CJK_FAMILY}")
    return logo("游戏室", font, [RED, SUN, BLUE], 960, 400, 250, 24)


# --- the list ---------------------------------------------------------------------


# --- scenes 10, 17, 24 and 26: the drag-to-target games ------------------------
# Backgrounds are 1440 x 2400 so they cover every portrait screen; the game's
# 1080 x 1920 layout sits in their middle.

BG_W, BG_H = 1440, 2400


def savanna_bg():
    """Scene 10: a sunny savanna under a wide sky, grass on the lower half."""
    body = [
        rect(0, 0, BG_W, BG_H, 0, "url(#sky)"),
        sun(1180, 420, 110),
        cloud(300, 360, 150, WHITE), cloud(920, 640, 110, WHITE, fill_opacity=0.9),
        path("M0 1180 Q360 1060 720 1140 T1440 1110 L1440 2400 L0 2400 Z", GREEN_LIGHT),
        path("M0 1300 Q420 1210 860 1290 T1440 1260 L1440 2400 L0 2400 Z", "#C9E27A"),
        # an acacia tree on the far right
        path("M1210 1300 L1222 1120 L1238 1120 L1252 1300 Z", BROWN),
        ellipse(1230, 1100, 170, 46, GREEN_DARK), ellipse(1170, 1080, 90, 34, GREEN),
    ]
    rnd = random.Random(10)
    for _ in range(26):
        x, y = rnd.uniform(20, 1420), rnd.uniform(1380, 2360)
        body.append(path(f"M{num(x - 12)} {num(y)} L{num(x - 5)} {num(y - 30)} L{num(x + 1)} {num(y)} "
                         f"L{num(x + 8)} {num(y - 24)} L{num(x + 13)} {num(y)} Z", "#A9C95A"))
    return document(BG_W, BG_H, body, [linear("sky", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 1200)])


def lion_mouth():
    """Scene 10: the lion's open mouth, shown over the face while it chews."""
    return document(130, 100, [
        ellipse(65, 50, 58, 42, "#7A2431", stroke=INK, stroke_width=7),
        ellipse(65, 70, 34, 18, PINK),
        rect(40, 12, 50, 12, 6, WHITE),
    ])


def picnic_blanket():
    """Scene 10: a red and white checked blanket where the food lies."""
    w, h = 1000, 560
    body = [rect(6, 16, w - 12, h - 22, 56, SHADE[RED]), rect(6, 6, w - 12, h - 22, 56, CREAM)]
    cols, rows = 11, 6
    cw, ch = (w - 92) / cols, (h - 22 - 80) / rows
    for row in range(rows):
        for col in range(cols):
            if (row + col) % 2 == 0:
                body.append(rect(46 + col * cw, 46 + row * ch, cw, ch, 0, RED, fill_opacity=0.7))
    body.append(rect(30, 30, w - 60, h - 70, 34, "none", WHITE, 10, stroke_opacity=0.8))
    return document(w, h, body)


def polka_wall_bg():
    """Scene 17: a pink wall with dots over a wooden table."""
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#wall)")]
    for row in range(16):
        for col in range(10):
            x = col * 160 + (80 if row % 2 else 0)
            body.append(circle(x, 60 + row * 110, 16, WHITE, fill_opacity=0.55))
    body += [
        rect(0, 1720, BG_W, 680, 0, "#D9955A"),
        rect(0, 1700, BG_W, 60, 0, "#C07A3E"),
    ]
    for y in (1850, 2000, 2150, 2300):
        body.append(path(f"M0 {y} Q360 {y - 18} 720 {y} T1440 {y}", "none", "#C07A3E", 8, stroke_opacity=0.6))
    return document(BG_W, BG_H, body, [linear("wall", [(0, BLUSH, 1), (1, "#FFD3E6", 1)], 0, 0, 0, 1720)])


def yum_ring():
    """Scene 17: little hearts and sparkles that pulse round the chewing face."""
    body = []
    for i in range(8):
        a = math.radians(-90 + i * 45)
        cx, cy = 350 + 290 * math.cos(a), 350 + 290 * math.sin(a)
        if i % 2 == 0:
            d = (f"M{num(cx)} {num(cy + 40)} C{num(cx - 70)} {num(cy - 8)} {num(cx - 40)} {num(cy - 60)} "
                 f"{num(cx)} {num(cy - 26)} C{num(cx + 40)} {num(cy - 60)} {num(cx + 70)} {num(cy - 8)} "
                 f"{num(cx)} {num(cy + 40)} Z")
            body.append(path(d, RED, INK, 7))
        else:
            body.append(path(poly(star_points(cx, cy, 46, 18, 4, -90)), SUN, INK, 6))
    return document(700, 700, body)


def bitten_outline(radius_at, bites, cx, cy, steps=240):
    """The points of a round outline (radius_at(angle) from the centre) with
    circular bites taken out: along each ray the edge stops where a bite
    circle that reaches past it begins."""
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        dx, dy = math.cos(a), math.sin(a)
        r = radius_at(a)
        for bx, by, br in bites:
            # the ray c + t*d meets the bite circle where |c + t*d - b| = br
            ox, oy = cx - bx, cy - by
            b = ox * dx + oy * dy
            disc = b * b - (ox * ox + oy * oy - br * br)
            if disc <= 0:
                continue
            t1, t2 = -b - math.sqrt(disc), -b + math.sqrt(disc)
            if t1 < r <= t2 or (t1 < r and t2 >= r):
                r = max(0.0, min(r, t1))
        pts.append((cx + r * dx, cy + r * dy))
    return pts


# Where the bites land, in the order they are taken: (angle in degrees, the
# bite's centre and its radius as fractions of the food's radius).
FOOD_BITES = [(-40, 1.0, 0.42), (200, 1.0, 0.40), (80, 0.98, 0.44)]


def bites_for(n, cx, cy, r):
    out = []
    for a, depth, br in FOOD_BITES[:n]:
        t = math.radians(a)
        out.append((cx + r * depth * math.cos(t), cy + r * depth * math.sin(t), r * br))
    return out


def inside_bite(x, y, rr, bites):
    return any(math.hypot(x - bx, y - by) < br + rr for bx, by, br in bites)


def cookie(n):
    """Scene 17: a chocolate-chip cookie after n bites."""
    c, r = 130, 118
    bites = bites_for(n, c, c, r)
    wobble = lambda a: r * (1 + 0.025 * math.sin(7 * a))
    body = [
        path(poly(bitten_outline(wobble, bites, c, c + 6)), "#B8752F"),
        path(poly(bitten_outline(wobble, bites, c, c)), "#E0A45A", INK, 7),
        path(poly(bitten_outline(lambda a: r * 0.8, bites, c, c)), "#EDB972"),
    ]
    for x, y in ((95, 80), (160, 70), (70, 140), (130, 130), (190, 150), (110, 190), (165, 200), (60, 95)):
        if not inside_bite(x, y, 14, bites):
            body.append(circle(x, y, 13, "#5A3217"))
    for bx, by, br in bites:  # crumbly bite edges
        for k in range(5):
            t = math.radians(k * 72 + 20)
            x, y = bx + (br + 6) * math.cos(t), by + (br + 6) * math.sin(t)
            if math.hypot(x - c, y - c) < r * 0.95 and not inside_bite(x, y, 2, bites):
                body.append(circle(x, y, 5, "#C98A44"))
    return document(260, 260, body)


def donut(n):
    """Scene 17: a pink-iced doughnut with sprinkles after n bites."""
    c, r = 130, 118
    bites = bites_for(n, c, c, r)
    hole = poly([(c + 34 * math.cos(a / 40 * 2 * math.pi), c + 34 * math.sin(a / 40 * 2 * math.pi)) for a in range(40)])
    ring = lambda f: poly(bitten_outline(lambda a: r * f, bites, c, c))
    icing = lambda a: r * (0.86 + 0.06 * math.sin(6 * a))
    body = [
        path(ring(1.0) + " " + hole, "#D9914A", INK, 7, fill_rule="evenodd"),
        path(poly(bitten_outline(icing, bites, c, c)) + " " +
             poly([(c + 46 * math.cos(a / 40 * 2 * math.pi), c + 46 * math.sin(a / 40 * 2 * math.pi)) for a in range(40)]),
             PINK, fill_rule="evenodd"),
    ]
    rnd = random.Random(17)
    colours = [SUN, BLUE, WHITE, TEAL, PURPLE]
    for k in range(22):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(58, 92)
        x, y = c + d * math.cos(a), c + d * math.sin(a)
        if inside_bite(x, y, 10, bites):
            continue
        t = rnd.uniform(0, 180)
        body.append(rect(x - 9, y - 3.5, 18, 7, 3.5, colours[k % 5], transform=f"rotate({num(t)} {num(x)} {num(y)})"))
    return document(260, 260, body)


def lawn_bg():
    """Scene 24: a garden lawn with mowing stripes under a small strip of sky."""
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#sky)"),
            cloud(260, 240, 120, WHITE), cloud(1100, 380, 100, WHITE, fill_opacity=0.9),
            path("M0 560 Q360 500 720 540 T1440 520 L1440 2400 L0 2400 Z", GREEN)]
    for i in range(8):
        body.append(rect(i * 180, 560, 90, 1840, 0, GREEN_LIGHT, fill_opacity=0.28))
    # a white picket fence along the back of the lawn
    for x in range(10, BG_W, 70):
        body.append(path(f"M{x} 600 L{x} 480 L{x + 22} 456 L{x + 44} 480 L{x + 44} 600 Z", WHITE, GREY_DARK, 4))
    body.append(rect(0, 500, BG_W, 22, 0, WHITE, GREY_DARK, 4))
    body.append(rect(0, 560, BG_W, 22, 0, WHITE, GREY_DARK, 4))
    return document(BG_W, BG_H, body, [linear("sky", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 560)])


def grass_tuft():
    """Scene 24: a tall, shaggy tuft of grass waiting for the mower."""
    blades = [(-52, -8, 100), (-30, -20, 128), (-6, 6, 140), (18, 16, 124), (42, 30, 100), (58, 12, 78), (-64, -26, 74)]
    body = [ellipse(75, 138, 66, 12, GREEN_DARK, fill_opacity=0.45)]
    for dx, lean, h in blades:
        x = 75 + dx
        body.append(path(f"M{x - 20} 140 Q{x + lean * 0.3 - 6} {140 - h * 0.55} {x + lean} {140 - h} "
                         f"Q{x + lean * 0.2 + 12} {140 - h * 0.5} {x + 20} 140 Z", GREEN_DARK, INK, 5))
    for dx, lean, h in blades[::2]:
        x = 75 + dx
        body.append(path(f"M{x - 4} 136 Q{x + lean * 0.3} {140 - h * 0.5} {x + lean * 0.9} {146 - h}",
                         "none", "#4FBF52", 4))
    return document(150, 150, body)


def cut_grass():
    """Scene 24: the short, neat grass the mower leaves behind, with clippings."""
    body = [ellipse(75, 52, 70, 16, GREEN_LIGHT, fill_opacity=0.85)]
    for i in range(9):
        x = 19 + i * 14
        body.append(path(f"M{x - 6} 56 L{x} {34 + (i % 3) * 4} L{x + 6} 56 Z", "#6CD46E", GREEN_DARK, 3))
    for x, y, t in ((24, 20, 30), (70, 12, -20), (118, 22, 60)):
        body.append(rect(x - 8, y - 3, 16, 6, 3, GREEN_LIGHT, transform=f"rotate({t} {x} {y})"))
    return document(150, 70, body)


def lawn_mower():
    """Scene 24: the red push mower a child drags across the lawn."""
    body = [
        path("M150 190 L70 40", "none", INK, 22), path("M150 190 L70 40", "none", GREY_DARK, 11),
        path("M36 44 L100 26", "none", INK, 24), path("M36 44 L100 26", "none", RED, 12),
        path("M62 176 Q70 142 112 142 L228 142 Q262 142 270 176 L278 226 L54 226 Z", RED, INK, 10),
        rect(104, 156, 124, 22, 11, WHITE, fill_opacity=0.4),
        rect(200, 118, 40, 30, 8, SUN, INK, 7),
        circle(94, 232, 34, "#4A4560", INK, 9), circle(94, 232, 12, GREY),
        circle(242, 232, 34, "#4A4560", INK, 9), circle(242, 232, 12, GREY),
    ]
    return document(300, 280, body)


def kitchen_bg():
    """Scene 26: a tiled kitchen wall above a wooden counter."""
    body = [rect(0, 0, BG_W, BG_H, 0, "#DDF4FF")]
    for row in range(22):
        for col in range(12):
            body.append(rect(col * 120 + 6, row * 120 + 6, 108, 108, 16, WHITE, fill_opacity=0.7))
    body += [rect(0, 1560, BG_W, 840, 0, "#D9955A"), rect(0, 1540, BG_W, 50, 0, "#C07A3E")]
    return document(BG_W, BG_H, body)


SINK_W, SINK_H = 1000, 700


def sink_back():
    """Scene 26: the tap and the inside of the sink; the plates go in front."""
    steel, steel_dark = "#CBD4E6", "#7F8BA6"
    body = [
        rect(455, 10, 90, 150, 30, steel, INK, 8),             # the tap's column
        path("M500 40 Q500 0 560 0 L640 0 Q690 0 690 50 L690 86", "none", INK, 46),
        path("M500 40 Q500 0 560 0 L640 0 Q690 0 690 50 L690 86", "none", steel, 30),
        rect(658, 80, 64, 26, 10, steel_dark, INK, 6),          # its spout
        rect(0, 150, SINK_W, SINK_H - 150, 80, steel, INK, 10),
        rect(36, 186, SINK_W - 72, SINK_H - 186, 64, steel_dark),
        rect(60, 200, SINK_W - 120, 50, 25, WHITE, fill_opacity=0.2),
    ]
    # water running from the spout into the basin
    body.append(rect(675, 106, 30, 600, 15, "#7FD3F7", fill_opacity=0.75))
    body.append(rect(683, 120, 8, 560, 4, WHITE, fill_opacity=0.6))
    return document(SINK_W, SINK_H, body)


def sink_front():
    """Scene 26: the sink's front lip with soap bubbles and the cupboard under
    it, drawn over the water and the plates, down past the bottom of every
    screen. The lip's top edge is 60 units below the picture's top."""
    w, h, top = BG_W, 1460, 60
    x0 = (w - SINK_W) / 2
    body = [
        rect(0, top + 40, w, h - top - 40, 0, "#D9955A"),
        rect(0, top + 40, w, 40, 0, "#C07A3E"),
        rect(x0 + 30, top + 150, SINK_W / 2 - 45, 900, 30, "#E6A86C", "#B5703A", 8),
        rect(x0 + SINK_W / 2 + 15, top + 150, SINK_W / 2 - 45, 900, 30, "#E6A86C", "#B5703A", 8),
        circle(x0 + SINK_W / 2 - 50, top + 260, 18, SUN, INK, 6),
        circle(x0 + SINK_W / 2 + 50, top + 260, 18, SUN, INK, 6),
        rect(x0, top, SINK_W, 70, 35, "#CBD4E6", INK, 10),
        rect(x0 + 40, top + 12, SINK_W - 80, 16, 8, WHITE, fill_opacity=0.6),
    ]
    for cx, cy, r in ((80, 20, 34), (132, 2, 22), (860, 14, 30), (912, -6, 18), (820, -12, 14)):
        body.append(circle(x0 + cx, top + cy, r, WHITE, SKY, 5, fill_opacity=0.85))
    return document(w, h, body)


PLATE_COLOURS = [BLUE, RED, GREEN, PURPLE]


def plate(colour):
    """Scene 26: a round plate with a coloured rim."""
    c = 280
    body = [
        circle(c, c + 10, 262, SHADE.get(colour, GREY_DARK)),
        circle(c, c, 262, WHITE, INK, 10),
        circle(c, c, 232, colour),
        circle(c, c, 200, WHITE),
        circle(c, c, 176, "#F4F1FB"),
        path(f"M{c - 150} {c - 120} Q{c - 60} {c - 200} {c + 40} {c - 190}", "none", WHITE, 16, stroke_opacity=0.9),
    ]
    for i in range(12):
        a = math.radians(i * 30)
        body.append(circle(c + 216 * math.cos(a), c + 216 * math.sin(a), 9, WHITE, fill_opacity=0.8))
    return document(560, 560, body)


def splat(cx, cy, r, colour, seed):
    rnd = random.Random(seed)
    pts = []
    for i in range(18):
        a = 2 * math.pi * i / 18
        rr = r * (rnd.uniform(0.75, 1.05) if i % 2 else rnd.uniform(0.55, 0.8))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return path(poly(pts), colour, colour, 14)


def dirt(kind):
    """Scene 26: what is left on a plate: ketchup, gravy or peas and crumbs,
    drawn small and then spread over the plate's middle."""
    if kind == 0:
        body = [splat(220, 230, 90, "#D9342B", 1), splat(350, 330, 60, "#D9342B", 2), circle(300, 190, 22, "#D9342B"),
                circle(190, 360, 16, "#D9342B"), ellipse(200, 205, 26, 12, "#FF8A80", fill_opacity=0.7)]
    elif kind == 1:
        body = [splat(280, 280, 130, "#8A5A2B", 3), splat(170, 200, 50, "#8A5A2B", 4), circle(380, 200, 24, "#8A5A2B"),
                ellipse(250, 240, 40, 16, "#C08A50", fill_opacity=0.7)]
    else:
        body = [splat(260, 300, 70, "#E8C170", 5)]
        for x, y in ((200, 200), (240, 180), (330, 220), (360, 300), (300, 370), (190, 330), (380, 370)):
            body.append(circle(x, y, 18, "#58B84E", INK, 4))
        for x, y in ((150, 260), (420, 250), (280, 150), (240, 420)):
            body.append(rect(x - 9, y - 7, 18, 14, 5, "#D2A05A"))
    return document(560, 560, [group(body, transform="translate(280 280) scale(1.45) translate(-280 -280)")])


SPRITES = [
    ("Sprite/Start/logo", logo_en, "gen_svg.py; letters: outlines of Comfortaa Bold (fonts-comfortaa, OFL-1.1)"),
    ("Sprite/Start/logo_zh", logo_zh, "gen_svg.py; characters: outlines of Noto Sans CJK SC Bold (fonts-noto-cjk, OFL-1.1)"),
    ("Sprite/Start/play", start_play, "gen_svg.py"),
    ("Sprite/Start/bg", start_bg, "gen_svg.py"),
    ("Sprite/Menu/bg", menu_bg, "gen_svg.py"),
    ("Sprite/Menu/frame", menu_frame, "gen_svg.py"),
    ("Sprite/Menu/24", menu_mower, "gen_svg.py (no emoji set has a lawn mower)"),
    ("Sprite/Menu/52", menu_balloons, "gen_svg.py (a bunch of balloons; scene 47 has the single one)"),
    ("Sprite/UI/home", ui_home, "gen_svg.py"),
    ("Sprite/UI/random", ui_random, "gen_svg.py"),
    ("Sprite/UI/back", ui_back, "gen_svg.py"),
    ("Sprite/UI/dot_on", ui_dot_on, "gen_svg.py"),
    ("Sprite/UI/dot_off", ui_dot_off, "gen_svg.py"),
    ("Sprite/Lizi/star", lizi_star, "gen_svg.py"),
    ("Sprite/Lizi/dot", lizi_dot, "gen_svg.py"),
    ("Sprite/Lizi/puff", lizi_puff, "gen_svg.py"),
    ("Sprite/Lizi/sparkle", lizi_sparkle, "gen_svg.py"),
    ("Sprite/Common/sky", common_sky, "gen_svg.py"),
    ("Sprite/Common/grass", common_grass, "gen_svg.py"),
    ("Sprite/Common/water", common_water, "gen_svg.py"),
    ("Sprite/Common/bubble_left", lambda: bubble(False), "gen_svg.py"),
    ("Sprite/Common/bubble_right", lambda: bubble(True), "gen_svg.py"),
    ("Sprite/Common/key", lambda: key(128, 128, WHITE), "gen_svg.py"),
    ("Sprite/Common/key_wide", lambda: key(320, 128, SKY), "gen_svg.py"),
    ("Sprite/Common/key_send", key_send, "gen_svg.py"),
    ("Sprite/Common/panel", common_panel, "gen_svg.py"),
    ("Sprite/Common/frame", common_frame, "gen_svg.py"),
    ("Sprite/10/bg", savanna_bg, "gen_svg.py"),
    ("Sprite/10/mouth", lion_mouth, "gen_svg.py"),
    ("Sprite/10/blanket", picnic_blanket, "gen_svg.py"),
    ("Sprite/17/bg", polka_wall_bg, "gen_svg.py"),
    ("Sprite/17/yum", yum_ring, "gen_svg.py"),
    ("Sprite/17/cookie", lambda: cookie(0), "gen_svg.py"),
    ("Sprite/17/cookie_1", lambda: cookie(1), "gen_svg.py"),
    ("Sprite/17/cookie_2", lambda: cookie(2), "gen_svg.py"),
    ("Sprite/17/cookie_3", lambda: cookie(3), "gen_svg.py"),
    ("Sprite/17/donut", lambda: donut(0), "gen_svg.py"),
    ("Sprite/17/donut_1", lambda: donut(1), "gen_svg.py"),
    ("Sprite/17/donut_2", lambda: donut(2), "gen_svg.py"),
    ("Sprite/17/donut_3", lambda: donut(3), "gen_svg.py"),
    ("Sprite/24/bg", lawn_bg, "gen_svg.py"),
    ("Sprite/24/tuft", grass_tuft, "gen_svg.py"),
    ("Sprite/24/cut", cut_grass, "gen_svg.py"),
    ("Sprite/24/mower", lawn_mower, "gen_svg.py (no emoji set has a lawn mower)"),
    ("Sprite/26/bg", kitchen_bg, "gen_svg.py"),
    ("Sprite/26/sink", sink_back, "gen_svg.py"),
    ("Sprite/26/sink_front", sink_front, "gen_svg.py"),
    ("Sprite/26/plate_1", lambda: plate(PLATE_COLOURS[0]), "gen_svg.py"),
    ("Sprite/26/plate_2", lambda: plate(PLATE_COLOURS[1]), "gen_svg.py"),
    ("Sprite/26/plate_3", lambda: plate(PLATE_COLOURS[2]), "gen_svg.py"),
    ("Sprite/26/plate_4", lambda: plate(PLATE_COLOURS[3]), "gen_svg.py"),
    ("Sprite/26/dirt_1", lambda: dirt(0), "gen_svg.py"),
    ("Sprite/26/dirt_2", lambda: dirt(1), "gen_svg.py"),
    ("Sprite/26/dirt_3", lambda: dirt(2), "gen_svg.py"),
]


# --- boot scene and the plugin stand-in's screens -------------------------------------

def boot_bg():
    """A calm sky-to-cream backdrop with soap bubbles, larger than the
    reference screen so that any portrait shape is covered unstretched."""
    rnd = random.Random(11)
    body = [rect(0, 0, 1440, 2560, 0, "url(#bootsky)")]
    for _ in range(16):
        x, y, r = rnd.uniform(60, 1380), rnd.uniform(80, 2480), rnd.uniform(26, 90)
        body.append(circle(x, y, r, WHITE, WHITE, max(3, r * 0.08), fill_opacity=0.18, stroke_opacity=0.6))
        body.append(ellipse(x - r * 0.35, y - r * 0.4, r * 0.28, r * 0.16, WHITE, fill_opacity=0.7,
                            transform=f"rotate(-30 {num(x - r * 0.35)} {num(y - r * 0.4)})"))
    return document(1440, 2560, body, [linear("bootsky", [(0, SKY_LIGHT, 1), (0.6, "#E6F7FF", 1), (1, CREAM, 1)], 0, 0, 0, 2560)])


def boot_bubble():
    """A big soap bubble, see-through, with a shine and a hint of colour."""
    return document(400, 400, [
        circle(200, 200, 186, "url(#bub)"),
        path("M74 300 A186 186 0 0 0 330 318", "none", PINK, 10, stroke_opacity=0.45),
        path("M60 150 A150 150 0 0 1 150 40", "none", TEAL, 8, stroke_opacity=0.35),
        circle(200, 200, 186, "none", WHITE, 8, stroke_opacity=0.9),
        ellipse(128, 110, 52, 28, WHITE, fill_opacity=0.85, transform="rotate(-35 128 110)"),
        circle(290, 300, 14, WHITE, fill_opacity=0.6),
    ], [radial("bub", [(0, WHITE, 0.05), (0.72, SKY_LIGHT, 0.28), (1, SKY, 0.6)], 200, 200, 186)])


def boot_ball():
    """A beach ball in six segments with an ink edge."""
    cx = cy = 100
    r = 88
    colours = [RED, WHITE, SUN, WHITE, BLUE, WHITE]
    body = [circle(cx, cy + 6, r, SHADE[WHITE], INK, 8)]
    for i, c in enumerate(colours):
        a0, a1 = math.radians(-90 + i * 60), math.radians(-30 + i * 60)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        body.append(path(f"M{cx} {cy} L{num(x0)} {num(y0)} A{r} {r} 0 0 1 {num(x1)} {num(y1)} Z", c))
    body += [
        circle(cx, cy, r, "none", INK, 8),
        circle(cx, cy, 16, WHITE, INK, 5),
        ellipse(70, 52, 24, 12, WHITE, fill_opacity=0.6, transform="rotate(-35 70 52)"),
    ]
    return document(200, 200, body)


def plugin_panel():
    return document(940, 1560, [raised_rect(10, 8, 920, 1530, 70, CREAM, 10, lip=18, highlight=False)])


def plugin_button(w, h, face, r, sw, lip):
    return document(w, h, [raised_rect(6, 4, w - 12, h - lip - 8, r, face, sw, lip=lip)])


def plugin_close():
    x = "M46 43 L84 81 M84 43 L46 81"
    return document(130, 130, [
        circle(65, 70, 56, SHADE[RED], INK, 7),
        circle(65, 62, 56, RED, INK, 7),
        path(x, "none", INK, 24),
        path(x, "none", WHITE, 12),
    ])


def plugin_answer(d, colour):
    """A tick or a cross drawn on a consent answer, so it reads without words.
    (A white tick over the ink outline renders differently in nanosvg and
    librsvg; a yellow one does not.)"""
    return document(200, 200, [
        path(d, "none", INK, 52),
        path(d, "none", colour, 28),
    ])


SPRITES += [
    ("Sprite/Boot/bg", boot_bg, "gen_svg.py"),
    ("Sprite/Boot/bubble", boot_bubble, "gen_svg.py"),
    ("Sprite/Boot/ball", boot_ball, "gen_svg.py"),
    ("Sprite/Plugin/panel", plugin_panel, "gen_svg.py"),
    ("Sprite/Plugin/button_yes", lambda: plugin_button(660, 170, GREEN, 60, 8, 12), "gen_svg.py"),
    ("Sprite/Plugin/button_no", lambda: plugin_button(480, 130, WHITE, 50, 7, 10), "gen_svg.py"),
    ("Sprite/Plugin/close", plugin_close, "gen_svg.py"),
    ("Sprite/Plugin/tick", lambda: plugin_answer("M36 104 L82 150 L164 54", SUN), "gen_svg.py"),
    ("Sprite/Plugin/cross", lambda: plugin_answer("M52 52 L148 148 M148 52 L52 148", RED), "gen_svg.py"),
]


# --- the grown-ups' gate: a round hold button in its ring, number keys ------------

def gate_hold():
    """The button a grown-up holds: purple, with a white padlock."""
    shackle = "M98 120 L98 92 Q98 58 130 58 Q162 58 162 92 L162 120"
    body = [
        circle(130, 140, 116, SHADE[PURPLE], INK, 9),
        circle(130, 128, 116, PURPLE, INK, 9),
        ellipse(130, 52, 64, 18, WHITE, fill_opacity=0.3),
        path(shackle, "none", INK, 30),
        path(shackle, "none", WHITE, 14),
        rect(80, 112, 100, 84, 18, WHITE, INK, 8),
        circle(130, 146, 11, INK),
        rect(125, 148, 10, 26, 5, INK),
    ]
    return document(260, 270, body)


def gate_ring(colour):
    """The ring around the hold button: the grey track, or the filling ring."""
    return document(360, 360, [
        circle(180, 180, 160, "none", INK, 40),
        circle(180, 180, 160, "none", colour, 28),
    ])


SPRITES += [
    ("Sprite/Gate/hold", gate_hold, "gen_svg.py"),
    ("Sprite/Gate/track", lambda: gate_ring(GREY), "gen_svg.py"),
    ("Sprite/Gate/ring", lambda: gate_ring(SUN), "gen_svg.py"),
    ("Sprite/Gate/number", lambda: key(240, 240, WHITE), "gen_svg.py"),
]


# --- scene 03: the weather --------------------------------------------------------

def weather_sky(gid, top, bottom, extra=()):
    """A plain sky gradient, stretched over any portrait screen."""
    return document(1080, 1920, [rect(0, 0, 1080, 1920, 0, f"url(#{gid})"), *extra],
                    [linear(gid, [(0, top, 1), (1, bottom, 1)], 0, 0, 0, 1920)])


def w03_sky_feng():
    swirls = []
    for y, x0, s in ((380, 120, 1.0), (760, 520, 0.8), (1150, 60, 0.9), (1500, 560, 0.7)):
        d = (f"M{x0} {y} q{num(120 * s)} {num(-70 * s)} {num(240 * s)} 0 t{num(240 * s)} 0 "
             f"q{num(70 * s)} {num(40 * s)} {num(40 * s)} {num(80 * s)} q{num(-40 * s)} {num(20 * s)} {num(-60 * s)} {num(-20 * s)}")
        swirls.append(path(d, "none", WHITE, 16, stroke_opacity=0.45))
    return weather_sky("feng", "#69C3EE", "#D5F1FF", swirls)


def flower(x, y, c, r=10):
    petals = "".join(circle(x + r * 1.3 * math.cos(math.radians(a)), y + r * 1.3 * math.sin(math.radians(a)), r, c)
                     for a in range(0, 360, 72))
    return petals + circle(x, y, r * 0.8, ORANGE if c != ORANGE else SUN)


def weather_ground(back, front, seed, extra):
    """Rolling hills 1080x600, filled to the bottom edge."""
    body = [
        ellipse(200, 260, 640, 240, back),
        ellipse(920, 240, 560, 260, back),
        ellipse(540, 470, 900, 330, front),
        rect(0, 420, 1080, 180, 0, front),
    ]
    body += extra(random.Random(seed))
    return document(1080, 600, body)


def w03_ground_qing():
    def deco(rnd):
        out = []
        for _ in range(22):
            out.append(flower(rnd.uniform(30, 1050), rnd.uniform(250, 580),
                              rnd.choice([PINK, SUN, WHITE, RED, PURPLE])))
        return out
    return weather_ground(GREEN_LIGHT, GREEN, 31, deco)


def w03_ground_yu():
    def deco(rnd):
        out = []
        for cx, cy, rx in ((250, 450, 150), (800, 520, 190), (560, 330, 110)):
            out.append(ellipse(cx, cy, rx, rx * 0.26, "#7FA6C9"))
            out.append(ellipse(cx, cy, rx * 0.62, rx * 0.14, "none", stroke=WHITE, stroke_width=5,
                               stroke_opacity=0.7))
            out.append(ellipse(cx - rx * 0.3, cy - rx * 0.08, rx * 0.2, rx * 0.05, WHITE, fill_opacity=0.5))
        return out
    return weather_ground("#6FAF6A", "#4E9A55", 32, deco)


def w03_ground_xue():
    def deco(rnd):
        out = [ellipse(540, 520, 700, 120, "#DCE8F5")]
        for _ in range(30):
            out.append(circle(rnd.uniform(20, 1060), rnd.uniform(260, 590), rnd.uniform(5, 11), "#C9DAEE"))
        return out
    return weather_ground("#EEF4FB", WHITE, 33, deco)


def w03_ground_feng():
    def deco(rnd):
        out = []
        for _ in range(28):
            x, y = rnd.uniform(20, 1060), rnd.uniform(260, 590)
            d = f"M{num(x)} {num(y)} q10 -30 42 -44 M{num(x + 12)} {num(y)} q14 -24 44 -30"
            out.append(path(d, "none", GREEN_DARK, 7))
        return out
    return weather_ground(GREEN_LIGHT, GREEN, 34, deco)


def w03_sun():
    cx = cy = 190
    face = [
        ellipse(cx - 38, cy - 18, 11, 15, INK), ellipse(cx + 38, cy - 18, 11, 15, INK),
        circle(cx - 34, cy - 23, 4, WHITE), circle(cx + 42, cy - 23, 4, WHITE),
        ellipse(cx - 66, cy + 22, 18, 11, PINK, fill_opacity=0.7),
        ellipse(cx + 66, cy + 22, 18, 11, PINK, fill_opacity=0.7),
        path(f"M{cx - 40} {cy + 22} Q{cx} {cy + 66} {cx + 40} {cy + 22}", "none", INK, 10),
    ]
    return document(380, 380, [sun(cx, cy, 112), circle(cx, cy, 112, "none", ORANGE, 8), *face])


def w03_cloud_white():
    return document(440, 300, [cloud(222, 172, 190, "#E8F4FC"), cloud(216, 160, 186, WHITE)])


def w03_cloud_dark():
    return document(600, 380, [
        cloud(300, 214, 260, "#5D6885"),
        cloud(294, 196, 252, "#7C87A3"),
        ellipse(232, 150, 116, 38, WHITE, fill_opacity=0.18),
    ])


def w03_drop():
    d = "M32 4 C37 22 42 34 42 44 A10 10 0 0 1 22 44 C22 34 27 22 32 4 Z"
    return document(64, 64, [path(d, "#D6F0FF"), ellipse(28, 42, 3, 6, WHITE, fill_opacity=0.8)])


def w03_flash():
    return document(100, 100, [rect(0, 0, 100, 100, 0, WHITE)])


SPRITES += [
    ("Sprite/03/sky_qing", lambda: weather_sky("qing", SKY, SKY_LIGHT), "gen_svg.py"),
    ("Sprite/03/sky_yu", lambda: weather_sky("yu", "#5B6B8C", "#A7B4C9"), "gen_svg.py"),
    ("Sprite/03/sky_xue", lambda: weather_sky("xue", "#7F9CC4", "#D3E0EF"), "gen_svg.py"),
    ("Sprite/03/sky_feng", w03_sky_feng, "gen_svg.py"),
    ("Sprite/03/ground_qing", w03_ground_qing, "gen_svg.py"),
    ("Sprite/03/ground_yu", w03_ground_yu, "gen_svg.py"),
    ("Sprite/03/ground_xue", w03_ground_xue, "gen_svg.py"),
    ("Sprite/03/ground_feng", w03_ground_feng, "gen_svg.py"),
    ("Sprite/03/cloud_white", w03_cloud_white, "gen_svg.py"),
    ("Sprite/03/cloud_dark", w03_cloud_dark, "gen_svg.py"),
    ("Sprite/03/drop", w03_drop, "gen_svg.py"),
    ("Sprite/03/flash", w03_flash, "gen_svg.py"),
    ("Sprite/03/sun", w03_sun, "gen_svg.py"),
]


# --- scenes 01, 06, 21 and 27: the drawing games ---------------------------------
# Each game rubs a cover picture away (watermelon, dirty teeth, dust, fog) to
# show what lies under it. A cover is painted texel by texel, so it is drawn
# at exactly the size it is shown, and the picture under it with the same
# geometry. Backgrounds are 1440 x 2400 (scene 27's layout is 1300 x 2311:
# 1740 x 2890) so they cover every portrait screen.


def paint_bg_wall(w, h, top, bottom, split):
    return linear("wall", [(0, top, 1), (1, bottom, 1)], 0, 0, 0, split)


def cat_kitchen_bg():
    """Scene 01: a warm wall with little hearts over a gingham table."""
    body = [rect(0, 0, 1440, 2400, 0, "url(#wall)")]
    rnd = random.Random(101)
    for row in range(9):
        for col in range(8):
            x = 90 + col * 180 + (90 if row % 2 else 0)
            y = 80 + row * 110 + rnd.uniform(-8, 8)
            body.append(path(f"M{num(x)} {num(y + 14)} C{num(x - 26)} {num(y - 6)} {num(x - 10)} {num(y - 24)} "
                             f"{num(x)} {num(y - 8)} C{num(x + 10)} {num(y - 24)} {num(x + 26)} {num(y - 6)} "
                             f"{num(x)} {num(y + 14)} Z", PINK, fill_opacity=0.28))
    top = 1010
    body.append(rect(0, top, 1440, 2400 - top, 0, WHITE))
    for i in range(0, 1440, 120):
        body.append(rect(i, top, 60, 2400 - top, 0, TEAL, fill_opacity=0.28))
    for j in range(top, 2400, 120):
        body.append(rect(0, j, 1440, 60, 0, TEAL, fill_opacity=0.28))
    body.append(rect(0, top - 14, 1440, 30, 0, SHADE[TEAL]))
    return document(1440, 2400, body, [paint_bg_wall(1440, 2400, CREAM, "#FFE3A8", top)])


def watermelon_seed(cx, cy, turn, s=1.0):
    return group([ellipse(0, 0, 11 * s, 19 * s, "#3A2A1E"), ellipse(-3 * s, -7 * s, 3 * s, 5 * s, WHITE, fill_opacity=0.5)],
                 transform=f"translate({num(cx)} {num(cy)}) rotate({num(turn)})")


def watermelon_rind():
    """Scene 01: the plate with the watermelon eaten out: what the flesh covers."""
    c = 480
    body = [
        circle(c, c + 10, 470, "#D9D4EC"),
        circle(c, c, 470, WHITE, GREY_DARK, 6),
        circle(c, c, 425, "#F1EEFA"),
        circle(c, c, 420, GREEN_DARK, INK, 8),
        circle(c, c, 404, GREEN),
        circle(c, c, 388, "#DDF5C4"),
        circle(c, c, 372, "#FBE6DE"),
    ]
    for a in range(0, 360, 30):
        x1, y1 = c + 300 * math.cos(math.radians(a)), c + 300 * math.sin(math.radians(a))
        x2, y2 = c + 340 * math.cos(math.radians(a + 12)), c + 340 * math.sin(math.radians(a + 12))
        body.append(path(f"M{num(x1)} {num(y1)} Q{num((x1 + x2) / 2 + 10)} {num((y1 + y2) / 2 - 10)} {num(x2)} {num(y2)}",
                         "none", "#F2C2BC", 10))
    body += [watermelon_seed(c - 90, c + 60, 30), watermelon_seed(c + 140, c - 40, -20), watermelon_seed(c + 20, c + 180, 80)]
    body.append(ellipse(c - 180, c - 200, 60, 26, WHITE, fill_opacity=0.5, transform=f"rotate(-35 {c - 180} {c - 200})"))
    return document(960, 960, body)


def watermelon_flesh():
    """Scene 01: the red flesh the spoon scoops away, exactly over the plate's hollow."""
    c = 380
    body = [circle(c, c, 380, "url(#flesh)")]
    for r, n, turn, s in ((250, 11, 0, 1.0), (140, 7, 20, 0.9)):
        for i in range(n):
            a = math.radians(turn + i * 360 / n)
            body.append(watermelon_seed(c + r * math.cos(a), c + r * math.sin(a), math.degrees(a) + 90, s))
    rnd = random.Random(11)
    for _ in range(40):
        a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(30, 350)
        body.append(circle(c + r * math.cos(a), c + r * math.sin(a), rnd.uniform(4, 9), WHITE, fill_opacity=0.22))
    body.append(ellipse(c - 140, c - 170, 90, 34, WHITE, fill_opacity=0.3, transform=f"rotate(-35 {c - 140} {c - 170})"))
    return document(760, 760, body, [radial("flesh", [(0, "#FF7A7F", 1), (0.75, RED, 1), (1, "#E23B4E", 1)], c, c, c)])


# Scene 06's mouth: the teeth follow the inner edge of the upper lip, so the
# dirty cover (the same teeth) lines up with the clean ones under it.
MOUTH_W, MOUTH_H = 600, 360


def mouth_inner_top(x):
    t = (x - 50) / 500
    return 78 - 96 * t * (1 - t)


def upper_tooth(a, b, drop=0.0, length=86):
    pts = [(a + (b - a) * k / 8, mouth_inner_top(a + (b - a) * k / 8) + drop) for k in range(9)]
    bottom = mouth_inner_top((a + b) / 2) + length
    r = (b - a) * 0.32
    d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in pts)
    d += (f" L{num(b)} {num(bottom - r)} Q{num(b)} {num(bottom)} {num(b - r)} {num(bottom)}"
          f" L{num(a + r)} {num(bottom)} Q{num(a)} {num(bottom)} {num(a)} {num(bottom - r)} Z")
    return d


def lower_tooth(a, b, top=232, bottom=292):
    r = (b - a) * 0.35
    return (f"M{num(a)} {num(bottom)} L{num(a)} {num(top + r)} Q{num(a)} {num(top)} {num(a + r)} {num(top)}"
            f" L{num(b - r)} {num(top)} Q{num(b)} {num(top)} {num(b)} {num(top + r)} L{num(b)} {num(bottom)} Z")


UPPER_TEETH = [(92 + i * 70, 92 + i * 70 + 66) for i in range(6)]
LOWER_TEETH = [(160 + i * 72, 160 + i * 72 + 64) for i in range(4)]
MOUTH_OUTER = "M14 62 Q300 -6 586 62 C578 250 450 352 300 352 C150 352 22 250 14 62 Z"
MOUTH_INNER = "M50 78 Q300 30 550 78 C540 240 420 318 300 318 C180 318 60 240 50 78 Z"


def tooth_mouth_open():
    """Scene 06: the wide-open smiling mouth with clean teeth (numzui)."""
    body = [path(MOUTH_INNER, "#7A2431"), ellipse(300, 268, 150, 58, PINK), ellipse(300, 262, 70, 18, "#FFB3CE")]
    for a, b in LOWER_TEETH:
        body.append(path(lower_tooth(a, b), WHITE, GREY, 3))
    for a, b in UPPER_TEETH:
        body.append(path(upper_tooth(a, b), WHITE, GREY, 3))
        body.append(rect(a + 12, mouth_inner_top(a) + 22, 12, 36, 6, SKY_LIGHT, fill_opacity=0.8))
    body.append(path(MOUTH_OUTER + " " + MOUTH_INNER, "#E04A5F", INK, 8, fill_rule="evenodd"))
    body.append(ellipse(190, 34, 60, 10, WHITE, fill_opacity=0.35))
    return document(MOUTH_W, MOUTH_H, body)


def tooth_dirt():
    """Scene 06: the same teeth, yellow, spotted and with little germs: the cover."""
    rnd = random.Random(6)
    body = []
    for a, b in LOWER_TEETH:
        body.append(path(lower_tooth(a, b, top=234, bottom=290), "#E6CF7A"))
    for a, b in UPPER_TEETH:
        body.append(path(upper_tooth(a, b, drop=5, length=84), "#E6CF7A"))
    spots = []
    for a, b in UPPER_TEETH:
        for _ in range(3):
            x = rnd.uniform(a + 12, b - 12)
            spots.append((x, rnd.uniform(mouth_inner_top(x) + 20, mouth_inner_top(x) + 70)))
    for a, b in LOWER_TEETH:
        x = rnd.uniform(a + 14, b - 14)
        spots.append((x, rnd.uniform(250, 276)))
    for x, y in spots:
        body.append(circle(x, y, rnd.uniform(7, 12), "#B0843F", fill_opacity=0.8))
    for i, (a, b) in enumerate(UPPER_TEETH[::2]):
        x = (a + b) / 2
        y = mouth_inner_top(x) + 52
        body += [circle(x, y, 17, "#7BC043"), circle(x - 6, y - 4, 5, WHITE), circle(x + 6, y - 4, 5, WHITE),
                 circle(x - 6, y - 3, 2.5, INK), circle(x + 6, y - 3, 2.5, INK)]
        for k in range(5):
            ang = math.radians(k * 72 + 20)
            body.append(circle(x + 19 * math.cos(ang), y + 19 * math.sin(ang), 4, "#7BC043"))
    return document(MOUTH_W, MOUTH_H, body)


def tooth_mouth_drink():
    """Scene 06: the mouth sipping through the straw."""
    return document(270, 200, [
        ellipse(135, 102, 120, 84, "#E04A5F", stroke=INK, stroke_width=8),
        ellipse(135, 106, 58, 40, "#7A2431"),
        ellipse(100, 52, 32, 9, WHITE, fill_opacity=0.4),
    ])


def tooth_face():
    """Scene 06: the friendly face around the mouth (the mouth is its own picture)."""
    body = [
        circle(64, 600, 70, "#FFC79E", INK, 8), circle(936, 600, 70, "#FFC79E", INK, 8),
        ellipse(500, 570, 440, 530, "#FFD9B8", stroke=INK, stroke_width=10),
    ]
    # Hair over the top of the head, ending in a wavy fringe above the eyebrows.
    fringe = [(930, 380), (840, 250), (720, 300), (600, 220), (480, 290), (360, 220), (240, 300), (160, 250), (70, 380)]
    d = "M70 380 C40 -60 960 -60 930 380"
    for (x0, y0), (x1, y1) in zip(fringe, fringe[1:]):
        d += f" Q{num((x0 + x1) / 2)} {num(max(y0, y1) + 40)} {num(x1)} {num(y1)}"
    body.append(path(d + " Z", BROWN, INK, 8))
    body.append(path("M300 90 Q420 40 560 70", "none", WHITE, 14, stroke_opacity=0.3))
    for x in (330, 670):
        body += [ellipse(x, 420, 64, 76, WHITE, stroke=INK, stroke_width=7), circle(x + 6, 432, 36, INK),
                 circle(x + 18, 416, 11, WHITE),
                 path(f"M{x - 60} 318 Q{x} 280 {x + 60} 318", "none", INK, 12)]
    body += [circle(190, 650, 62, PINK, fill_opacity=0.55), circle(810, 650, 62, PINK, fill_opacity=0.55),
             path("M470 590 Q500 625 530 590", "none", "#D9956B", 10)]
    return document(1000, 1120, body)


def toothbrush(foam):
    """Scene 06: the toothbrush, its head 100 right of and 30 above its centre."""
    handle = "M22 128 Q40 106 110 104 L262 96 Q276 96 276 110 L276 118 Q276 130 262 130 L110 138 Q40 146 22 128 Z"
    body = [
        path(handle, TEAL, INK, 8),
        path("M60 124 Q120 116 220 112", "none", WHITE, 10, stroke_opacity=0.45),
        rect(232, 84, 124, 28, 14, TEAL, INK, 8),
    ]
    for i in range(5):
        x = 240 + i * 22
        body.append(rect(x, 36, 20, 52, 9, WHITE if i % 2 == 0 else SKY_LIGHT, INK, 4))
    if foam:
        rnd = random.Random(61)
        for _ in range(16):
            x, y = rnd.uniform(236, 360), rnd.uniform(8, 60)
            r = rnd.uniform(12, 24)
            body.append(circle(x, y, r, WHITE, SKY, 3))
        for _ in range(8):
            x, y = rnd.uniform(240, 356), rnd.uniform(6, 50)
            body.append(circle(x - 4, y - 4, rnd.uniform(3, 6), SKY_LIGHT))
    return document(380, 170, body)


def soap_bubble():
    """Scene 06: one foam bubble the brush leaves behind."""
    return document(90, 90, [
        circle(45, 45, 40, WHITE, "#7FD1E4", 4, fill_opacity=0.45),
        ellipse(31, 30, 13, 8, WHITE, fill_opacity=0.9, transform="rotate(-35 31 30)"),
        circle(58, 60, 5, WHITE, fill_opacity=0.7),
    ])


def tooth_mug():
    """Scene 06: the bathroom mug on the shelf, what stands where the glass rests."""
    return document(240, 280, [
        path("M176 96 Q236 96 236 160 Q236 222 172 222", "none", INK, 34),
        path("M176 96 Q236 96 236 160 Q236 222 172 222", "none", SUN, 18),
        path("M28 60 L192 60 L172 250 Q170 268 152 268 L68 268 Q50 268 48 250 Z", SUN, INK, 8),
        ellipse(110, 62, 80, 18, "#4CC3F0", stroke=INK, stroke_width=6),
        rect(56, 100, 16, 130, 8, WHITE, fill_opacity=0.4),
        circle(110, 170, 32, WHITE, fill_opacity=0.9), circle(98, 162, 6, INK), circle(122, 162, 6, INK),
        path("M96 182 Q110 194 124 182", "none", INK, 5),
    ])


# The glass (shui) is 460 x 400 with its straw tip 222 left of and 24 above its
# centre, so a glass put at (350, -150) beside the mouth at (0, -130) reaches it.
GLASS_BODY = "M192 196 L400 196 L384 378 Q382 392 368 392 L224 392 Q210 392 208 378 Z"
WATER_BOX = (210, 232, 186, 144)  # x, y, w, h of the water inside the glass


def water_glass():
    straw = "M320 336 L288 150 Q282 124 256 130 L8 176"
    return document(460, 400, [
        path(straw, "none", INK, 28),
        path(straw, "none", WHITE, 16),
        path(straw, "none", RED, 16, stroke_dasharray="22 22"),
        path(GLASS_BODY, "#E6F7FF", INK, 7, fill_opacity=0.7),
        rect(226, 214, 16, 150, 8, WHITE, fill_opacity=0.7),
    ])


def glass_water():
    """Scene 06: the water in the glass, which drains while the mouth drinks."""
    x, y, w, h = WATER_BOX
    return document(w, h, [
        path(f"M0 8 L{w} 8 L{w - 14} {h - 4} Q{w - 16} {h} {w - 24} {h} L24 {h} Q16 {h} 14 {h - 4} Z", "#4CC3F0"),
        ellipse(w / 2, 8, w / 2, 8, "#9BE3FF"),
        rect(18, 24, 12, h - 44, 6, WHITE, fill_opacity=0.5),
    ])


def bathroom_bg():
    """Scene 06: light tiles above a shelf where the brush and the mug stand."""
    body = [rect(0, 0, 1440, 2400, 0, "#DDF3F8")]
    for x in range(0, 1441, 120):
        body.append(rect(x - 3, 0, 6, 1880, 0, WHITE, fill_opacity=0.9))
    for y in range(0, 1881, 120):
        body.append(rect(0, y - 3, 1440, 6, 0, WHITE, fill_opacity=0.9))
    rnd = random.Random(66)
    for _ in range(14):
        body.append(circle(rnd.uniform(40, 1400), rnd.uniform(40, 1800), rnd.uniform(14, 34), WHITE, "#9ADCEB", 4,
                           fill_opacity=0.35))
    body += [rect(0, 1880, 1440, 520, 0, "#7FD1E4"), rect(0, 1870, 1440, 28, 0, "#B5E8F3"),
             rect(0, 1898, 1440, 10, 0, "#5FB8CC")]
    return document(1440, 2400, body)


def living_room_bg():
    """Scene 21: a lilac wall and a wooden floor for the rug."""
    body = [rect(0, 0, 1440, 2400, 0, "url(#wall)")]
    for x in range(60, 1440, 160):
        body.append(rect(x, 0, 10, 760, 0, WHITE, fill_opacity=0.35))
    body += [rect(0, 700, 1440, 80, 0, WHITE), rect(0, 770, 1440, 14, 0, GREY)]
    body.append(rect(0, 784, 1440, 1616, 0, "#E0A873"))
    for i, y in enumerate(range(784, 2400, 110)):
        body.append(rect(0, y, 1440, 6, 0, "#C58752"))
        off = 260 if i % 2 else 0
        for x in range(off, 1440 + 520, 520):
            body.append(rect(x, y, 6, 110, 0, "#C58752"))
    return document(1440, 2400, body, [paint_bg_wall(1440, 2400, LILAC, "#D8CCFF", 700)])


RUG_W, RUG_H = 920, 1040


def rug():
    """Scene 21: the clean rug under the dust."""
    body = [rect(0, 0, RUG_W, RUG_H, 60, RED), rect(30, 30, RUG_W - 60, RUG_H - 60, 40, SUN),
            rect(60, 60, RUG_W - 120, RUG_H - 120, 30, CREAM)]
    colours = [BLUE, GREEN, PINK, PURPLE, TEAL, ORANGE]
    k = 0
    for row in range(5):
        for col in range(4):
            x, y = 160 + col * 200, 170 + row * 180
            c = colours[k % len(colours)]
            k += 1
            if (row + col) % 2 == 0:
                body.append(path(poly(star_points(x, y, 62, 28)), c))
            else:
                body.append(circle(x, y, 46, c))
                body.append(circle(x, y, 20, CREAM))
    for x in range(40, RUG_W - 20, 60):
        body.append(circle(x, 15, 8, WHITE, fill_opacity=0.8))
        body.append(circle(x, RUG_H - 15, 8, WHITE, fill_opacity=0.8))
    return document(RUG_W, RUG_H, body)


def rug_dust():
    """Scene 21: the dust, fluff and crumbs the vacuum cleaner takes away."""
    rnd = random.Random(21)
    body = [rect(0, 0, RUG_W, RUG_H, 60, "#BDB3A6")]
    for _ in range(60):
        x, y = rnd.uniform(60, RUG_W - 60), rnd.uniform(60, RUG_H - 60)
        body.append(circle(x, y, rnd.uniform(30, 90), rnd.choice(["#A89C8E", "#CDC4B8", "#B3A898"]), fill_opacity=0.6))
    # Fluff: soft grey tufts, lighter on top.
    for _ in range(10):
        x, y = rnd.uniform(120, RUG_W - 120), rnd.uniform(120, RUG_H - 120)
        for _ in range(8):
            body.append(circle(x + rnd.uniform(-40, 40), y + rnd.uniform(-24, 24), rnd.uniform(18, 30), "#9E9488"))
        for _ in range(5):
            body.append(circle(x + rnd.uniform(-30, 30), y + rnd.uniform(-26, 6), rnd.uniform(10, 18), "#D8D0C6"))
    for _ in range(50):
        x, y = rnd.uniform(50, RUG_W - 50), rnd.uniform(50, RUG_H - 50)
        body.append(circle(x, y, rnd.uniform(5, 10), rnd.choice(["#8B5E34", "#A0703F", "#6E4A2A"])))
    for _ in range(5):
        x, y = rnd.uniform(100, RUG_W - 100), rnd.uniform(100, RUG_H - 100)
        a = rnd.uniform(0, 180)
        body.append(group([path("M0 -34 Q26 0 0 34 Q-26 0 0 -34 Z", "#8DA35A"), path("M0 -30 L0 30", "none", "#6B7F3E", 3)],
                          transform=f"translate({num(x)} {num(y)}) rotate({num(a)})"))
    return document(RUG_W, RUG_H, body)


def vacuum_cleaner():
    """Scene 21: the stick vacuum; its nozzle is 340 below the centre the child holds."""
    return document(300, 820, [
        path("M110 120 L110 60 Q110 26 150 26 Q190 26 190 60 L190 120", "none", INK, 30),
        path("M110 120 L110 60 Q110 26 150 26 Q190 26 190 60 L190 120", "none", ORANGE, 16),
        rect(134, 110, 32, 600, 14, GREY, INK, 6),
        rect(92, 360, 116, 250, 40, PURPLE, INK, 8),
        rect(112, 400, 76, 120, 28, "#D9C6FF", INK, 5),
        rect(120, 470, 60, 40, 16, GREY_DARK, fill_opacity=0.6),
        rect(108, 378, 18, 200, 9, WHITE, fill_opacity=0.35),
        circle(150, 706, 24, GREY_DARK, INK, 6),
        rect(20, 712, 260, 76, 30, RED, INK, 8),
        rect(40, 724, 140, 16, 8, WHITE, fill_opacity=0.35),
        rect(34, 778, 232, 16, 8, INK),
        circle(46, 792, 14, "#4A4560", INK, 5), circle(254, 792, 14, "#4A4560", INK, 5),
    ])


# Scene 27 works in a 1300 x 2311 layout.
GLASS_W, GLASS_H = 1000, 1340


def window_view():
    """Scene 27: the sunny garden behind the window glass."""
    body = [rect(0, 0, GLASS_W, GLASS_H, 0, "url(#sky)"), sun(790, 230, 110)]
    for i, c in enumerate([RED, ORANGE, SUN, GREEN, BLUE, PURPLE]):
        r = 520 - i * 34
        body.append(path(f"M{num(500 - r)} 820 A{num(r)} {num(r)} 0 0 1 {num(500 + r)} 820", "none", c, 36))
    body += [cloud(230, 300, 120, WHITE), cloud(650, 520, 90, WHITE, fill_opacity=0.9),
             ellipse(200, 980, 520, 260, GREEN_LIGHT), ellipse(820, 1000, 480, 280, GREEN_LIGHT),
             ellipse(500, 1240, 760, 320, GREEN), rect(0, 1140, GLASS_W, 200, 0, GREEN),
             tree(820, 930, 1.1)]
    rnd = random.Random(27)
    for _ in range(14):
        x, y = rnd.uniform(40, GLASS_W - 40), rnd.uniform(1080, GLASS_H - 40)
        c = rnd.choice([PINK, SUN, WHITE, RED, PURPLE])
        body.append("".join(circle(x + 14 * math.cos(math.radians(a)), y + 14 * math.sin(math.radians(a)), 11, c)
                            for a in range(0, 360, 72)))
        body.append(circle(x, y, 8, ORANGE))
    return document(GLASS_W, GLASS_H, body, [linear("sky", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 1000)])


def window_fog():
    """Scene 27: the misted glass the cloth wipes clear; the garden shows faintly."""
    rnd = random.Random(270)
    body = [rect(0, 0, GLASS_W, GLASS_H, 0, "#E8EEF4", fill_opacity=0.9)]
    for _ in range(26):
        x, y = rnd.uniform(0, GLASS_W), rnd.uniform(0, GLASS_H)
        body.append(circle(x, y, rnd.uniform(60, 160), WHITE, fill_opacity=0.35))
    for _ in range(22):
        x = rnd.uniform(30, GLASS_W - 30)
        y = rnd.uniform(60, GLASS_H - 300)
        ln = rnd.uniform(80, 260)
        body.append(path(f"M{num(x)} {num(y)} L{num(x + rnd.uniform(-6, 6))} {num(y + ln)}", "none", "#CBD6E0", 7))
        body.append(circle(x, y + ln, 9, "#CBD6E0"))
    for _ in range(160):
        body.append(circle(rnd.uniform(10, GLASS_W - 10), rnd.uniform(10, GLASS_H - 10), rnd.uniform(3, 8), WHITE,
                           fill_opacity=0.8))
    return document(GLASS_W, GLASS_H, body)


def window_frame():
    """Scene 27: the white frame over the glass, drawn above the fog."""
    w, h, b = GLASS_W + 100, GLASS_H + 100, 50
    outer = f"M30 0 L{w - 30} 0 Q{w} 0 {w} 30 L{w} {h - 30} Q{w} {h} {w - 30} {h} L30 {h} Q0 {h} 0 {h - 30} L0 30 Q0 0 30 0 Z"
    hole = f"M{b} {b} L{w - b} {b} L{w - b} {h - b} L{b} {h - b} Z"
    return document(w, h, [
        path(outer + " " + hole, WHITE, INK, 8, fill_rule="evenodd"),
        rect(w / 2 - 20, b, 40, h - 2 * b, 0, WHITE, INK, 6),
        rect(b, h / 2 - 20, w - 2 * b, 40, 0, WHITE, INK, 6),
        rect(20, 12, w - 40, 10, 5, SKY_LIGHT, fill_opacity=0.6),
    ])


def wiping_cloth(spread):
    """Scene 27: the cloth folded on the sill (bu1) and spread in the hand (bu2)."""
    if spread:
        shape = "M40 70 Q90 14 170 40 Q260 10 306 76 Q336 150 300 222 Q250 292 160 272 Q70 290 34 220 Q6 140 40 70 Z"
        body = [path(shape, BLUE, INK, 8)]
        body += [path("M86 110 Q150 150 230 96", "none", SHADE[BLUE], 8), path("M96 200 Q170 170 262 214", "none", SHADE[BLUE], 8)]
        rnd = random.Random(272)
        for _ in range(14):
            body.append(circle(rnd.uniform(70, 280), rnd.uniform(60, 250), rnd.uniform(6, 10), WHITE, fill_opacity=0.8))
        return document(340, 300, body)
    body = [rect(20, 96, 240, 90, 22, SHADE[BLUE], INK, 8), rect(20, 30, 240, 100, 22, BLUE, INK, 8),
            path("M40 120 L240 120", "none", SHADE[BLUE], 6)]
    for x in range(50, 250, 40):
        body.append(circle(x, 70, 8, WHITE, fill_opacity=0.8))
        body.append(circle(x + 20, 154, 7, WHITE, fill_opacity=0.6))
    return document(280, 200, body)


def cosy_room_bg():
    """Scene 27: a warm wall with little stars around the window."""
    w, h = 1740, 2890
    body = [rect(0, 0, w, h, 0, "url(#wall)")]
    rnd = random.Random(2727)
    for _ in range(60):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h - 600)
        body.append(path(poly(star_points(x, y, 22, 10, turn=rnd.uniform(-90, -54))), WHITE, fill_opacity=0.5))
    body += [rect(0, h - 560, w, 560, 0, "#F5C99B"), rect(0, h - 570, w, 20, 0, "#E0A570")]
    return document(w, h, body, [paint_bg_wall(w, h, BLUSH, "#FFD3E6", h - 560)])


SPRITES += [
    ("Sprite/01/bg", cat_kitchen_bg, "gen_svg.py"),
    ("Sprite/01/plate", watermelon_rind, "gen_svg.py"),
    ("Sprite/01/flesh", watermelon_flesh, "gen_svg.py"),
    ("Sprite/06/bg", bathroom_bg, "gen_svg.py"),
    ("Sprite/06/face", tooth_face, "gen_svg.py"),
    ("Sprite/06/numzui", tooth_mouth_open, "gen_svg.py"),
    ("Sprite/06/dirty", tooth_dirt, "gen_svg.py"),
    ("Sprite/06/drink", tooth_mouth_drink, "gen_svg.py"),
    ("Sprite/06/num", lambda: toothbrush(False), "gen_svg.py"),
    ("Sprite/06/drow", lambda: toothbrush(True), "gen_svg.py"),
    ("Sprite/06/bubble", soap_bubble, "gen_svg.py"),
    ("Sprite/06/mug", tooth_mug, "gen_svg.py"),
    ("Sprite/06/glass", water_glass, "gen_svg.py"),
    ("Sprite/06/water", glass_water, "gen_svg.py"),
    ("Sprite/21/bg", living_room_bg, "gen_svg.py"),
    ("Sprite/21/rug", rug, "gen_svg.py"),
    ("Sprite/21/dust", rug_dust, "gen_svg.py"),
    ("Sprite/21/vacuum", vacuum_cleaner, "gen_svg.py (no emoji set has a vacuum cleaner)"),
    ("Sprite/27/bg", cosy_room_bg, "gen_svg.py"),
    ("Sprite/27/view", window_view, "gen_svg.py"),
    ("Sprite/27/fog", window_fog, "gen_svg.py"),
    ("Sprite/27/frame", window_frame, "gen_svg.py"),
    ("Sprite/27/bu1", lambda: wiping_cloth(False), "gen_svg.py"),
    ("Sprite/27/bu2", lambda: wiping_cloth(True), "gen_svg.py"),
]


# --- scene 08: the burger ---------------------------------------------------------

def w08_bg():
    body = [rect(0, 0, 1080, 1920, 0, "url(#wall08)")]
    for x in range(0, 1080, 180):
        body.append(rect(x, 0, 90, 1920, 0, WHITE, fill_opacity=0.22))
    rnd = random.Random(8)
    for _ in range(14):
        x, y = rnd.uniform(60, 1020), rnd.uniform(200, 1200)
        body.append(path(poly(star_points(x, y, 22, 10, turn=rnd.uniform(-90, -54))), WHITE, WHITE, 5,
                         fill_opacity=0.6, stroke_opacity=0.6))
    return document(1080, 1920, body, [linear("wall08", [(0, "#FFE3C2", 1), (1, "#FFC98F", 1)], 0, 0, 0, 1920)])


def w08_counter():
    body = [
        rect(0, 70, 1600, 1330, 0, "url(#wood08)"),
        rect(0, 0, 1600, 96, 30, "#E9B57E"),
        rect(0, 70, 1600, 26, 0, "#C98B55"),
    ]
    for x in range(140, 1600, 260):
        body.append(rect(x, 130, 10, 1270, 5, "#9C5E2E", fill_opacity=0.45))
    for y in (420, 820):
        body.append(rect(0, y, 1600, 10, 5, "#9C5E2E", fill_opacity=0.3))
    return document(1600, 1400, body, [linear("wood08", [(0, "#C98B55", 1), (1, "#A86A38", 1)], 0, 70, 0, 1400)])


def w08_plate():
    return document(700, 150, [
        ellipse(350, 86, 340, 58, "#B9B0D8"),
        ellipse(350, 72, 340, 58, WHITE, stroke="#D9D4EC", stroke_width=8),
        ellipse(350, 70, 240, 34, "#F3F0FA"),
    ])


def w08_downhanbao():
    d = "M30 30 L530 30 Q550 30 548 52 L536 96 Q530 120 500 120 L60 120 Q30 120 24 96 L12 52 Q10 30 30 30 Z"
    return document(560, 130, [
        path(d, "#E08F36", "#B86A1E", 6),
        rect(14, 18, 532, 34, 16, "#F8DDA8", "#E0B070", 5),
        rect(90, 84, 380, 12, 6, WHITE, fill_opacity=0.25),
    ])


def w08_uphanbao():
    dome = "M20 220 Q20 30 300 22 Q580 30 580 220 Q580 236 560 236 L40 236 Q20 236 20 220 Z"
    rnd = random.Random(81)
    seeds = []
    for _ in range(16):
        x, y = rnd.uniform(100, 500), rnd.uniform(70, 170)
        seeds.append(ellipse(x, y, 12, 7, "#FFF4D6", transform=f"rotate({num(rnd.uniform(-40, 40))} {num(x)} {num(y)})"))
    return document(600, 250, [
        path(dome, "#EC9A3C", "#B86A1E", 7),
        path("M70 120 Q110 60 210 48", "none", WHITE, 18, stroke_opacity=0.35),
        *seeds,
        rect(22, 206, 556, 30, 14, "#F6C27A", fill_opacity=0.8),
    ])


def wavy(x0, x1, y, amp, step):
    """Path data of a wave from x0 to x1 (either way) around height y."""
    d = f"M{num(x0)} {num(y)}"
    n = max(1, round(abs(x1 - x0) / step))
    dx = (x1 - x0) / n
    for i in range(n):
        a, b = x0 + i * dx, x0 + (i + 1) * dx
        d += f" Q{num((a + b) / 2)} {num(y + (amp if i % 2 == 0 else -amp))} {num(b)} {num(y)}"
    return d


def w08_shengcai():
    top = wavy(10, 610, 40, -34, 50)
    back = wavy(610, 10, 80, 30, 50)
    d = top + " L" + back[1:] + " Z"
    return document(620, 120, [
        path(d, "#5CCB5F", "#2F9E44", 6),
        path(wavy(40, 580, 60, 10, 60), "none", "#9BE58F", 8),
    ])


def w08_fanqie():
    out = []
    for cx in (110, 280, 450):
        out += [ellipse(cx, 50, 96, 43, "#E84A3F", stroke="#B82E27", stroke_width=6),
                ellipse(cx, 50, 74, 33, "#FF7A6B"), ellipse(cx, 50, 18, 8, "#FFB3A8")]
        for a in range(0, 360, 60):
            out.append(ellipse(cx + 44 * math.cos(math.radians(a)), 50 + 19 * math.sin(math.radians(a)), 8, 4,
                               "#FFE08A"))
    return document(560, 100, out)


def w08_nailao():
    d = ("M20 20 L580 20 L580 52 Q560 52 556 70 L548 104 Q540 116 532 104 L520 62 "
         "L380 62 L370 96 Q360 112 350 96 L340 62 L200 62 L186 110 Q176 124 166 110 L152 62 "
         "L40 62 Q24 62 20 48 Z")
    return document(600, 130, [
        path(d, "#FFD23F", "#E8A900", 6),
        circle(120, 40, 9, "#E8A900", fill_opacity=0.5), circle(300, 36, 12, "#E8A900", fill_opacity=0.5),
        circle(470, 42, 8, "#E8A900", fill_opacity=0.5),
    ])


def w08_niurou():
    marks = "".join(path(f"M{x} 34 L{x + 50} 78", "none", "#4A2512", 10, stroke_opacity=0.6) for x in range(90, 500, 90))
    return document(580, 110, [
        rect(12, 10, 556, 90, 45, "#7A3E1C", "#4A2512", 6),
        rect(50, 22, 420, 14, 7, "#A65A2E", fill_opacity=0.7),
        marks,
    ])


def w08_yangcong():
    rings = []
    for cx in (110, 280, 450):
        rings.append(ellipse(cx, 45, 92, 36, "#F3E6FA", stroke="#9B4FC2", stroke_width=12))
        rings.append(ellipse(cx, 45, 62, 22, "none", stroke="#C58BE0", stroke_width=9))
        rings.append(ellipse(cx, 45, 34, 11, "none", stroke="#C58BE0", stroke_width=7))
    return document(560, 90, rings)


def w08_huanggua():
    out = []
    for i, cx in enumerate((70, 175, 280, 385, 490)):
        cy = 45 + (6 if i % 2 else -4)
        out += [ellipse(cx, cy, 58, 36, "#3E9A3A", stroke="#2A6E28", stroke_width=5),
                ellipse(cx, cy, 44, 26, "#A8E08E"),
                ellipse(cx, cy, 14, 8, "#DFF5C8")]
    return document(560, 90, out)


def w08_jidan():
    white = ("M30 70 Q20 30 90 26 Q150 8 230 24 Q320 4 410 22 Q520 12 570 50 Q596 84 540 96 "
             "Q420 112 300 100 Q170 114 70 100 Q24 96 30 70 Z")
    return document(600, 120, [
        path(white, WHITE, "#D9D4EC", 6),
        ellipse(300, 58, 78, 40, "#FFB319", stroke="#F08A00", stroke_width=5),
        ellipse(280, 46, 22, 11, WHITE, fill_opacity=0.6),
    ])


def w08_peigen():
    out = []
    for i, y in enumerate((30, 62)):
        d = wavy(14, 586, y, 12 if i else -12, 72)
        out.append(path(d, "none", "#A8332E", 34))
        out.append(path(d, "none", "#E8656A", 22))
        out.append(path(d, "none", "#FFC9C2", 6))
    return document(600, 96, out)


def w08_jirou():
    rnd = random.Random(88)
    bumps = [circle(rnd.uniform(40, 540), rnd.uniform(28, 84), rnd.uniform(8, 14), "#F4B04A", fill_opacity=0.8)
             for _ in range(24)]
    return document(580, 112, [
        rect(10, 10, 560, 92, 46, "#D9822B", "#A65A14", 6),
        *bumps,
    ])


def w08_huotui():
    return document(580, 90, [
        rect(10, 12, 560, 66, 33, "#F28FA0", "#C95C70", 6),
        rect(40, 26, 500, 20, 10, "#FFC2CC", fill_opacity=0.8),
    ])


SPRITES += [
    ("Sprite/08/bg", w08_bg, "gen_svg.py"),
    ("Sprite/08/counter", w08_counter, "gen_svg.py"),
    ("Sprite/08/plate", w08_plate, "gen_svg.py"),
    ("Sprite/08/downhanbao", w08_downhanbao, "gen_svg.py"),
    ("Sprite/08/uphanbao", w08_uphanbao, "gen_svg.py"),
    ("Sprite/08/shengcai", w08_shengcai, "gen_svg.py"),
    ("Sprite/08/fanqie", w08_fanqie, "gen_svg.py"),
    ("Sprite/08/nailao", w08_nailao, "gen_svg.py"),
    ("Sprite/08/niurou", w08_niurou, "gen_svg.py"),
    ("Sprite/08/yangcong", w08_yangcong, "gen_svg.py"),
    ("Sprite/08/huanggua", w08_huanggua, "gen_svg.py"),
    ("Sprite/08/jidan", w08_jidan, "gen_svg.py"),
    ("Sprite/08/peigen", w08_peigen, "gen_svg.py"),
    ("Sprite/08/jirou", w08_jirou, "gen_svg.py"),
    ("Sprite/08/huotui", w08_huotui, "gen_svg.py"),
]


# --- scene 13: the night sky --------------------------------------------------------

def w13_sky():
    rnd = random.Random(13)
    dots = []
    for _ in range(90):
        x, y = rnd.uniform(10, 1070), rnd.uniform(10, 1500)
        dots.append(circle(x, y, rnd.uniform(2, 5), WHITE, fill_opacity=num(rnd.uniform(0.3, 0.8))))
    return document(1080, 1920, [rect(0, 0, 1080, 1920, 0, "url(#night13)"), *dots],
                    [linear("night13", [(0, "#141A45", 1), (0.7, "#2E3A8C", 1), (1, "#4B4FA8", 1)],
                            0, 0, 0, 1920)])


def w13_hills():
    body = [
        ellipse(230, 250, 640, 220, "#3A4386"),
        ellipse(900, 230, 560, 240, "#3A4386"),
        ellipse(540, 470, 920, 330, "#262D66"),
        rect(0, 420, 1080, 220, 0, "#262D66"),
    ]
    # a little house with warm windows on the far hill
    hx, hy = 760, 150
    body += [
        rect(hx - 90, hy, 180, 130, 10, "#5B3A6E"),
        path(poly([(hx - 116, hy + 8), (hx, hy - 80), (hx + 116, hy + 8)]), "#8A3B5C", "#6E2A48", 8),
        rect(hx - 60, hy + 30, 44, 44, 8, SUN), rect(hx + 16, hy + 30, 44, 44, 8, SUN),
        rect(hx - 16, hy + 82, 32, 48, 8, ORANGE),
        circle(hx - 38, hy + 52, 40, SUN, fill_opacity=0.18), circle(hx + 38, hy + 52, 40, SUN, fill_opacity=0.18),
    ]
    for x, s in ((140, 1.0), (300, 0.8), (990, 0.9)):
        body += [rect(x - 10 * s, 300 - 40 * s, 20 * s, 90 * s, 8 * s, "#1B2150"),
                 path(poly([(x - 60 * s, 300 - 20 * s), (x, 300 - 200 * s), (x + 60 * s, 300 - 20 * s)]), "#1E5A4A")]
    return document(1080, 640, body)


SPRITES += [
    ("Sprite/13/sky", w13_sky, "gen_svg.py"),
    ("Sprite/13/hills", w13_hills, "gen_svg.py"),
]


# --- scene 31: the toy messenger ---------------------------------------------------

def w31_logo(zh):
    """The messenger's title: sticker letters, "聊天" or "Chat"."""
    if zh:
        from fontTools.ttLib import TTCollection
        coll = TTCollection(CJK_FONT)
        font = next((f for f in coll.fonts if f["name"].getDebugName(1) == CJK_FAMILY), None)
        if font is None:
            raise GenError(f"{CJK_FONT} holds no {CJK_FAMILY}")
        return logo("聊天", font, [BLUE, PINK], 560, 200, 150, 20)
    from fontTools.ttLib import TTFont
    return logo("Chat", TTFont(LATIN_FONT), [BLUE, PINK, SUN, GREEN], 560, 200, 150, 4)


def w31_picture_bubble():
    """An answer bubble that holds a picture: white, tail at the bottom left."""
    body_d = "M46 10 L314 10 Q350 10 350 46 L350 244 Q350 280 314 280 L46 280 Q10 280 10 244 L10 46 Q10 10 46 10 Z"
    tail = "M60 230 L6 292 L120 268 Z"
    return document(360, 300, [
        path(body_d, INK, INK, 12), path(tail, INK, INK, 12),
        path(body_d, WHITE), path(tail, WHITE),
    ])


def w31_frame():
    """The phone's screen edge around the chat: a blue rim with a round-cornered hole."""
    outer = "M44 4 L956 4 Q996 4 996 44 L996 858 Q996 898 956 898 L44 898 Q4 898 4 858 L4 44 Q4 4 44 4 Z"
    hole = "M50 20 L950 20 Q980 20 980 50 L980 852 Q980 882 950 882 L50 882 Q20 882 20 852 L20 50 Q20 20 50 20 Z"
    return document(1000, 902, [path(outer + " " + hole, BLUE, INK, 8, fill_rule="evenodd")])


def w31_field():
    """The input field: white, round-cornered, an ink edge."""
    return document(620, 130, [rect(6, 6, 608, 118, 40, WHITE, INK, 8)])


def w31_key_clear():
    """The clear key: red, a white cross."""
    cross = "M66 40 L114 88 M114 40 L66 88"
    icon = path(cross, "none", INK, 26) + path(cross, "none", WHITE, 14)
    return key(180, 128, RED, icon)


SPRITES += [
    ("Sprite/31/logo", lambda: w31_logo(True), "gen_svg.py; characters: outlines of Noto Sans CJK SC Bold (fonts-noto-cjk, OFL-1.1)"),
    ("Sprite/31/logo_en", lambda: w31_logo(False), "gen_svg.py; letters: outlines of Comfortaa Bold (fonts-comfortaa, OFL-1.1)"),
    ("Sprite/31/bubble_pic", w31_picture_bubble, "gen_svg.py"),
    ("Sprite/31/frame", w31_frame, "gen_svg.py"),
    ("Sprite/31/field", w31_field, "gen_svg.py"),
    ("Sprite/31/key_clear", w31_key_clear, "gen_svg.py"),
]


# --- scene 42: the colouring book ------------------------------------------------------
# Each page is two pictures of one drawing: the paper (white where colour may
# go, clear elsewhere) and the lines drawn over it. The paper's shapes reach
# under the middle of the lines, so colour always meets the line.

PAGE = 880
PAGE_INK = 16


def page_pair(shapes, details):
    """shapes: outline paths (each a fillable part); details: line-only marks."""
    paper = [path(d, WHITE, WHITE, PAGE_INK * 0.6) for d in shapes]
    lines = [path(d, "none", INK, PAGE_INK) for d in shapes] + details
    return document(PAGE, PAGE, paper), document(PAGE, PAGE, lines)


def ring(cx, cy, r):
    return (f"M{num(cx - r)} {num(cy)} A{num(r)} {num(r)} 0 1 1 {num(cx + r)} {num(cy)} "
            f"A{num(r)} {num(r)} 0 1 1 {num(cx - r)} {num(cy)} Z")


def oval(cx, cy, rx, ry):
    return (f"M{num(cx - rx)} {num(cy)} A{num(rx)} {num(ry)} 0 1 1 {num(cx + rx)} {num(cy)} "
            f"A{num(rx)} {num(ry)} 0 1 1 {num(cx - rx)} {num(cy)} Z")


def mark(d, w=PAGE_INK * 0.75):
    return path(d, "none", INK, w)


def w42_cat():
    shapes = [
        # the tail and the ears start on the outline they grow from
        "M661 597 Q790 560 790 470 Q790 430 830 420 Q870 480 845 560 Q830 720 667 699 "
        "A235 170 0 0 0 661 597 Z",
        oval(440, 655, 235, 170),  # body
        "M306 166 L255 40 L407 113 A190 190 0 0 0 306 166 Z",  # ears
        "M574 166 L625 40 L473 113 A190 190 0 0 1 574 166 Z",
        ring(440, 300, 190),  # head
    ]
    details = [
        circle(370, 285, 24, INK), circle(510, 285, 24, INK),
        circle(378, 277, 8, WHITE), circle(518, 277, 8, WHITE),
        path("M420 345 L460 345 L440 368 Z", INK, INK, 8),
        mark("M440 368 Q440 400 405 405 M440 368 Q440 400 475 405"),
        mark("M350 360 L250 340 M350 380 L250 395 M530 360 L630 340 M530 380 L630 395", 8),
        mark("M380 740 Q380 800 330 815 M500 740 Q500 800 550 815"),
    ]
    return page_pair(shapes, details)


def w42_fish():
    shapes = [
        "M665 440 L845 290 Q865 440 845 590 Z",  # tail
        "M330 285 Q420 150 560 290 Z",  # fin on the back
        oval(410, 440, 265, 175),  # body
        ring(150, 170, 38), ring(215, 90, 24), ring(95, 95, 18),  # bubbles
    ]
    details = [
        circle(265, 410, 36, WHITE, INK, 10), circle(272, 412, 16, INK),
        mark("M370 330 Q330 440 370 550"),
        mark("M190 480 Q225 505 255 480"),
        mark("M450 400 Q480 420 450 440 M520 380 Q550 400 520 420 M520 460 Q550 480 520 500", 8),
    ]
    return page_pair(shapes, details)


def w42_house():
    shapes = [
        "M585 315 L585 180 L655 180 L655 380 Z",  # chimney
        "M150 440 L440 170 L730 440 Z",  # roof
        "M200 440 L680 440 L680 790 L200 790 Z",  # walls
        ring(780, 110, 70),  # sun
    ]
    details = [
        mark("M390 790 L390 610 Q440 570 490 610 L490 790"),
        circle(470, 710, 9, INK),
        mark("M245 490 L355 490 L355 590 L245 590 Z M300 490 L300 590 M245 540 L355 540"),
        mark("M525 490 L635 490 L635 590 L525 590 Z M580 490 L580 590 M525 540 L635 540"),
        mark("M60 800 L820 800"),
        mark("M780 10 L780 20 M880 110 L870 110 M710 40 L700 30 M850 40 L860 30", 8),
    ]
    return page_pair(shapes, details)


def w42_car():
    body = ("M110 600 L190 600 A80 80 0 0 1 350 600 L540 600 A80 80 0 0 1 700 600 L790 600 "
            "L790 490 Q790 440 740 440 L660 440 L580 320 Q565 300 535 300 L330 300 Q300 300 285 320 "
            "L210 440 L160 440 Q110 440 110 490 Z")
    shapes = [body, ring(270, 610, 68), ring(620, 610, 68)]
    details = [
        mark("M245 440 L310 345 Q318 335 335 335 L420 335 L420 440 Z"),
        mark("M460 440 L460 335 L530 335 Q545 335 553 345 L620 440 Z"),
        circle(270, 610, 22, INK), circle(620, 610, 22, INK),
        mark("M470 480 L510 480"),
        circle(760, 480, 20, WHITE, INK, 8),
        mark("M40 690 L850 690"),
    ]
    return page_pair(shapes, details)


def w42_page(make, which):
    return lambda: make()[which]


def w42_bg():
    rnd = random.Random(42)
    dots = [circle(rnd.uniform(0, 1440), rnd.uniform(0, 2400), rnd.uniform(10, 26),
                   rnd.choice([PINK, SUN, SKY, GREEN_LIGHT, PURPLE]), fill_opacity=0.35)
            for _ in range(70)]
    return document(1440, 2400, [rect(0, 0, 1440, 2400, 0, "url(#bg42)"), *dots],
                    [linear("bg42", [(0, "#FFF1D6", 1), (1, "#FFD9E8", 1)], 0, 0, 0, 2400)])


def w42_sheet():
    return document(960, 960, [
        rect(24, 34, 912, 912, 40, "#E2C9A6"),
        rect(14, 14, 912, 912, 40, "#FBF3E4", "#E2C9A6", 6),
    ])


def w42_crayon(colour):
    dark = SHADE.get(colour, GREY_DARK)

    def make():
        return document(200, 230, [
            path("M62 70 L100 8 L138 70 Z", colour, INK, 8),
            rect(56, 66, 88, 152, 16, colour, INK, 8),
            rect(56, 104, 88, 64, 0, WHITE, INK, 6),
            rect(70, 122, 60, 10, 5, dark),
            rect(70, 142, 40, 10, 5, dark),
            rect(68, 78, 14, 120, 7, WHITE, fill_opacity=0.35),
        ])
    return make


def w42_eraser():
    return document(200, 230, [
        group([
            rect(40, 50, 120, 160, 22, "#FFB3C7", INK, 8),
            rect(40, 130, 120, 80, 0, SKY, INK, 8),
            rect(56, 62, 18, 60, 9, WHITE, fill_opacity=0.5),
        ], transform="rotate(-10 100 130)"),
    ])


def w42_fanye():
    sheet = path("M62 40 L126 40 L146 60 L146 146 L62 146 Z", WHITE, INK, 8)
    arrow = "M76 100 L128 100 M108 78 L132 100 L108 122"
    return bar_button(TEAL, sheet + path(arrow, "none", INK, 14))


def w42_xinye():
    sheet = path("M58 40 L122 40 L142 60 L142 146 L58 146 Z", WHITE, INK, 8)
    star = path(poly(star_points(128, 60, 30, 13)), SUN, INK, 6)
    return bar_button(PINK, sheet + star)


W42_CRAYONS = [("hong", RED), ("cheng", ORANGE), ("huang", SUN), ("lv", GREEN), ("lan", BLUE),
               ("zi", PURPLE), ("fen", PINK), ("zong", BROWN)]

SPRITES += [
    ("Sprite/42/bg", w42_bg, "gen_svg.py"),
    ("Sprite/42/sheet", w42_sheet, "gen_svg.py"),
    ("Sprite/42/xiangpi", w42_eraser, "gen_svg.py"),
    ("Sprite/42/fanye", w42_fanye, "gen_svg.py"),
    ("Sprite/42/xinye", w42_xinye, "gen_svg.py"),
] + [(f"Sprite/42/{name}", w42_crayon(c), "gen_svg.py") for name, c in W42_CRAYONS] + [
    (f"Sprite/42/{page}_{part}", w42_page(make, i), "gen_svg.py")
    for page, make in (("cat", w42_cat), ("fish", w42_fish), ("house", w42_house), ("car", w42_car))
    for i, part in enumerate(("paper", "lines"))
]



# --- scene 07: peel the fruit ----------------------------------------------------------
# Each fruit is two pictures: the fruit as it is inside (the holder) and its
# peel (the cover the finger rubs off), drawn to the cover's own size.

def superellipse(cx, cy, rx, ry, n, steps=120):
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        c, s = math.cos(a), math.sin(a)
        x = cx + rx * math.copysign(abs(c) ** (2 / n), c)
        y = cy + ry * math.copysign(abs(s) ** (2 / n), s)
        pts.append((x, y))
    return poly(pts)


def speckles(seed, count, inside, colour, rmin, rmax, opacity=1):
    rnd = random.Random(seed)
    out = []
    while len(out) < count:
        x, y = rnd.uniform(0, 1), rnd.uniform(0, 1)
        p = inside(x, y)
        if p:
            out.append(circle(p[0], p[1], rnd.uniform(rmin, rmax), colour, fill_opacity=opacity))
    return out


def in_squircle(cx, cy, rx, ry, n, margin=0.9):
    def f(u, v):
        x, y = (u * 2 - 1), (v * 2 - 1)
        if abs(x) ** n + abs(y) ** n <= margin:
            return cx + x * rx, cy + y * ry
        return None
    return f


def w07_bg():
    body = [rect(0, 0, BG_W, BG_H, 0, "#FFF3D6")]
    for row in range(0, 2400, 160):
        for col in range(0, 1440, 160):
            if (row // 160 + col // 160) % 2 == 0:
                body.append(rect(col, row, 160, 160, 0, "#FFD6A0", fill_opacity=0.55))
    body.append(ellipse(720, 1230, 560, 560, WHITE, stroke=GREY, stroke_width=24))
    body.append(ellipse(720, 1230, 470, 470, "none", stroke=GREY, stroke_width=8))
    return document(BG_W, BG_H, body)


def w07_juzi():
    """The tangerine inside: ten segments round a white middle."""
    cx = cy = 350
    out = [path(superellipse(cx, cy, 318, 318, 2.3), "#FFC46B", "#F29A1F", 14)]
    for k in range(10):
        a = math.radians(k * 36)
        out.append(path(f"M{cx} {cy} L{num(cx + 300 * math.cos(a))} {num(cy + 300 * math.sin(a))}",
                        "none", "#FFF1D2", 14))
    for k in range(10):
        a = math.radians(k * 36 + 18)
        out.append(ellipse(cx + 190 * math.cos(a), cy + 190 * math.sin(a), 30, 14, "#FFE0A8",
                           transform=f"rotate({k * 36 + 18} {num(cx + 190 * math.cos(a))} {num(cy + 190 * math.sin(a))})"))
    out.append(circle(cx, cy, 40, "#FFF1D2"))
    return document(700, 700, out)


def w07_juzi_pi():
    cx = cy = 350
    inside = in_squircle(cx, cy, 330, 330, 2.5)
    return document(700, 700, [
        path(superellipse(cx, cy, 345, 345, 2.5), ORANGE, "#D97B00", 10),
        *speckles(71, 70, inside, "#E88A00", 4, 9, 0.8),
        ellipse(240, 220, 70, 40, WHITE, fill_opacity=0.3, transform="rotate(-35 240 220)"),
        circle(350, 40, 22, "#6B8E23"),
        path("M350 40 Q430 -20 500 40 Q430 90 350 40 Z", GREEN, GREEN_DARK, 6),
    ])


def w07_mihoutao():
    cx = cy = 350
    out = [path(superellipse(cx, cy, 320, 320, 2.8), "#7CC242", "#4E8A1E", 14),
           path(superellipse(cx, cy, 110, 110, 2.2), "#F1F7D0")]
    rnd = random.Random(7)
    for k in range(28):
        a = math.radians(k * 360 / 28 + rnd.uniform(-3, 3))
        r = rnd.uniform(140, 175)
        out.append(ellipse(cx + r * math.cos(a), cy + r * math.sin(a), 12, 6, "#1F1A12",
                           transform=f"rotate({k * 360 / 28} {num(cx + r * math.cos(a))} {num(cy + r * math.sin(a))})"))
    for k in range(14):
        a = math.radians(k * 360 / 14)
        out.append(path(f"M{num(cx + 120 * math.cos(a))} {num(cy + 120 * math.sin(a))} "
                        f"L{num(cx + 290 * math.cos(a))} {num(cy + 290 * math.sin(a))}",
                        "none", "#A6DB6E", 6, stroke_opacity=0.7))
    return document(700, 700, out)


def w07_mihoutao_pi():
    cx = cy = 350
    inside = in_squircle(cx, cy, 330, 330, 3)
    rnd = random.Random(17)
    hairs = []
    for _ in range(260):
        p = inside(rnd.uniform(0, 1), rnd.uniform(0, 1))
        if p:
            a = rnd.uniform(0, math.pi)
            hairs.append(path(f"M{num(p[0])} {num(p[1])} l{num(14 * math.cos(a))} {num(14 * math.sin(a))}",
                              "none", "#5C3A1A", 4, stroke_opacity=0.7))
    return document(700, 700, [path(superellipse(cx, cy, 345, 345, 3), "#9A6B3A", "#6E4622", 10), *hairs,
                               ellipse(250, 230, 80, 40, WHITE, fill_opacity=0.15, transform="rotate(-35 250 230)")])


def w07_boluo():
    """The pineapple: its crown above, the yellow flesh below (under the rind)."""
    out = [
        path("M300 190 Q230 90 190 20 Q280 60 300 130 Q310 40 300 0 Q350 60 320 140 Q360 60 420 30 "
             "Q380 110 320 200 Z", GREEN, GREEN_DARK, 8),
        rect(30, 190, 540, 620, 90, "#FFE066", "#E8B400", 14),
    ]
    for y in range(250, 800, 90):
        out.append(path(f"M70 {y} Q300 {y + 30} 530 {y}", "none", "#FFF2B0", 10))
    out.append(rect(270, 230, 60, 540, 30, "#FFF2B0"))
    return document(600, 820, out)


def w07_boluo_pi():
    out = [rect(5, 5, 550, 610, 90, "#D9982B", "#8A5A14", 10)]

    def inside(x, y, margin=16):
        # inside the rind's rounded rectangle, clear of its outline
        r = 90 - margin
        qx = min(max(x, 5 + 90), 555 - 90)
        qy = min(max(y, 5 + 90), 615 - 90)
        return 5 + margin <= x <= 555 - margin and 5 + margin <= y <= 615 - margin and \
            (x - qx) ** 2 + (y - qy) ** 2 <= r * r

    # The criss-cross of the rind, in short pieces so that none crosses the outline.
    for k in range(-9, 18):
        for sign in (1, -1):
            for t in range(0, 620, 35):
                x0, x1 = k * 70 + t, k * 70 + t + 35
                y0, y1 = (t, t + 35) if sign > 0 else (620 - t, 585 - t)
                if inside(x0, y0) and inside(x1, y1):
                    out.append(path(f"M{x0} {y0} L{x1} {y1}", "none", "#9C6416", 8))
    for row in range(9):
        for col in range(9):
            x, y = col * 70 + (35 if row % 2 else 0), row * 70 + 35
            if 30 < x < 530 and 30 < y < 590:
                out.append(circle(x, y, 7, "#6E4410"))
    return document(560, 620, out)


def w07_jidan():
    return document(560, 720, [
        ellipse(280, 370, 250, 330, WHITE, stroke="#E3DDF2", stroke_width=12),
        ellipse(200, 250, 60, 110, WHITE, fill_opacity=0.9, transform="rotate(20 200 250)"),
        ellipse(370, 500, 60, 36, BLUSH),
        circle(215, 360, 18, INK), circle(345, 360, 18, INK),
        path("M240 430 Q280 470 320 430", "none", INK, 10),
    ])


def w07_jidan_pi():
    inside = lambda u, v: (20 + u * 480, 20 + v * 640) if ((u - 0.5) ** 2 + (v - 0.5) ** 2 < 0.2) else None
    return document(520, 680, [
        ellipse(260, 340, 258, 338, "#F2DDB8", stroke="#C9A877", stroke_width=10),
        *speckles(72, 60, inside, "#B8895A", 4, 10, 0.8),
        path("M90 330 L140 300 L170 350 L220 310 L260 360 L300 320 L340 360 L390 310 L430 350",
             "none", "#C9A877", 6),
    ])


SPRITES += [
    ("Sprite/07/bg", w07_bg, "gen_svg.py"),
    ("Sprite/07/juzi", w07_juzi, "gen_svg.py"),
    ("Sprite/07/juzi_pi", w07_juzi_pi, "gen_svg.py"),
    ("Sprite/07/mihoutao", w07_mihoutao, "gen_svg.py"),
    ("Sprite/07/mihoutao_pi", w07_mihoutao_pi, "gen_svg.py"),
    ("Sprite/07/boluo", w07_boluo, "gen_svg.py"),
    ("Sprite/07/boluo_pi", w07_boluo_pi, "gen_svg.py"),
    ("Sprite/07/jidan", w07_jidan, "gen_svg.py"),
    ("Sprite/07/jidan_pi", w07_jidan_pi, "gen_svg.py"),
]


# --- scene 22: iron the clothes ---------------------------------------------------------
# Each piece is the flat garment (the holder) and the same garment crumpled
# (the cover the iron takes away), on one outline.

W22_TSHIRT = [(230, 40), (300, 75), (380, 88), (460, 75), (530, 40), (740, 150), (680, 330),
              (590, 290), (590, 660), (170, 660), (170, 290), (80, 330), (20, 150)]
W22_DRESS = [(220, 30), (320, 80), (420, 30), (470, 60), (440, 250), (520, 420), (620, 730),
             (20, 730), (120, 420), (200, 250), (170, 60)]
W22_SHORTS = [(40, 30), (660, 30), (660, 520), (400, 540), (350, 230), (300, 540), (40, 520)]


def inside_polygon(pts, x, y):
    inside = False
    for (x1, y1), (x2, y2) in zip(pts, pts[1:] + pts[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def w22_flat(pts, w, h, face, extra):
    return document(w, h, [path(poly(pts), face, INK, 12), *extra()])


def w22_crumpled(pts, w, h, face, seed):
    rnd = random.Random(seed)
    creases = []
    while len(creases) < 2 * 34:
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        line = [(x, y)]
        for _ in range(3):
            x += rnd.uniform(-90, 90)
            y += rnd.uniform(-70, 70)
            line.append((x, y))
        # Every point and every middle well inside the garment, so the
        # creases never reach past its outline.
        probes = line + [((a + c) / 2, (b + d) / 2) for (a, b), (c, d) in zip(line, line[1:])]
        if not all(inside_polygon(pts, a + da, b + db) for a, b in probes
                   for da, db in ((0, 0), (20, 0), (-20, 0), (0, 20), (0, -20))):
            continue
        creases.append(path("M" + " L".join(f"{num(a)} {num(b)}" for a, b in line), "none", INK, 9,
                            stroke_opacity=0.5))
        creases.append(path("M" + " L".join(f"{num(a + 7)} {num(b - 7)}" for a, b in line), "none", WHITE, 6,
                            stroke_opacity=0.6))
    return document(w, h, [path(poly(pts), "#" + "".join(f"{max(0, int(face[i:i + 2], 16) - 40):02X}" for i in (1, 3, 5)), INK, 12),
                           *creases])


def w22_tshirt():
    return w22_flat(W22_TSHIRT, 760, 680, BLUE, lambda: [
        path(poly(star_points(380, 380, 110, 48)), SUN, INK, 8)])


def w22_dress():
    return w22_flat(W22_DRESS, 640, 760, PINK, lambda: [
        path("M140 420 L500 420", "none", WHITE, 14),
        *[circle(x, 560, 22, WHITE) for x in (170, 270, 370, 470)]])


def w22_shorts():
    return w22_flat(W22_SHORTS, 700, 560, GREEN, lambda: [
        rect(40, 30, 620, 60, 0, GREEN_DARK, INK, 8),
        path("M350 90 L350 230", "none", INK, 8)])


def w22_bg():
    body = [rect(0, 0, BG_W, BG_H, 0, "#E9E2FF")]
    for x in range(0, BG_W, 120):
        body.append(rect(x, 0, 60, BG_H, 0, WHITE, fill_opacity=0.35))
    # the ironing board under the clothes
    body += [
        path("M420 1900 L360 2400 M1020 1900 L1080 2400", "none", GREY_DARK, 26),
        path("M140 1000 Q140 700 720 700 Q1300 700 1300 1000 L1300 1900 Q1300 1960 1240 1960 "
             "L200 1960 Q140 1960 140 1900 Z", "#BFE3FF", INK, 14),
    ]
    rnd = random.Random(22)
    for _ in range(60):
        body.append(circle(rnd.uniform(200, 1240), rnd.uniform(780, 1900), rnd.uniform(8, 16), WHITE,
                           fill_opacity=0.6))
    return document(BG_W, BG_H, body)


def w22_iron():
    return document(320, 260, [
        path("M20 230 L60 110 Q90 60 170 60 L300 60 L300 230 Z", RED, INK, 10),
        path("M20 230 L300 230", "none", GREY_DARK, 22),
        path("M110 60 Q110 10 170 10 L260 10 Q300 10 300 60", "none", INK, 18),
        circle(200, 150, 22, WHITE, INK, 6),
        ellipse(110, 150, 30, 14, WHITE, fill_opacity=0.4),
    ])


SPRITES += [
    ("Sprite/22/bg", w22_bg, "gen_svg.py"),
    ("Sprite/22/iron", w22_iron, "gen_svg.py"),
    ("Sprite/22/txu", w22_tshirt, "gen_svg.py"),
    ("Sprite/22/txu_zhe", lambda: w22_crumpled(W22_TSHIRT, 760, 680, BLUE, 1), "gen_svg.py"),
    ("Sprite/22/qunzi", w22_dress, "gen_svg.py"),
    ("Sprite/22/qunzi_zhe", lambda: w22_crumpled(W22_DRESS, 640, 760, PINK, 2), "gen_svg.py"),
    ("Sprite/22/duanku", w22_shorts, "gen_svg.py"),
    ("Sprite/22/duanku_zhe", lambda: w22_crumpled(W22_SHORTS, 700, 560, GREEN, 3), "gen_svg.py"),
]


# --- scene 18: bubble wrap ----------------------------------------------------------

def w18_bg():
    rnd = random.Random(18)
    dots = [circle(rnd.uniform(0, 1080), rnd.uniform(0, 1920), rnd.uniform(30, 70), WHITE,
                   fill_opacity=num(rnd.uniform(0.15, 0.35))) for _ in range(26)]
    return document(1080, 1920, [rect(0, 0, 1080, 1920, 0, "url(#wall18)"), *dots,
                                 rect(150, 330, 780, 1260, 60, WHITE, fill_opacity=0.3)],
                    [linear("wall18", [(0, LILAC, 1), (1, BLUSH, 1)], 0, 0, 0, 1920)])


def w18_pao(face):
    shade = SHADE[face]
    return document(220, 220, [
        circle(110, 118, 96, shade, INK, 8),
        circle(110, 106, 96, face, INK, 8),
        ellipse(80, 72, 34, 22, WHITE, fill_opacity=0.75, transform="rotate(-30 80 72)"),
        circle(142, 56, 10, WHITE, fill_opacity=0.6),
    ])


def w18_po():
    rnd = random.Random(181)
    pts = []
    for i in range(16):
        a = math.radians(i * 360 / 16)
        r = 92 if i % 2 == 0 else rnd.uniform(70, 82)
        pts.append((110 + r * math.cos(a), 120 + r * 0.62 * math.sin(a)))
    wrinkles = [path(f"M{num(x1)} {num(y1)} L{num(x2)} {num(y2)}", "none", GREY_DARK, 6)
                for x1, y1, x2, y2 in ((60, 110, 100, 128), (120, 100, 160, 124), (84, 144, 130, 150))]
    return document(220, 220, [path(poly(pts), GREY, INK, 8), *wrinkles])


def w18_jing():
    rays = []
    for i in range(8):
        a = math.radians(i * 45)
        x1, y1 = 150 + 70 * math.cos(a), 150 + 70 * math.sin(a)
        x2, y2 = 150 + 140 * math.cos(a), 150 + 140 * math.sin(a)
        rays.append(path(f"M{num(x1)} {num(y1)} L{num(x2)} {num(y2)}", "none", SUN, 22))
        rays.append(path(f"M{num(x1)} {num(y1)} L{num(x2)} {num(y2)}", "none", WHITE, 8))
    return document(300, 300, rays)


SPRITES += [
    ("Sprite/18/bg", w18_bg, "gen_svg.py"),
    ("Sprite/18/pao_pink", lambda: w18_pao(PINK), "gen_svg.py"),
    ("Sprite/18/pao_sky", lambda: w18_pao(SKY), "gen_svg.py"),
    ("Sprite/18/pao_sun", lambda: w18_pao(SUN), "gen_svg.py"),
    ("Sprite/18/pao_green", lambda: w18_pao(GREEN), "gen_svg.py"),
    ("Sprite/18/po", w18_po, "gen_svg.py"),
    ("Sprite/18/jing", w18_jing, "gen_svg.py"),
]


# --- scene 16: flowers ---------------------------------------------------------------

def w16_stem():
    return document(90, 700, [
        path("M45 30 Q30 260 48 460 T45 700", "none", GREEN_DARK, 16),
        path("M46 300 Q0 250 8 210 Q52 232 46 300 Z", GREEN, GREEN_DARK, 5),
        path("M47 430 Q90 380 84 338 Q40 362 47 430 Z", GREEN, GREEN_DARK, 5),
        ellipse(45, 34, 22, 30, GREEN_LIGHT, stroke=GREEN_DARK, stroke_width=5),
    ])


SPRITES += [
    ("Sprite/16/stem", w16_stem, "gen_svg.py"),
]


# --- scene 25: mushrooms -------------------------------------------------------------

def w25_bg():
    rnd = random.Random(25)
    blades = []
    for _ in range(70):
        x, y = rnd.uniform(10, 1070), rnd.uniform(760, 1900)
        blades.append(path(f"M{num(x - 10)} {num(y)} L{num(x - 4)} {num(y - 26)} L{num(x + 2)} {num(y)} "
                           f"L{num(x + 8)} {num(y - 20)} L{num(x + 12)} {num(y)} Z", GREEN_DARK, GREEN_DARK, 3))
    return document(1080, 1920, [
        rect(0, 0, 1080, 1920, 0, "url(#sky)"),
        cloud(260, 260, 120, WHITE), cloud(860, 420, 100, WHITE, fill_opacity=0.9),
        ellipse(200, 720, 520, 160, GREEN_LIGHT), ellipse(900, 700, 480, 150, GREEN_LIGHT),
        path("M0 740 Q270 640 540 720 T1080 700 L1080 1920 L0 1920 Z", GREEN),
        rect(0, 1500, 1080, 420, 0, GREEN_DARK, fill_opacity=0.25),
        *blades,
    ], [sky_gradient()])


SPRITES += [
    ("Sprite/25/bg", w25_bg, "gen_svg.py"),
]


# --- scene 20: eggs ------------------------------------------------------------------

EGG20 = "M120 12 C190 12 230 150 230 200 C230 262 182 292 120 292 C58 292 10 262 10 200 C10 150 50 12 120 12 Z"
EGG20_FACE = "#FFF1D6"
EGG20_SPOT = "#F2CFA0"


def w20_egg(cracked=False):
    body = [
        path(EGG20, EGG20_FACE, INK, 9),
        circle(80, 120, 14, EGG20_SPOT), circle(160, 200, 18, EGG20_SPOT), circle(110, 240, 10, EGG20_SPOT),
        ellipse(82, 80, 22, 34, WHITE, fill_opacity=0.7, transform="rotate(20 82 80)"),
    ]
    if cracked:
        body.append(path("M28 150 L62 128 L86 160 L116 126 L142 162 L170 130 L196 156 L214 140",
                         "none", INK, 8))
        body.append(path("M116 126 L112 96 L128 78", "none", INK, 7))
    return document(240, 300, body)


def w20_shell():
    rim = "M12 186 L40 152 L68 186 L96 152 L124 186 L152 152 L180 186 L208 152 L229 184"
    body = rim + " C230 262 182 292 120 292 C58 292 10 262 10 200 Z"
    return document(240, 300, [
        path(body, EGG20_FACE, INK, 9),
        circle(160, 236, 16, EGG20_SPOT), circle(74, 250, 10, EGG20_SPOT),
    ])


def w20_nest():
    rnd = random.Random(20)
    straws = []
    for _ in range(28):
        x = rnd.uniform(30, 330)
        y = rnd.uniform(40, 110)
        straws.append(path(f"M{num(x - 30)} {num(y + rnd.uniform(-8, 8))} Q{num(x)} {num(y - 14)} {num(x + 30)} "
                           f"{num(y + rnd.uniform(-8, 8))}", "none", "#E3B25B", 6))
    return document(360, 140, [
        ellipse(180, 80, 172, 56, BROWN, stroke=INK, stroke_width=8),
        *straws,
        ellipse(180, 58, 130, 22, "#7A4A22", fill_opacity=0.5),
    ])


def w20_bg():
    rnd = random.Random(202)
    hay = []
    for _ in range(60):
        x, y = rnd.uniform(0, 1080), rnd.uniform(900, 1920)
        hay.append(path(f"M{num(x - 24)} {num(y)} L{num(x + 24)} {num(y - rnd.uniform(-10, 10))}", "none", "#E0B860", 6))
    return document(1080, 1920, [
        rect(0, 0, 1080, 1920, 0, "url(#sky)"),
        cloud(250, 300, 120, WHITE), cloud(850, 520, 90, WHITE, fill_opacity=0.9),
        path("M0 880 Q270 800 540 860 T1080 840 L1080 1920 L0 1920 Z", "#F6D98A"),
        *hay,
    ], [sky_gradient()])


SPRITES += [
    ("Sprite/20/bg", w20_bg, "gen_svg.py"),
    ("Sprite/20/egg", w20_egg, "gen_svg.py"),
    ("Sprite/20/liekai", lambda: w20_egg(cracked=True), "gen_svg.py"),
    ("Sprite/20/ke", w20_shell, "gen_svg.py"),
    ("Sprite/20/nest", w20_nest, "gen_svg.py"),
]


# --- scene 23: strawberries that run off ---------------------------------------------

SHOE23 = "#FF595E"


def w23_bg():
    rnd = random.Random(23)
    rows = []
    for i, y in enumerate((1180, 1420, 1660)):
        rows.append(ellipse(540, y + 6, 640, 74, "#9A5B2C"))
        rows.append(ellipse(540, y, 620, 62, "#C8864E"))
        for _ in range(9):
            x = rnd.uniform(40, 1040)
            rows.append(path(f"M{num(x)} {num(y - 10)} q-26 -40 -50 -30 q24 6 50 30 q8 -46 40 -56 "
                             f"q-26 24 -40 56 Z", GREEN_DARK, GREEN_DARK, 3))
    return document(1080, 1920, [
        rect(0, 0, 1080, 1920, 0, "url(#sky)"),
        sun(900, 230, 90),
        cloud(240, 300, 120, WHITE), cloud(700, 520, 90, WHITE, fill_opacity=0.9),
        path("M0 820 Q300 740 560 800 T1080 780 L1080 1920 L0 1920 Z", GREEN_LIGHT),
        path("M0 960 Q270 900 540 940 T1080 930 L1080 1920 L0 1920 Z", GREEN),
        *rows,
    ], [sky_gradient()])


def w23_legs(step):
    """Two little legs with red shoes, running to the right; step 0 strides,
    step 1 passes the feet."""
    if step == 0:
        legs = ["M62 8 L40 70", "M98 8 L122 66"]
        shoes = [(30, 80), (130, 76)]
    else:
        legs = ["M66 8 L74 72", "M94 8 L88 72"]
        shoes = [(78, 82), (92, 82)]
    body = [path(d, "none", INK, 12) for d in legs]
    for x, y in shoes:
        body.append(path(f"M{num(x - 18)} {num(y)} q0 -16 18 -16 q22 0 26 16 Z", SHOE23, INK, 6))
    return document(160, 100, body)


SPRITES += [
    ("Sprite/23/bg", w23_bg, "gen_svg.py"),
    ("Sprite/23/tui1", lambda: w23_legs(0), "gen_svg.py"),
    ("Sprite/23/tui2", lambda: w23_legs(1), "gen_svg.py"),
]


# --- scene 30: the fruit tree ---------------------------------------------------------

def w30_bg():
    rnd = random.Random(30)
    tufts = []
    for _ in range(50):
        x, y = rnd.uniform(10, 1070), rnd.uniform(1300, 1900)
        tufts.append(path(f"M{num(x - 10)} {num(y)} L{num(x - 4)} {num(y - 24)} L{num(x + 2)} {num(y)} "
                          f"L{num(x + 8)} {num(y - 18)} L{num(x + 12)} {num(y)} Z", GREEN_DARK, GREEN_DARK, 3))
    return document(1080, 1920, [
        rect(0, 0, 1080, 1920, 0, "url(#sky)"),
        cloud(200, 260, 110, WHITE), cloud(880, 380, 90, WHITE, fill_opacity=0.9),
        path("M0 1180 Q300 1100 560 1160 T1080 1140 L1080 1920 L0 1920 Z", GREEN_LIGHT),
        path("M0 1300 Q270 1250 540 1290 T1080 1280 L1080 1920 L0 1920 Z", GREEN),
        *tufts,
    ], [sky_gradient()])


def w30_tree(shaking=False):
    trunk = path("M440 1300 C452 1100 456 900 470 700 L530 700 C544 900 548 1100 560 1300 Z", BROWN, INK, 10)
    blobs = [(500, 300, 260), (280, 420, 210), (720, 420, 210), (360, 600, 200), (640, 600, 200),
             (500, 520, 230), (200, 620, 150), (800, 620, 150)]
    canopy = [circle(x, y, r + 10, INK) for x, y, r in blobs]
    canopy += [circle(x, y, r, GREEN) for x, y, r in blobs]
    canopy += [circle(x - r * 0.3, y - r * 0.35, r * 0.35, GREEN_LIGHT, fill_opacity=0.5) for x, y, r in blobs[:3]]
    body = [trunk]
    if shaking:
        body.append(group(canopy, transform="rotate(-4 500 700)"))
        for x, y, a in ((90, 420, -30), (910, 380, 30), (60, 640, -20), (940, 620, 20)):
            body.append(path(f"M{x} {y} q{-a} 60 0 120", "none", INK, 9, opacity=0.6))
        for x, y in ((260, 860), (760, 900), (420, 1000)):
            body.append(ellipse(x, y, 26, 14, GREEN, stroke=INK, stroke_width=5, transform=f"rotate(30 {x} {y})"))
    else:
        body.append(group(canopy))
    return document(1000, 1300, body)


SPRITES += [
    ("Sprite/30/bg", w30_bg, "gen_svg.py"),
    ("Sprite/30/tree", w30_tree, "gen_svg.py"),
    ("Sprite/30/tree_shake", lambda: w30_tree(shaking=True), "gen_svg.py"),
    ("Sprite/30/tui1", lambda: w23_legs(0), "gen_svg.py"),
    ("Sprite/30/tui2", lambda: w23_legs(1), "gen_svg.py"),
]


# --- scene 29: vegetables in holes ------------------------------------------------------

SOIL29 = "#8A5A34"
SOIL29_DARK = "#4A2E1A"


def w29_bg():
    return document(1080, 1920, [
        rect(0, 0, 1080, 1920, 0, "url(#sky)"),
        sun(880, 330, 90),
        cloud(420, 330, 120, WHITE), cloud(160, 560, 80, WHITE, fill_opacity=0.9),
        path("M0 640 Q300 560 560 620 T1080 600 L1080 1920 L0 1920 Z", GREEN_LIGHT),
    ], [sky_gradient()])


def w29_ground(seed, top_colour, body_colour):
    """A strip of ground 1440 wide whose wavy top edge hides what stands
    behind it; tufts of grass along the edge."""
    rnd = random.Random(seed)
    tufts = []
    for _ in range(26):
        x, y = rnd.uniform(10, 1430), rnd.uniform(40, 260)
        tufts.append(path(f"M{num(x - 10)} {num(y)} L{num(x - 4)} {num(y - 24)} L{num(x + 2)} {num(y)} "
                          f"L{num(x + 8)} {num(y - 18)} L{num(x + 12)} {num(y)} Z", GREEN_DARK, GREEN_DARK, 3))
    return document(1440, 1200, [
        path("M0 24 Q180 0 360 20 T720 18 T1080 22 T1440 16 L1440 1200 L0 1200 Z", body_colour),
        path("M0 24 Q180 0 360 20 T720 18 T1080 22 T1440 16", "none", top_colour, 14),
        *tufts,
    ])


def w29_hole():
    return document(280, 300, [
        ellipse(140, 150, 132, 46, SOIL29, stroke=INK, stroke_width=8),
        ellipse(140, 156, 104, 30, SOIL29_DARK),
    ])


SPRITES += [
    ("Sprite/29/bg", w29_bg, "gen_svg.py"),
    ("Sprite/29/ground_back", lambda: w29_ground(290, GREEN_DARK, GREEN_LIGHT), "gen_svg.py"),
    ("Sprite/29/ground_mid", lambda: w29_ground(291, GREEN_DARK, GREEN), "gen_svg.py"),
    ("Sprite/29/ground_front", lambda: w29_ground(292, GREEN_DARK, "#4FB852"), "gen_svg.py"),
    ("Sprite/29/hole", w29_hole, "gen_svg.py"),
    ("Sprite/29/tui1", lambda: w23_legs(0), "gen_svg.py"),
    ("Sprite/29/tui2", lambda: w23_legs(1), "gen_svg.py"),
]


# --- scene 39: the hidden animal, scene 02: the house puzzle, scene 44: the wand ---

FARM_W, FARM_H = 1440, 2400
CARD = 860       # the picture frame on the barn wall
COVER = 760      # the cover is scratched texel by texel: drawn at its shown size


def farm_bg():
    """Scene 39: a red barn wall under a blue sky, a meadow and a fence."""
    body = [rect(0, 0, FARM_W, FARM_H, 0, "url(#farmsky)")]
    body.append(circle(1180, 300, 120, SUN))
    for cx, cy in ((260, 260), (620, 180)):
        body += [ellipse(cx, cy, 130, 56, WHITE), ellipse(cx + 70, cy - 30, 80, 56, WHITE)]
    # The barn wall with its planks and a white trim.
    body.append(rect(60, 420, FARM_W - 120, 1480, 30, RED, INK, 8))
    for x in range(150, FARM_W - 100, 120):
        body.append(path(f"M{x} 440 L{x} 1880", "none", SHADE[RED], 10))
    body.append(path(poly([(20, 460), (FARM_W / 2, 330), (FARM_W - 20, 460)], False), "none", WHITE, 40))
    body.append(rect(0, 1840, FARM_W, FARM_H - 1840, 0, GREEN))
    for i in range(0, FARM_W, 90):
        body.append(rect(i + 20, 1760, 46, 220, 10, CREAM, INK, 6))
    body += [rect(0, 1800, FARM_W, 30, 8, CREAM, INK, 6), rect(0, 1900, FARM_W, 30, 8, CREAM, INK, 6)]
    rnd = random.Random(39)
    for _ in range(40):
        x, y = rnd.uniform(0, FARM_W), rnd.uniform(2000, FARM_H - 20)
        body.append(path(f"M{num(x)} {num(y)} l-12 -34 M{num(x)} {num(y)} l0 -40 M{num(x)} {num(y)} l12 -34",
                         "none", GREEN_DARK, 7))
    return document(FARM_W, FARM_H, body, [linear("farmsky", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 900)])


def farm_card():
    """Scene 39: the frame the animal sits in, behind the cover."""
    return document(CARD, CARD, [rect(4, 4, CARD - 8, CARD - 8, 70, BROWN, INK, 8),
                                 rect(50, 50, CARD - 100, CARD - 100, 50, CREAM)])


def frost_cover():
    """Scene 39: icy frost over the animal, with snow crystals to rub off."""
    n = COVER
    body = [rect(0, 0, n, n, 50, "url(#ice)")]
    rnd = random.Random(391)
    for _ in range(30):
        body.append(circle(rnd.uniform(40, n - 40), rnd.uniform(40, n - 40), rnd.uniform(40, 110), WHITE,
                           fill_opacity=0.35))
    for _ in range(9):
        cx, cy, r = rnd.uniform(110, n - 110), rnd.uniform(110, n - 110), rnd.uniform(34, 56)
        arms = []
        for k in range(3):
            a = math.pi * k / 3
            dx, dy = r * math.cos(a), r * math.sin(a)
            arms.append(f"M{num(cx - dx)} {num(cy - dy)} L{num(cx + dx)} {num(cy + dy)}")
        body.append(path(" ".join(arms), "none", WHITE, 9))
    for _ in range(120):
        body.append(circle(rnd.uniform(30, n - 30), rnd.uniform(30, n - 30), rnd.uniform(3, 7), WHITE,
                           fill_opacity=0.9))
    return document(n, n, body, [linear("ice", [(0, "#DDF4FF", 1), (1, "#A8DDF7", 1)], 0, 0, n, n)])


def mud_cover():
    """Scene 39: a coat of mud over the animal, with splats and pebbles."""
    n = COVER
    body = [rect(0, 0, n, n, 50, "#8A5A33")]
    rnd = random.Random(392)
    for _ in range(26):
        body.append(circle(rnd.uniform(40, n - 40), rnd.uniform(40, n - 40), rnd.uniform(40, 120), BROWN,
                           fill_opacity=0.6))
    for _ in range(18):
        body.append(circle(rnd.uniform(40, n - 40), rnd.uniform(40, n - 40), rnd.uniform(16, 40), "#6B4226",
                           fill_opacity=0.8))
    for _ in range(40):
        body.append(ellipse(rnd.uniform(30, n - 30), rnd.uniform(30, n - 30), rnd.uniform(6, 12),
                            rnd.uniform(4, 8), "#C69062"))
    return document(n, n, body)


SPRITES += [
    ("Sprite/39/bg", farm_bg, "gen_svg.py"),
    ("Sprite/39/card", farm_card, "gen_svg.py"),
    ("Sprite/39/frost", frost_cover, "gen_svg.py"),
    ("Sprite/39/mud", mud_cover, "gen_svg.py"),
]



# Scene 02: the house puzzle. Every part is drawn twice: the piece (and the
# filled picture) and its outline, a pale slot edged in the piece's colour.
PUZZLE_PARTS = {
    # name: (width, height, colour)
    "red": (540, 270, RED),       # the roof
    "blue": (400, 360, BLUE),     # the house
    "yellow": (240, 240, SUN),    # the sun
    "green": (260, 420, GREEN),   # the tree
}


def puzzle_shape(name, w, h):
    """The outer shape of a part as path data, inset for its outline."""
    m = 8
    if name == "red":
        return poly([(m, h - m), (w / 2, m), (w - m, h - m)])
    if name == "blue":
        return (f"M{m + 20} {m} L{w - m - 20} {m} Q{w - m} {m} {w - m} {m + 20} L{w - m} {h - m} "
                f"L{m} {h - m} L{m} {m + 20} Q{m} {m} {m + 20} {m} Z")
    if name == "yellow":
        r = w / 2 - m
        return (f"M{w / 2 - r} {h / 2} A{r} {r} 0 1 0 {w / 2 + r} {h / 2} "
                f"A{r} {r} 0 1 0 {w / 2 - r} {h / 2} Z")
    # The tree: a round crown on a trunk.
    cx, r = w / 2, w / 2 - m
    y = r + m + math.sqrt(r * r - 34 * 34)  # where the trunk meets the crown
    return (f"M{num(cx - 34)} {h - m} L{num(cx - 34)} {num(y)} "
            f"A{r} {r} 0 1 1 {num(cx + 34)} {num(y)} L{num(cx + 34)} {h - m} Z")


def puzzle_piece(name):
    w, h, colour = PUZZLE_PARTS[name]
    body = []
    if name == "red":
        body.append(path(puzzle_shape(name, w, h), colour, INK, 8))
        for k in (1, 2, 3):
            y = h * k / 4
            half = (w / 2 - 8) * (y - 8) / (h - 16)
            body.append(path(f"M{num(w / 2 - half + 14)} {num(y)} L{num(w / 2 + half - 14)} {num(y)}",
                             "none", SHADE[RED], 8))
        body.append(rect(w / 2 + 110, h * 0.35, 44, 80, 6, BROWN, INK, 6))
    elif name == "blue":
        body.append(path(puzzle_shape(name, w, h), colour, INK, 8))
        body += [rect(150, 170, 100, 182, 14, CREAM, INK, 7), circle(228, 270, 8, INK),
                 rect(44, 60, 84, 84, 10, SKY_LIGHT, INK, 7), rect(272, 60, 84, 84, 10, SKY_LIGHT, INK, 7),
                 path("M86 60 L86 144 M44 102 L128 102 M314 60 L314 144 M272 102 L356 102", "none", INK, 5)]
    elif name == "yellow":
        body.append(path(puzzle_shape(name, w, h), colour, INK, 8))
        body += [circle(88, 104, 12, INK), circle(152, 104, 12, INK),
                 path("M80 146 Q120 184 160 146", "none", INK, 9),
                 circle(66, 140, 14, ORANGE, fill_opacity=0.6), circle(174, 140, 14, ORANGE, fill_opacity=0.6)]
    else:
        r = w / 2 - 8
        body.append(rect(w / 2 - 34, 2 * r - 40, 68, h - 2 * r + 32, 8, BROWN, INK, 8))
        body.append(circle(w / 2, r + 8, r, colour, INK, 8))
        for cx, cy in ((90, 100), (170, 150), (110, 190)):
            body.append(circle(cx, cy, 14, RED, INK, 5))
    return document(w, h, body)


def puzzle_outline(name):
    w, h, colour = PUZZLE_PARTS[name]
    return document(w, h, [path(puzzle_shape(name, w, h), WHITE, colour, 12, fill_opacity=0.55)])


def puzzle_bg():
    """Scene 02: a garden under the sky, and a board for the pieces."""
    body = [rect(0, 0, 1440, 2400, 0, "url(#sky02)")]
    body += [ellipse(300, 300, 150, 60, WHITE), ellipse(380, 270, 90, 60, WHITE),
             ellipse(1150, 420, 130, 54, WHITE), ellipse(1210, 390, 80, 54, WHITE)]
    body.append(path("M0 1150 Q360 1090 720 1150 Q1080 1210 1440 1140 L1440 2400 L0 2400 Z", GREEN))
    body.append(path("M0 1210 Q480 1160 960 1220 Q1200 1250 1440 1210 L1440 2400 L0 2400 Z", GREEN_LIGHT,
                     fill_opacity=0.5))
    body.append(rect(180, 1280, 1080, 940, 60, CREAM, INK, 8, fill_opacity=0.85))
    rnd = random.Random(2)
    for _ in range(14):
        x, y = rnd.uniform(40, 1400), rnd.uniform(1170, 1260)
        body.append(circle(x, y, 10, rnd.choice([PINK, SUN, WHITE]), INK, 3))
    return document(1440, 2400, body, [linear("sky02", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 1100)])


SPRITES += [("Sprite/02/bg", puzzle_bg, "gen_svg.py")]
for _part in PUZZLE_PARTS:
    SPRITES += [(f"Sprite/02/{_part}", lambda n=_part: puzzle_piece(n), "gen_svg.py"),
                (f"Sprite/02/{_part}_line", lambda n=_part: puzzle_outline(n), "gen_svg.py")]



def star_path(cx, cy, outer, inner, points=5, turn=-90):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn + k * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def night_sky_bg():
    """Scene 44: a deep blue night with a crescent moon over sleeping hills."""
    body = [rect(0, 0, 1440, 2400, 0, "url(#night44)")]
    rnd = random.Random(44)
    for _ in range(90):
        body.append(circle(rnd.uniform(0, 1440), rnd.uniform(0, 1800), rnd.uniform(2, 5), WHITE,
                           fill_opacity=rnd.uniform(0.3, 0.8)))
    body.append(path("M1150 260 A130 130 0 1 0 1260 470 A110 110 0 1 1 1150 260 Z", "#FFF3B0"))
    body.append(path("M0 1950 Q300 1800 620 1930 Q960 2060 1440 1880 L1440 2400 L0 2400 Z", "#27306B"))
    body.append(path("M0 2100 Q420 1990 820 2110 Q1140 2200 1440 2080 L1440 2400 L0 2400 Z", "#1B2150"))
    for x, y, w, h in ((380, 1900, 120, 110), (980, 1980, 140, 120)):
        body.append(rect(x, y, w, h, 8, "#3B3F7A", INK, 5))
        body.append(path(poly([(x - 16, y), (x + w / 2, y - 70), (x + w + 16, y)]), "#4A3E8E", INK, 5))
        body.append(rect(x + w / 2 - 18, y + 28, 36, 36, 6, SUN))
    return document(1440, 2400, body, [linear("night44", [(0, "#0B1033", 1), (1, "#3A3F8F", 1)], 0, 0, 0, 2000)])


def wand_star():
    """Scene 44: a star the wand leaves in the sky, with a soft glow."""
    return document(160, 160, [circle(80, 80, 78, "url(#glow44)"),
                               path(star_path(80, 84, 58, 26), SUN, ORANGE, 5)],
                    [radial("glow44", [(0, "#FFF3B0", 0.8), (0.6, "#FFD23F", 0.25), (1, "#FFD23F", 0)], 80, 80, 78)])


def wand_sparkle():
    """Scene 44: a four-pointed twinkle."""
    return document(160, 160, [circle(80, 80, 78, "url(#glow44b)"),
                               path(star_path(80, 80, 66, 14, 4), WHITE, SKY_LIGHT, 4)],
                    [radial("glow44b", [(0, WHITE, 0.8), (0.6, SKY_LIGHT, 0.25), (1, SKY_LIGHT, 0)], 80, 80, 78)])


SPRITES += [
    ("Sprite/44/sky", night_sky_bg, "gen_svg.py"),
    ("Sprite/44/star", wand_star, "gen_svg.py"),
    ("Sprite/44/sparkle", wand_sparkle, "gen_svg.py"),
]


def parlour_bg():
    """Scene 60: an ice-cream parlour, a striped mint wall under a pink awning over a long counter."""
    body = [rect(0, 0, 1440, 2400, 0, "#D8F7EE")]
    for i in range(0, 1440, 160):
        body.append(rect(i, 0, 80, 2400, 0, WHITE, fill_opacity=0.55))
    # The awning: stripes and a scalloped edge.
    for i, x in enumerate(range(0, 1440, 120)):
        body.append(rect(x, 0, 120, 300, 0, PINK if i % 2 == 0 else WHITE))
    for x in range(0, 1440, 120):
        body.append(path(f"M{x} 300 A60 60 0 0 0 {x + 120} 300 Z", PINK if (x // 120) % 2 == 0 else WHITE, INK, 6))
    body.append(rect(0, 290, 1440, 14, 0, INK))
    # Scoops dotted on the wall.
    rnd = random.Random(60)
    for _ in range(26):
        x, y = rnd.uniform(40, 1400), rnd.uniform(420, 1650)
        colour = rnd.choice([PINK, SUN, "#C7F0DB", "#C89B7B", LILAC])
        body.append(circle(x, y, rnd.uniform(14, 26), colour, fill_opacity=0.7))
    # The counter, long enough for every stamp.
    body += [rect(0, 1780, 1440, 620, 0, "#FFC9DE"), rect(0, 1760, 1440, 50, 0, "#FF8FB8"),
             rect(0, 1806, 1440, 10, 0, INK, fill_opacity=0.15)]
    for x in range(60, 1440, 180):
        body.append(rect(x, 1880, 120, 440, 30, WHITE, fill_opacity=0.35))
    return document(1440, 2400, body)


def ice_cream_cone(scoop, drip):
    """Scene 60: a waffle cone with one round scoop of the given flavour."""
    body = [path(poly([(40, 150), (160, 150), (100, 300)]), "#E7A95B", INK, 6)]
    for k in range(1, 5):
        body.append(path(f"M{40 + k * 24} 150 L{100 + k * 6} {150 + k * 30}", "none", "#B5703A", 4))
        body.append(path(f"M{160 - k * 24} 150 L{100 - k * 6} {150 + k * 30}", "none", "#B5703A", 4))
    body += [circle(100, 100, 74, scoop, INK, 6),
             path("M30 128 Q50 170 70 140 Q90 178 110 142 Q132 172 150 138 Q166 150 172 124 Z", drip, INK, 5),
             ellipse(72, 70, 18, 12, WHITE, fill_opacity=0.6),
             circle(100, 22, 14, RED, INK, 5)]
    return document(200, 300, body)


SPRITES += [
    ("Sprite/60/bg", parlour_bg, "gen_svg.py"),
    ("Sprite/60/cone_pink", lambda: ice_cream_cone(PINK, "#FFB3D0"), "gen_svg.py"),
    ("Sprite/60/cone_mint", lambda: ice_cream_cone("#8FE3C0", "#B8F0D8"), "gen_svg.py"),
    ("Sprite/60/cone_choc", lambda: ice_cream_cone("#9C6644", "#B9825C"), "gen_svg.py"),
]


def town_night_bg():
    """Scene 41: a night sky over a sleeping town, its windows lit, room above for the fireworks."""
    body = [rect(0, 0, 1440, 2400, 0, "url(#night41)")]
    rnd = random.Random(41)
    for _ in range(70):
        body.append(circle(rnd.uniform(0, 1440), rnd.uniform(0, 1700), rnd.uniform(2, 4), WHITE,
                           fill_opacity=rnd.uniform(0.3, 0.7)))
    x = 0
    while x < 1440:
        w, h = rnd.uniform(130, 220), rnd.uniform(220, 480)
        top = 2160 - h
        colour = rnd.choice(["#2E3478", "#3B3F8F", "#343A86"])
        body.append(rect(x, top, w, h + 300, 10, colour, INK, 5))
        for wy in range(int(top) + 40, 2120, 80):
            for wx in range(int(x) + 26, int(x + w) - 40, 60):
                lit = rnd.random() < 0.55
                body.append(rect(wx, wy, 30, 40, 6, SUN if lit else "#262B66", fill_opacity=0.95 if lit else 1))
        x += w + rnd.uniform(6, 30)
    body.append(path("M0 2180 Q720 2120 1440 2180 L1440 2400 L0 2400 Z", "#1B2150"))
    return document(1440, 2400, body, [linear("night41", [(0, "#0A0E2E", 1), (1, "#2B3180", 1)], 0, 0, 0, 2100)])


SPRITES += [
    ("Sprite/41/bg", town_night_bg, "gen_svg.py"),
]


def playroom_wall_bg():
    """Scene 50: a lilac playroom wall with big soft dots over a wooden floor."""
    body = [rect(0, 0, 1440, 2400, 0, "url(#wall50)")]
    rnd = random.Random(50)
    for _ in range(18):
        body.append(circle(rnd.uniform(0, 1440), rnd.uniform(80, 1500), rnd.uniform(40, 90),
                           rnd.choice([WHITE, PINK, SKY_LIGHT, SUN]), fill_opacity=0.35))
    body += [rect(0, 1640, 1440, 760, 0, "#E3A86B"), rect(0, 1620, 1440, 40, 0, "#C07A3E")]
    for y in (1760, 1900, 2040, 2180, 2320):
        body.append(path(f"M0 {y} L1440 {y}", "none", "#C98B4E", 6))
    return document(1440, 2400, body, [linear("wall50", [(0, LILAC, 1), (1, "#D8CCFF", 1)], 0, 0, 0, 1640)])


SPRITES += [
    ("Sprite/50/bg", playroom_wall_bg, "gen_svg.py"),
]


# --- scene 32: the grounds of the season book --------------------------------

def w32_ground(seed, top, shade, speck, speck_opacity):
    # a gentle hill like the shared grass, with little specks instead of blades
    rnd = random.Random(seed)
    hill = "M0 80 Q135 20 270 70 T540 70 T810 70 T1080 60 L1080 480 L0 480 Z"
    body = [path(hill, top), rect(0, 300, 1080, 180, 0, shade, fill_opacity=0.35)]
    for _ in range(46):
        x, y = rnd.uniform(14, 1066), rnd.uniform(120, 460)
        body.append(circle(x, y, rnd.uniform(5, 11), speck, fill_opacity=speck_opacity))
    return document(1080, 480, body)


def w32_sand():
    return w32_ground(32, "#F6D98B", "#E2B65C", WHITE, 0.55)


def w32_snow():
    return w32_ground(33, WHITE, SKY_LIGHT, SKY_LIGHT, 0.9)


SPRITES += [
    ("Sprite/32/sand", w32_sand, "gen_svg.py"),
    ("Sprite/32/snow", w32_snow, "gen_svg.py"),
]


# --- scene 11: the fruit toss -----------------------------------------------------

def w11_orchard():
    """Scene 11: a sunny orchard under a wide sky, where the fruit flies up."""
    rnd = random.Random(11)
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#sky)"),
            sun(1180, 330, 110),
            cloud(260, 420, 140, WHITE), cloud(900, 760, 110, WHITE, fill_opacity=0.9),
            cloud(420, 1180, 100, WHITE, fill_opacity=0.8),
            ellipse(260, 1900, 700, 300, GREEN_LIGHT), ellipse(1200, 1930, 640, 320, GREEN_LIGHT),
            ellipse(720, 2200, 1100, 420, GREEN), rect(0, 2150, BG_W, 250, 0, GREEN)]
    for x, y, s in ((170, 1820, 1.3), (1280, 1840, 1.4), (560, 1760, 0.9), (930, 1750, 1.0)):
        body.append(tree(x, y, s))
        for _ in range(4):
            fx = x + rnd.uniform(-70, 70) * s
            fy = y - 70 * s + rnd.uniform(-60, 40) * s
            body.append(circle(fx, fy, 13 * s, rnd.choice([RED, ORANGE, SUN])))
    for _ in range(30):
        body.append(flower(rnd.uniform(30, BG_W - 30), rnd.uniform(2060, BG_H - 40),
                           rnd.choice([PINK, SUN, WHITE, RED, PURPLE])))
    return document(BG_W, BG_H, body, [linear("sky", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 1900)])


SPRITES += [
    ("Sprite/11/bg", w11_orchard, "gen_svg.py"),
]


# --- scene 12: the frog and the insects -------------------------------------------

def w12_pond():
    """Scene 12: a pond under a summer sky, lily pads on the water."""
    rnd = random.Random(12)
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#sky)"),
            cloud(300, 380, 130, WHITE), cloud(1080, 620, 110, WHITE, fill_opacity=0.9),
            ellipse(300, 1500, 700, 260, GREEN_LIGHT), ellipse(1180, 1520, 640, 280, GREEN_LIGHT),
            rect(0, 1560, BG_W, 840, 0, GREEN),
            ellipse(720, 2050, 820, 330, "url(#water)")]
    for x, y, r in ((380, 1950, 70), (1040, 1990, 80), (560, 2230, 60), (900, 2210, 66)):
        body.append(path(f"M{x} {y} L{x + r} {y - r * 0.25} A{r} {r * 0.55} 0 1 1 {x + r * 0.9} {y + r * 0.3} Z",
                         GREEN_DARK))
    for _ in range(24):
        x = rnd.uniform(20, BG_W - 20)
        y = rnd.uniform(1600, 1760)
        body.append(path(f"M{num(x)} {num(y + 40)} L{num(x - 8)} {num(y - 40)} M{num(x + 12)} {num(y + 40)} L{num(x + 22)} {num(y - 30)}",
                         "none", GREEN_DARK, 8))
    for _ in range(18):
        body.append(flower(rnd.uniform(30, BG_W - 30), rnd.uniform(1640, 1800), rnd.choice([PINK, SUN, WHITE])))
    return document(BG_W, BG_H, body, [linear("sky", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 1560),
                                       linear("water", [(0, "#4FB3E8", 1), (1, "#2E86C9", 1)], 0, 1720, 0, 2380)])


def w12_mouth():
    """Scene 12: the frog's open mouth, drawn over its face while the tongue is out."""
    return document(240, 140, [ellipse(120, 70, 110, 60, "#7A1E3A", stroke=INK, stroke_width=8),
                               ellipse(120, 92, 70, 30, "#E0566F")])


def w12_tongue():
    """Scene 12: the long sticky tongue, its root at the bottom, its tip at the top."""
    return document(70, 2500, [rect(15, 40, 40, 2460, 20, "#FF7A93", "#C2405A", 6),
                               circle(35, 40, 34, "#FF7A93", "#C2405A", 6)])


SPRITES += [
    ("Sprite/12/bg", w12_pond, "gen_svg.py"),
    ("Sprite/12/mouth", w12_mouth, "gen_svg.py"),
    ("Sprite/12/tongue", w12_tongue, "gen_svg.py"),
]


# --- scene 09: the snowball fight -------------------------------------------------

def w09_field():
    """Scene 09: a snowy field under a pale winter sky, with a few fir trees."""
    rnd = random.Random(9)
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#sky)"),
            cloud(280, 420, 130, WHITE, fill_opacity=0.9), cloud(1060, 700, 110, WHITE, fill_opacity=0.85),
            ellipse(300, 1450, 760, 300, "#EAF4FB"), ellipse(1180, 1480, 700, 320, "#DDEEF8"),
            rect(0, 1500, BG_W, 900, 0, "#F4FAFF")]
    for x, y, k in ((160, 1380, 1.1), (420, 1330, 0.8), (1050, 1350, 0.9), (1300, 1400, 1.2)):
        body.append(rect(x - 12 * k, y, 24 * k, 60 * k, 6 * k, BROWN))
        for i, (w, h) in enumerate(((120, 110), (96, 100), (70, 90))):
            top = y - (i + 1) * 70 * k
            body.append(path(poly([(x - w * k, top + h * k), (x, top - 10 * k), (x + w * k, top + h * k)]), GREEN_DARK))
            body.append(path(poly([(x - w * 0.7 * k, top + h * 0.75 * k), (x, top + 10 * k), (x + w * 0.7 * k, top + h * 0.75 * k)]),
                             WHITE, fill_opacity=0.55))
    for _ in range(90):
        body.append(circle(rnd.uniform(0, BG_W), rnd.uniform(0, 1500), rnd.uniform(5, 12), WHITE, fill_opacity=0.8))
    return document(BG_W, BG_H, body, [linear("sky", [(0, "#9CCFF0", 1), (1, "#E3F3FF", 1)], 0, 0, 0, 1500)])


def w09_wall():
    """Scene 09: a snow wall the animals hide behind, 1440 wide."""
    rnd = random.Random(19)
    top = "M0 90 Q120 20 240 70 T480 60 T720 70 T960 55 T1200 70 T1440 60 L1440 560 L0 560 Z"
    body = [path(top, "#FFFFFF", "#9DB8D0", 8),
            path("M0 200 Q360 160 720 200 T1440 190 L1440 560 L0 560 Z", "#E4F0FA")]
    for _ in range(14):
        x, y = rnd.uniform(40, 1400), rnd.uniform(230, 520)
        body.append(ellipse(x, y, rnd.uniform(40, 90), rnd.uniform(14, 24), "#CFE2F2", fill_opacity=0.7))
    return document(1440, 560, body)


def w09_snowball():
    """Scene 09: a snowball, round and a little blue in its shadow."""
    return document(120, 120, [circle(60, 60, 54, "#FFFFFF", "#8FB0CC", 6),
                               circle(72, 74, 30, "#DCEBF7"), circle(44, 40, 12, "#FFFFFF")])


def w09_splash():
    """Scene 09: a snowball splat on the screen."""
    rnd = random.Random(29)
    body = [circle(200, 200, 110, "#FFFFFF", "#B7CFE3", 6)]
    for i in range(11):
        a = math.radians(i * 360 / 11 + rnd.uniform(-10, 10))
        r = rnd.uniform(120, 175)
        body.append(circle(200 + r * math.cos(a), 200 + r * math.sin(a), rnd.uniform(16, 32), "#FFFFFF", "#B7CFE3", 4))
    body.append(circle(200, 200, 104, "#FFFFFF"))
    body.append(circle(230, 225, 50, "#E8F2FA"))
    return document(400, 400, body)


SPRITES += [
    ("Sprite/09/bg", w09_field, "gen_svg.py"),
    ("Sprite/09/wall", w09_wall, "gen_svg.py"),
    ("Sprite/09/snowball", w09_snowball, "gen_svg.py"),
    ("Sprite/09/splash", w09_splash, "gen_svg.py"),
]


# --- scenes 19, 33, 34, 14, 35, 15 and 05: the placing games and the timed toys ---------

def sticker_board():
    """Scene 19: a soft board of pastel squares for the stickers."""
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#board)")]
    tints = (LILAC, BLUSH, SKY_LIGHT, "#FFF2B8", "#DDF7D4")
    rnd = random.Random(19)
    for row in range(12):
        for col in range(7):
            x, y = col * 210 + 20, row * 210 + 10
            body.append(rect(x, y, 180, 180, 36, tints[(row * 3 + col) % len(tints)], fill_opacity=0.75))
    for _ in range(26):
        x, y = rnd.uniform(40, BG_W - 40), rnd.uniform(40, BG_H - 40)
        body.append(path("M" + " L".join(f"{num(px)} {num(py)}" for px, py in star_points(x, y, 18, 8)) + " Z",
                         WHITE, fill_opacity=0.8))
    return document(BG_W, BG_H, body, [linear("board", [(0, CREAM, 1), (1, "#FFE9CC", 1)], 0, 0, 0, BG_H)])


SPRITES += [
    ("Sprite/19/board", sticker_board, "gen_svg.py"),
]



STAMP_SWATCHES = (("red", RED), ("yellow", SUN), ("green", GREEN), ("blue", BLUE),
                  ("purple", PURPLE), ("white", WHITE))


def stamp_board():
    """Scene 33: a dark chalkboard, so white and every colour show on it."""
    rnd = random.Random(33)
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#chalk)")]
    for _ in range(40):
        x, y = rnd.uniform(0, BG_W), rnd.uniform(0, BG_H)
        body.append(ellipse(x, y, rnd.uniform(40, 140), rnd.uniform(12, 40), WHITE,
                            fill_opacity=0.035))
    return document(BG_W, BG_H, body, [linear("chalk", [(0, "#28506A", 1), (1, "#1C3A4F", 1)], 0, 0, 0, BG_H)])


def paint_blob(face, extra=""):
    """A round pot of paint to touch: lip, ink edge, shine."""
    shade = SHADE.get(face, GREY_DARK)
    return document(220, 220, [
        circle(110, 118, 96, shade, INK, 8),
        circle(110, 104, 96, face, INK, 8),
        extra,
        ellipse(80, 62, 34, 18, WHITE, fill_opacity=0.45),
    ])


def rainbow_blob():
    """Scene 33: the swatch of every colour at once, in wedges."""
    colours = (RED, ORANGE, SUN, GREEN, BLUE, PURPLE)
    wedges = []
    cx, cy, r = 110, 104, 92
    for i, c in enumerate(colours):
        a0 = math.radians(-90 + i * 60)
        a1 = math.radians(-90 + (i + 1) * 60)
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        wedges.append(path(f"M{cx} {cy} L{num(x0)} {num(y0)} A{r} {r} 0 0 1 {num(x1)} {num(y1)} Z", c))
    wedges.append(circle(cx, cy, 30, WHITE, INK, 6))
    return paint_blob(WHITE, "".join(wedges))


def stamp_shape(kind):
    """Scene 33: a white stamp shape, tinted by the game; its grey rim tints darker."""
    rim, sw = GREY, 10
    c = 110
    if kind == "star":
        d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in star_points(c, c + 6, 100, 44)) + " Z"
        shape = path(d, WHITE, rim, sw)
    elif kind == "heart":
        shape = path("M110 196 C40 150 12 110 16 74 C20 36 52 18 80 22 C98 25 106 38 110 50 "
                     "C114 38 122 25 140 22 C168 18 200 36 204 74 C208 110 180 150 110 196 Z", WHITE, rim, sw)
    elif kind == "circle":
        shape = circle(c, c, 92, WHITE, rim, sw)
    elif kind == "flower":
        petals = "".join(circle(c + 56 * math.cos(math.radians(a)), c + 56 * math.sin(math.radians(a)),
                                46, WHITE, rim, sw) for a in range(-90, 270, 72))
        shape = petals + circle(c, c, 46, WHITE, rim, sw)
    elif kind == "diamond":
        shape = path("M110 10 L200 110 L110 210 L20 110 Z", WHITE, rim, sw)
    elif kind == "moon":
        shape = path("M140 16 A96 96 0 1 0 200 150 A76 76 0 1 1 140 16 Z", WHITE, rim, sw)
    else:
        raise GenError(f"no stamp shape {kind}")
    return document(220, 220, [shape])


SPRITES += [("Sprite/33/board", stamp_board, "gen_svg.py"),
            ("Sprite/33/rainbow", rainbow_blob, "gen_svg.py")]
SPRITES += [(f"Sprite/33/{n}", (lambda c=c: paint_blob(c)), "gen_svg.py") for n, c in STAMP_SWATCHES]
SPRITES += [(f"Sprite/33/shape_{k}", (lambda k=k: stamp_shape(k)), "gen_svg.py")
            for k in ("star", "heart", "circle", "flower", "diamond", "moon")]



def pond_bg():
    """Scene 34: sky and far hills over a wide pond with lily pads and reeds."""
    rnd = random.Random(34)
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#pondsky)"),
            cloud(300, 260, 130, WHITE, fill_opacity=0.9), cloud(1120, 420, 100, WHITE, fill_opacity=0.85),
            path("M0 760 Q260 600 560 700 T1100 660 T1440 690 L1440 900 L0 900 Z", GREEN_LIGHT),
            path("M0 860 Q360 780 720 840 T1440 830 L1440 960 L0 960 Z", GREEN),
            path("M0 930 Q720 890 1440 930 L1440 2400 L0 2400 Z", "url(#pond)")]
    for i, y in enumerate(range(1100, 2400, 170)):
        x0 = -80 if i % 2 else 0
        d = f"M{x0} {y}" + "".join(" q60 -26 120 0 t120 0" for _ in range(13))
        body.append(path(d, "none", WHITE, 8, stroke_opacity=0.28))
    for x, y, r in ((180, 1500, 90), (1260, 1350, 80), (260, 2150, 100), (1180, 2050, 95), (720, 1150, 60)):
        body.append(path(f"M{x} {y} L{num(x + r)} {num(y - r * 0.25)} A{r} {num(r * 0.55)} 0 1 1 {num(x + r)} {num(y + r * 0.2)} Z",
                         GREEN, GREEN_DARK, 6))
    for _ in range(14):
        x = rnd.choice((rnd.uniform(20, 260), rnd.uniform(1180, 1420)))
        h = rnd.uniform(120, 220)
        body.append(path(f"M{num(x)} 960 Q{num(x - 10)} {num(960 - h / 2)} {num(x + 6)} {num(960 - h)}", "none", GREEN_DARK, 10))
        body.append(ellipse(x + 6, 960 - h, 10, 28, BROWN))
    return document(BG_W, BG_H, body, [
        linear("pondsky", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 900),
        linear("pond", [(0, "#6FD3F7", 1), (1, "#2F8FDB", 1)], 0, 930, 0, 2400)])


def pond_splash():
    """Scene 34: a crown of water thrown up where the pond is touched."""
    body = [ellipse(160, 250, 120, 34, "#BFEFFF", stroke=WHITE, stroke_width=8)]
    for dx, h, w in ((-95, 110, 30), (-50, 165, 34), (0, 200, 38), (50, 165, 34), (95, 110, 30)):
        x = 160 + dx
        body.append(path(f"M{num(x - w)} 250 Q{num(x - w * 0.6)} {num(250 - h * 0.6)} {num(x)} {num(250 - h)} "
                         f"Q{num(x + w * 0.6)} {num(250 - h * 0.6)} {num(x + w)} 250 Z", "#8FDDFB", WHITE, 6))
    for x, y, r in ((40, 90, 14), (280, 70, 12), (110, 30, 10), (220, 24, 11), (160, 10, 9)):
        body.append(circle(x, y, r, "#BFEFFF", WHITE, 4))
    return document(320, 280, body)


def pond_ripple():
    """Scene 34: the ring that spreads over the water after a splash."""
    return document(360, 140, [ellipse(180, 70, 170, 60, "none", stroke=WHITE, stroke_width=10, stroke_opacity=0.9),
                               ellipse(180, 70, 110, 36, "none", stroke=WHITE, stroke_width=8, stroke_opacity=0.6)])


SPRITES += [("Sprite/34/pond", pond_bg, "gen_svg.py"),
            ("Sprite/34/splash", pond_splash, "gen_svg.py"),
            ("Sprite/34/ripple", pond_ripple, "gen_svg.py")]



SKIN = "#FFD9B8"
HAIR = "#FF7A45"
TAIL = TEAL


def sea_bg():
    """Scene 14: under the sea, with sand, seaweed, bubbles and a rock to sit on."""
    rnd = random.Random(14)
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#sea)")]
    for i in range(5):
        x = 120 + i * 300
        body.append(path(f"M{x - 60} 0 L{x + 60} 0 L{x + 260} 1500 L{x + 40} 1500 Z", WHITE, fill_opacity=0.06))
    for _ in range(30):
        x, y, r = rnd.uniform(20, BG_W - 20), rnd.uniform(100, 1900), rnd.uniform(8, 22)
        body.append(circle(x, y, r, "none", WHITE, 4, stroke_opacity=0.45))
    for x in (90, 260, 1180, 1340, 640):
        h = rnd.uniform(300, 480)
        body.append(path(f"M{x} 2080 q-40 {num(-h / 4)} 0 {num(-h / 2)} t0 {num(-h / 2)}", "none", GREEN_DARK, 26))
        body.append(path(f"M{x + 30} 2080 q40 {num(-h / 5)} 0 {num(-h / 2.5)} t0 {num(-h / 2.5)}", "none", GREEN, 20))
    body += [path("M0 2000 Q360 1940 720 1990 T1440 1980 L1440 2400 L0 2400 Z", "#F5D48B"),
             path("M0 2120 Q400 2080 760 2120 T1440 2110 L1440 2400 L0 2400 Z", "#E9BF6A", fill_opacity=0.7)]
    for x, y, c in ((300, 2180, PINK), (1150, 2230, ORANGE), (820, 2300, PINK)):
        body.append(path(f"M{x - 40} {y} Q{x} {y - 70} {x + 40} {y} Z", c, INK, 5))
    body.append(path("M380 2060 Q420 1760 720 1730 Q1020 1760 1060 2060 Z", "#8E86B5", INK, 8))
    body.append(path("M470 1900 Q560 1800 700 1790", "none", WHITE, 10, stroke_opacity=0.35))
    return document(BG_W, BG_H, body, [linear("sea", [(0, "#5BC8F5", 1), (1, "#1E5FB0", 1)], 0, 0, 0, 2100)])


def mermaid_body():
    """Scene 14: the mermaid without her face: hair, arms, shell top and tail."""
    body = [
        # hair behind
        path("M120 200 Q100 60 260 40 Q420 60 400 200 L430 420 Q330 380 260 400 Q190 380 90 420 Z", HAIR, INK, 8),
        # tail
        path("M170 470 Q150 640 240 760 Q300 840 390 880 L470 860 Q380 780 340 660 Q320 560 350 470 Z", TAIL, INK, 8),
        path("M380 870 Q420 800 520 790 Q470 860 500 950 Q430 900 380 870 Z", "#7BE0D6", INK, 8),
        # torso and arms
        path("M180 300 Q260 280 340 300 L360 480 Q260 510 160 480 Z", SKIN, INK, 8),
        path("M180 320 Q110 380 120 470 Q130 500 155 480 Q150 400 205 360 Z", SKIN, INK, 7),
        path("M340 320 Q410 380 400 470 Q390 500 365 480 Q370 400 315 360 Z", SKIN, INK, 7),
        # shell top
        circle(220, 360, 34, PINK, INK, 6), circle(300, 360, 34, PINK, INK, 6),
        # neck
        rect(235, 250, 50, 60, 20, SKIN, INK, 6),
    ]
    for x, y in ((230, 560), (290, 600), (250, 650), (310, 700), (280, 760)):
        body.append(path(f"M{x - 22} {y} Q{x} {y + 24} {x + 22} {y}", "none", "#1A978B", 6))
    return document(520, 960, body)


def mermaid_face(singing):
    """Scene 14: her face; singing, the eyes close happily and the mouth is drawn apart."""
    body = [circle(130, 130, 120, SKIN, INK, 8),
            path("M30 110 Q60 10 130 14 Q210 10 232 110 Q200 60 130 70 Q60 60 30 110 Z", HAIR, INK, 6),
            circle(70, 165, 20, PINK, fill_opacity=0.6), circle(190, 165, 20, PINK, fill_opacity=0.6)]
    if singing:
        body += [path("M70 128 Q90 108 110 128", "none", INK, 9), path("M150 128 Q170 108 190 128", "none", INK, 9)]
    else:
        body += [circle(90, 128, 15, INK), circle(170, 128, 15, INK),
                 circle(95, 122, 5, WHITE), circle(175, 122, 5, WHITE),
                 path("M100 180 Q130 205 160 180", "none", INK, 8)]
    return document(260, 260, body)


def mermaid_mouth(k):
    """Scene 14: one frame of the singing mouth, from nearly shut to wide open."""
    ry = (10, 22, 34, 24)[k]
    rx = (26, 24, 22, 28)[k]
    return document(80, 80, [ellipse(40, 40, rx, ry, "#B3283A", stroke=INK, stroke_width=6),
                             ellipse(40, 40 + ry * 0.45, rx * 0.55, ry * 0.35, "#FF8FA3")])


def music_notes():
    """Scene 14: three notes that float by her head while she sings."""
    def note(x, y, s, c):
        return (ellipse(x, y, 26 * s, 20 * s, c, stroke=INK, stroke_width=5, transform=f"rotate(-20 {x} {y})") +
                path(f"M{num(x + 22 * s)} {y} L{num(x + 22 * s)} {num(y - 110 * s)} Q{num(x + 60 * s)} {num(y - 90 * s)} {num(x + 60 * s)} {num(y - 50 * s)}",
                     "none", INK, 9))
    return document(300, 300, [note(60, 250, 1, PURPLE), note(170, 180, 0.85, PINK), note(250, 110, 0.7, SUN)])


SPRITES += [("Sprite/14/sea", sea_bg, "gen_svg.py"),
            ("Sprite/14/body", mermaid_body, "gen_svg.py"),
            ("Sprite/14/face_quiet", lambda: mermaid_face(False), "gen_svg.py"),
            ("Sprite/14/face_sing", lambda: mermaid_face(True), "gen_svg.py"),
            ("Sprite/14/notes", music_notes, "gen_svg.py")]
SPRITES += [(f"Sprite/14/mouth_{k}", (lambda k=k: mermaid_mouth(k)), "gen_svg.py") for k in range(4)]


def jump_bg():
    """Scene 35: a sunny meadow, with a low fence between the two sides."""
    rnd = random.Random(35)
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#jumpsky)"),
            circle(1180, 260, 110, SUN), cloud(320, 300, 130, WHITE, fill_opacity=0.9),
            cloud(900, 520, 90, WHITE, fill_opacity=0.85),
            path("M0 700 Q300 560 640 660 T1440 620 L1440 900 L0 900 Z", GREEN_LIGHT),
            path("M0 780 Q720 700 1440 790 L1440 2400 L0 2400 Z", "url(#meadow)")]
    for x in range(-20, BG_W + 60, 120):
        body.append(rect(x, 1130, 34, 130, 10, CREAM, INK, 5))
    body.append(rect(-10, 1160, BG_W + 20, 24, 10, CREAM, INK, 5))
    body.append(rect(-10, 1215, BG_W + 20, 24, 10, CREAM, INK, 5))
    for _ in range(60):
        x, y = rnd.uniform(20, BG_W - 20), rnd.uniform(900, BG_H - 40)
        if 1100 < y < 1280:
            continue
        c = rnd.choice((WHITE, SUN, PINK))
        body.append(circle(x, y, rnd.uniform(8, 13), c))
        body.append(circle(x, y, 4, ORANGE if c != SUN else WHITE))
    return document(BG_W, BG_H, body, [
        linear("jumpsky", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 780),
        linear("meadow", [(0, GREEN, 1), (1, GREEN_DARK, 1)], 0, 780, 0, 2400)])


def trampoline(colour):
    """Scene 35: a round trampoline in its side's colour, seen a little from above."""
    body = [path("M70 90 L50 170 M370 90 L390 170 M150 110 L140 175 M290 110 L300 175", "none", INK, 14),
            ellipse(220, 80, 210, 64, colour, stroke=INK, stroke_width=8),
            ellipse(220, 80, 160, 42, INK, fill_opacity=0.85),
            ellipse(200, 70, 90, 16, WHITE, fill_opacity=0.18)]
    return document(440, 180, body)


def bump_puff():
    """Scene 35: the bump of a landing, a yellow burst with dust puffs."""
    pts = []
    for k in range(16):
        a = math.pi * 2 * k / 16
        r = 120 if k % 2 == 0 else 62
        pts.append(f"{num(160 + r * math.cos(a))} {num(110 + r * 0.62 * math.sin(a))}")
    body = [path("M" + " L".join(pts) + " Z", SUN, WHITE, 8),
            ellipse(160, 110, 54, 30, WHITE, fill_opacity=0.9),
            circle(36, 170, 24, CREAM, GREY_DARK, 4), circle(284, 168, 22, CREAM, GREY_DARK, 4),
            circle(78, 190, 16, CREAM, GREY_DARK, 4), circle(246, 192, 14, CREAM, GREY_DARK, 4)]
    return document(320, 220, body)


SPRITES += [("Sprite/35/meadow", jump_bg, "gen_svg.py"),
            ("Sprite/35/tramp_red", lambda: trampoline(RED), "gen_svg.py"),
            ("Sprite/35/tramp_blue", lambda: trampoline(BLUE), "gen_svg.py"),
            ("Sprite/35/peng", bump_puff, "gen_svg.py")]


def clock_room():
    """Scene 15: a cosy wall with a shelf and a rug, behind the clock."""
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#wall15)")]
    for x in range(0, BG_W, 160):
        body.append(rect(x + 60, 0, 40, 1700, 0, WHITE, fill_opacity=0.22))
    body += [rect(0, 1700, BG_W, 700, 0, "url(#floor15)"),
             rect(0, 1690, BG_W, 30, 0, BROWN),
             ellipse(720, 2050, 560, 150, PINK, stroke=WHITE, stroke_width=10, stroke_opacity=0.6)]
    return document(BG_W, BG_H, body, [
        linear("wall15", [(0, LILAC, 1), (1, "#D7CCFF", 1)], 0, 0, 0, 1700),
        linear("floor15", [(0, "#E0A56B", 1), (1, BROWN, 1)], 0, 1700, 0, 2400)])


def clock_face():
    """Scene 15: an alarm clock face with two bells, twelve marks and feet."""
    cx, cy, r = 400, 440, 320
    body = [circle(190, 150, 90, SUN, INK, 10), circle(610, 150, 90, SUN, INK, 10),
            rect(385, 70, 30, 70, 10, INK),
            path("M250 720 L190 810 M550 720 L610 810", "none", INK, 24),
            circle(cx, cy, r + 30, RED, INK, 12), circle(cx, cy, r, CREAM, INK, 8)]
    for k in range(12):
        a = math.pi * 2 * k / 12
        big = k % 3 == 0
        r0 = r - (70 if big else 46)
        body.append(path(f"M{num(cx + r0 * math.sin(a))} {num(cy - r0 * math.cos(a))} "
                         f"L{num(cx + (r - 22) * math.sin(a))} {num(cy - (r - 22) * math.cos(a))}",
                         "none", INK, 18 if big else 10))
    return document(800, 830, body)


def clock_hand(length, width, colour):
    """Scene 15: a clock hand pointing up from its pivot near the bottom."""
    w = width
    h = length + 60
    body = [rect(w * 0.2, 8, w * 0.6, h - 48, w * 0.3, colour, INK, 7), circle(w / 2, h - 40, w / 2 - 4, INK)]
    return document(w, h, body)


def gear(colour, teeth):
    """Scene 15: a chunky gear with round teeth and a hub."""
    c, r = 150, 104
    body = []
    for k in range(teeth):
        a = 360 * k / teeth
        body.append(rect(c - 26, c - r - 40, 52, 70, 14, colour, INK, 8, transform=f"rotate({num(a)} {c} {c})"))
    body += [circle(c, c, r, colour, INK, 8), circle(c, c, r - 36, WHITE, fill_opacity=0.25),
             circle(c, c, 34, CREAM, INK, 8)]
    return document(300, 300, body)


SPRITES += [("Sprite/15/room", clock_room, "gen_svg.py"),
            ("Sprite/15/clock", clock_face, "gen_svg.py"),
            ("Sprite/15/long_hand", lambda: clock_hand(250, 44, BLUE), "gen_svg.py"),
            ("Sprite/15/short_hand", lambda: clock_hand(170, 56, PURPLE), "gen_svg.py")]
SPRITES += [(f"Sprite/15/gear_{n}", (lambda c=c, k=k: gear(c, k)), "gen_svg.py")
            for n, c, k in (("orange", ORANGE, 8), ("blue", BLUE, 9), ("green", GREEN, 8),
                            ("purple", PURPLE, 10), ("red", RED, 9))]


GIRL_DRESS = PINK
GIRL_HAIR = BROWN


def girl_garden():
    """Scene 05: a garden with a hedge and a path, under a soft sky."""
    rnd = random.Random(5)
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#sky05)"),
            cloud(300, 360, 120, WHITE, fill_opacity=0.9), cloud(1100, 260, 95, WHITE, fill_opacity=0.85),
            path("M0 980 Q360 860 720 940 T1440 900 L1440 1300 L0 1300 Z", GREEN_DARK),
            path("M0 1180 Q720 1100 1440 1180 L1440 2400 L0 2400 Z", "url(#grass05)"),
            path("M560 2400 Q640 1700 700 1180 L740 1180 Q800 1700 880 2400 Z", CREAM, fill_opacity=0.7)]
    for _ in range(50):
        x, y = rnd.uniform(20, BG_W - 20), rnd.uniform(1240, BG_H - 40)
        if 520 < x < 920:
            continue
        c = rnd.choice((WHITE, SUN, PINK, PURPLE))
        body.append(circle(x, y, rnd.uniform(9, 14), c))
        body.append(circle(x, y, 4, SUN if c != SUN else ORANGE))
    return document(BG_W, BG_H, body, [
        linear("sky05", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 1000),
        linear("grass05", [(0, GREEN_LIGHT, 1), (1, GREEN, 1)], 0, 1180, 0, 2400)])


def girl_body():
    """Scene 05: the girl's dress, legs and arms reaching out to her hands."""
    body = [path("M200 470 L200 560 M320 470 L320 560", "none", SKIN, 34),
            ellipse(200, 572, 40, 20, RED, stroke=INK, stroke_width=6),
            ellipse(320, 572, 40, 20, RED, stroke=INK, stroke_width=6),
            path("M180 130 Q60 200 50 330", "none", INK, 46), path("M180 130 Q60 200 50 330", "none", SKIN, 32),
            path("M340 130 Q460 200 470 330", "none", INK, 46), path("M340 130 Q460 200 470 330", "none", SKIN, 32),
            path("M190 90 L330 90 L420 480 Q260 520 100 480 Z", GIRL_DRESS, INK, 8),
            path("M150 300 Q260 330 370 300", "none", WHITE, 8, stroke_opacity=0.8),
            circle(230, 200, 12, WHITE), circle(290, 240, 12, WHITE), circle(240, 380, 12, WHITE),
            circle(320, 400, 12, WHITE), rect(220, 60, 80, 50, 20, SKIN, INK, 6)]
    return document(520, 600, body)


def girl_head(mood):
    """Scene 05: her face with two pigtails: smiling, cheering or sorry."""
    body = [circle(70, 200, 62, GIRL_HAIR, INK, 8), circle(330, 200, 62, GIRL_HAIR, INK, 8),
            circle(96, 150, 18, RED), circle(304, 150, 18, RED),
            circle(200, 200, 140, SKIN, INK, 8),
            path("M64 180 Q80 50 200 52 Q320 50 336 180 Q270 110 200 124 Q130 110 64 180 Z", GIRL_HAIR, INK, 8),
            circle(130, 250, 20, PINK, fill_opacity=0.6), circle(270, 250, 20, PINK, fill_opacity=0.6)]
    if mood == "cheer":
        body += [path("M130 205 Q150 180 170 205 M230 205 Q250 180 270 205", "none", INK, 9),
                 path("M150 250 Q200 320 250 250 Z", RED, INK, 7)]
    elif mood == "sad":
        body += [circle(150, 205, 13, INK), circle(250, 205, 13, INK),
                 path("M128 182 L166 168 M272 182 L234 168", "none", INK, 7),
                 path("M165 290 Q200 262 235 290", "none", INK, 8)]
    else:
        body += [circle(150, 205, 14, INK), circle(250, 205, 14, INK),
                 circle(154, 200, 5, WHITE), circle(254, 200, 5, WHITE),
                 path("M160 262 Q200 296 240 262", "none", INK, 8)]
    return document(400, 360, body)


def girl_fist():
    """Scene 05: a closed hand, knuckles up."""
    body = [ellipse(110, 120, 82, 70, SKIN, stroke=INK, stroke_width=8)]
    for x in (62, 96, 130):
        body.append(path(f"M{x} 76 Q{x + 16} 64 {x + 32} 76", "none", INK, 6))
    body.append(path("M160 130 Q176 104 150 92", "none", INK, 6))
    return document(220, 220, body)


def girl_palm():
    """Scene 05: an open hand, palm up, fingers spread."""
    body = []
    for a in (-60, -30, 0, 30):
        body.append(rect(98, 26, 30, 90, 15, SKIN, INK, 6, transform=f"rotate({a} 113 140)"))
    body += [rect(36, 120, 40, 70, 20, SKIN, INK, 6, transform="rotate(-50 56 150)"),
             ellipse(112, 150, 70, 56, SKIN, stroke=INK, stroke_width=8),
             path("M80 150 Q112 176 146 150", "none", "#E9A886", 6)]
    return document(220, 220, body)


def empty_picture():
    """Scene 05: what an empty hand holds: next to nothing, a white glow too
    faint to see (at 3 % it still tells a broken picture from an empty one)."""
    return document(200, 200, [circle(100, 100, 80, WHITE, fill_opacity="0.03")])


SPRITES += [("Sprite/05/garden", girl_garden, "gen_svg.py"),
            ("Sprite/05/body", girl_body, "gen_svg.py"),
            ("Sprite/05/head_smile", lambda: girl_head("smile"), "gen_svg.py"),
            ("Sprite/05/head_cheer", lambda: girl_head("cheer"), "gen_svg.py"),
            ("Sprite/05/head_sad", lambda: girl_head("sad"), "gen_svg.py"),
            ("Sprite/05/fist", girl_fist, "gen_svg.py"),
            ("Sprite/05/palm", girl_palm, "gen_svg.py"),
            ("Sprite/05/touming", empty_picture, "gen_svg.py")]


# --- scene 49: memory cards ------------------------------------------------------------

def w49_bg():
    """A quiet lilac play mat with soft dots, larger than any portrait screen."""
    rnd = random.Random(49)
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#mat49)")]
    for _ in range(40):
        x, y = rnd.uniform(20, BG_W - 20), rnd.uniform(20, BG_H - 20)
        body.append(circle(x, y, rnd.uniform(14, 34), WHITE, fill_opacity=0.35))
    return document(BG_W, BG_H, body, [linear("mat49", [(0, LILAC, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, BG_H)])


def w49_back():
    """The back of a card: a raised purple tile with a big white star."""
    body = [raised_rect(14, 10, 252, 244, 40, PURPLE, 9)]
    body.append(path(poly(star_points(140, 138, 78, 34)), WHITE, INK, 8))
    for cx, cy in ((52, 52), (228, 52), (52, 214), (228, 214)):
        body.append(circle(cx, cy, 10, WHITE, fill_opacity=0.6))
    return document(280, 280, body)


def w49_slot():
    """The place of a card: a cream tile the face shows on when the card turns."""
    return document(280, 280, [rect(14, 10, 252, 252, 40, CREAM, GREY_DARK, 6)])


# --- scene 52: rising balloons ---------------------------------------------------------

BALLOON_COLOURS = {"red": RED, "blue": BLUE, "yellow": SUN, "green": GREEN, "purple": PURPLE}


def w52_balloon(colour):
    """A round balloon with its knot and a wavy string; the body fills the top."""
    c = BALLOON_COLOURS[colour]
    shade = SHADE.get(c, GREY_DARK)
    return document(240, 360, [
        path("M120 262 Q100 290 124 314 T118 356", "none", INK, 5),
        path("M106 266 L134 266 L120 246 Z", shade, INK, 6),
        ellipse(120, 130, 104, 122, c, stroke=INK, stroke_width=8),
        ellipse(84, 80, 22, 38, WHITE, fill_opacity=0.55, transform="rotate(28 84 80)"),
        circle(72, 132, 9, WHITE, fill_opacity=0.45),
    ])


def w52_pop():
    """A burst balloon: a bright star of shards where the balloon was."""
    body = [path(poly(star_points(150, 150, 140, 70, 9)), SUN, INK, 7),
            path(poly(star_points(150, 150, 86, 44, 9, -70)), WHITE)]
    for i in range(8):
        a = math.radians(i * 45 + 20)
        x, y = 150 + 128 * math.cos(a), 150 + 128 * math.sin(a)
        body.append(circle(x, y, 12, ORANGE, INK, 4))
    return document(300, 300, body)


def w52_sky():
    """A daylight sky with soft clouds, for balloons to rise through."""
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#sky52)")]
    for cx, cy, s in ((260, 420, 170), (1120, 760, 200), (420, 1380, 150), (1180, 1820, 180), (300, 2160, 160)):
        body.append(cloud(cx, cy, s, WHITE, fill_opacity=0.8))
    return document(BG_W, BG_H, body, [linear("sky52", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, BG_H)])


# --- scene 53: whack-a-mole --------------------------------------------------------------

W53_GRASS = "#7BD66E"


def w53_bg():
    """Sky over a flat meadow: the holes' front turf matches the meadow exactly. It covers the
    scene's 1300 by 2311 layout on every portrait screen from 9:20 to 3:4."""
    w, h = 1740, 3090
    dx, dy = (w - 1560) / 2, (h - 2800) / 2  # the picture's middle stays on the layout's
    scenery = [cloud(300, 260, 160, WHITE, fill_opacity=0.85), cloud(1200, 200, 190, WHITE, fill_opacity=0.85),
               ellipse(780, 720, 1100, 260, GREEN_LIGHT)]
    rnd = random.Random(53)
    for _ in range(14):
        x, y = rnd.uniform(40, 1520), rnd.uniform(560, 680)
        scenery += [circle(x, y, 12, rnd.choice((WHITE, SUN, PINK))), circle(x, y, 5, ORANGE)]
    body = [rect(0, 0, w, h, 0, "url(#sky53)"),
            group(scenery, transform=f"translate({num(dx)} {num(dy)})"),
            rect(0, 700 + dy, w, h - 700 - dy, 0, W53_GRASS)]
    return document(w, h, body, [linear("sky53", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 720 + dy)])


def w53_hole():
    """The dark back of a hole, with its dirt ring."""
    return document(400, 160, [ellipse(200, 80, 196, 76, "#8A5A34"), ellipse(200, 86, 170, 58, "#3B2418")])


def w53_front():
    """The turf in front of a hole: a dirt lip on top of meadow that hides a mole below it."""
    return document(400, 360, [
        rect(0, 40, 400, 320, 0, W53_GRASS),
        path("M4 40 Q200 118 396 40 L396 70 Q200 150 4 70 Z", "#A8703F", INK, 6),
    ])


def w53_mole(hit):
    """Our mole: a brown dome with a pink nose and two teeth; hit, it sees stars."""
    body = [
        path("M30 300 L30 150 Q30 20 150 20 Q270 20 270 150 L270 300 Z", "#8B5A3C", INK, 9),
        ellipse(150, 220, 80, 70, "#C99A74"),
        ellipse(150, 150, 38, 26, PINK, stroke=INK, stroke_width=6),
        ellipse(140, 142, 10, 6, WHITE, fill_opacity=0.7),
        rect(132, 176, 16, 24, 4, WHITE, INK, 4), rect(152, 176, 16, 24, 4, WHITE, INK, 4),
        ellipse(60, 290, 40, 22, "#C99A74", stroke=INK, stroke_width=6),
        ellipse(240, 290, 40, 22, "#C99A74", stroke=INK, stroke_width=6),
    ]
    if hit:
        for cx in (100, 200):
            body.append(path(f"M{cx - 16} 90 L{cx + 16} 118 M{cx + 16} 90 L{cx - 16} 118", "none", INK, 8))
        for cx, cy in ((70, 30), (150, 6), (230, 30)):
            body.append(path(poly(star_points(cx, cy + 20, 22, 10)), SUN, INK, 4))
    else:
        for cx in (100, 200):
            body += [circle(cx, 104, 18, INK), circle(cx + 6, 98, 6, WHITE)]
    return document(300, 320, body)


# --- scene 54: hammer and bricks --------------------------------------------------------

BRICK_COLOURS = [RED, ORANGE, SUN, GREEN, BLUE, PURPLE]


def w54_brick(i):
    """A toy brick, one step of the stack (160 units) high, with two studs."""
    c = BRICK_COLOURS[i]
    return document(440, 160, [
        raised_rect(10, 26, 420, 120, 22, c, 8, lip=8),
        rect(80, 6, 90, 30, 10, c, INK, 7), rect(270, 6, 90, 30, 10, c, INK, 7),
    ])


def w54_bg():
    """A play room: a pale wall with a window over a wooden floor."""
    body = [rect(0, 0, BG_W, BG_H, 0, CREAM),
            rect(0, 1700, BG_W, 700, 0, "#E2B07A"), rect(0, 1690, BG_W, 30, 0, "#C98C52")]
    for x in range(0, BG_W, 240):
        body.append(rect(x, 1720, 6, 680, 0, "#C98C52", fill_opacity=0.5))
    body += [rect(860, 360, 420, 380, 30, SKY_LIGHT, "#C98C52", 18),
             rect(1062, 360, 16, 380, 0, "#C98C52"), rect(860, 542, 420, 16, 0, "#C98C52"),
             sun(960, 440, 40)]
    return document(BG_W, BG_H, body)


SPRITES += [
    ("Sprite/49/bg", w49_bg, "gen_svg.py"),
    ("Sprite/49/back", w49_back, "gen_svg.py"),
    ("Sprite/49/slot", w49_slot, "gen_svg.py"),
    ("Sprite/52/bg", w52_sky, "gen_svg.py"),
    ("Sprite/52/pop", w52_pop, "gen_svg.py"),
    *[(f"Sprite/52/balloon_{c}", (lambda c=c: w52_balloon(c)), "gen_svg.py (Noto has one colour of balloon)")
      for c in BALLOON_COLOURS],
    ("Sprite/53/bg", w53_bg, "gen_svg.py"),
    ("Sprite/53/hole", w53_hole, "gen_svg.py"),
    ("Sprite/53/front", w53_front, "gen_svg.py"),
    ("Sprite/53/mole", lambda: w53_mole(False), "gen_svg.py (no emoji set has a mole)"),
    ("Sprite/53/mole_hit", lambda: w53_mole(True), "gen_svg.py (no emoji set has a mole)"),
    ("Sprite/54/bg", w54_bg, "gen_svg.py"),
    *[(f"Sprite/54/brick_{i + 1}", (lambda i=i: w54_brick(i)), "gen_svg.py") for i in range(len(BRICK_COLOURS))],
]


# --- scene 47: the balloon ---------------------------------------------------------------

def w47_bg():
    """A party room: a blush wall under a string of bunting, and a wooden floor."""
    body = [rect(0, 0, BG_W, BG_H, 0, BLUSH),
            rect(0, 1820, BG_W, 580, 0, "#E2B07A"), rect(0, 1810, BG_W, 26, 0, "#C98C52")]
    for x in range(0, BG_W, 240):
        body.append(rect(x, 1836, 6, 564, 0, "#C98C52", fill_opacity=0.5))
    flags = [RED, SUN, BLUE, GREEN, PURPLE, ORANGE]
    for row, (y0, sag) in enumerate(((250, 90), (430, 70))):
        body.append(path(f"M-20 {y0} Q{BG_W / 2} {y0 + 2 * sag} {BG_W + 20} {y0}", "none", INK, 5))
        for i in range(13):
            x = 60 + i * 110 + row * 55
            t = x / BG_W
            y = y0 + 4 * sag * t * (1 - t)  # on the string's curve
            body.append(path(poly([(x - 34, y), (x + 34, y), (x, y + 70)]), flags[(i + row) % len(flags)], INK, 4))
    rnd = random.Random(47)
    for _ in range(24):
        x, y = rnd.uniform(40, BG_W - 40), rnd.uniform(600, 1760)
        body.append(circle(x, y, rnd.uniform(8, 16), rnd.choice((PINK, LILAC, SKY_LIGHT, WHITE)), fill_opacity=0.8))
    return document(BG_W, BG_H, body)


def w47_balloon():
    """One big red balloon with its knot and a wavy string; the body's middle is 320 from the top."""
    shade = SHADE.get(RED, GREY_DARK)
    return document(600, 860, [
        path("M300 660 Q270 720 306 770 T294 856", "none", INK, 7),
        path("M272 652 L328 652 L300 616 Z", shade, INK, 8),
        ellipse(300, 320, 276, 306, RED, stroke=INK, stroke_width=10),
        ellipse(176, 170, 50, 92, WHITE, fill_opacity=0.55, transform="rotate(28 176 170)"),
        circle(150, 320, 20, WHITE, fill_opacity=0.45),
    ])


def w47_face(i):
    """The balloon's face drawn right on it: 0 calm, 1 delighted, 2 surprised, 3 worried."""
    body = []
    if i == 0:
        body += [circle(70, 60, 16, INK), circle(150, 60, 16, INK),
                 path("M74 112 Q110 140 146 112", "none", INK, 9)]
    elif i == 1:
        body += [path("M50 66 Q70 40 90 66", "none", INK, 9), path("M130 66 Q150 40 170 66", "none", INK, 9),
                 path("M62 100 L158 100 Q152 158 110 158 Q68 158 62 100 Z", INK, INK, 6, join="round"),
                 ellipse(110, 142, 26, 12, PINK),
                 ellipse(34, 110, 18, 11, PINK, fill_opacity=0.8), ellipse(186, 110, 18, 11, PINK, fill_opacity=0.8)]
    elif i == 2:
        body += [circle(70, 58, 22, WHITE, INK, 6), circle(150, 58, 22, WHITE, INK, 6),
                 circle(72, 60, 9, INK), circle(152, 60, 9, INK),
                 ellipse(110, 126, 20, 26, INK)]
    else:
        body += [path("M50 46 L86 62 L50 78", "none", INK, 9), path("M170 46 L134 62 L170 78", "none", INK, 9),
                 path("M64 130 Q78 112 92 130 T120 130 T148 130", "none", INK, 8),
                 path("M196 20 Q210 44 204 56 Q196 66 188 56 Q182 44 196 20 Z", SKY_LIGHT, INK, 4)]
    return document(220, 170, body)


def w47_pump():
    """The body of a hand pump: a barrel on a foot plate, with a short hose on its side."""
    return document(260, 420, [
        path("M72 300 Q24 300 22 372", "none", INK, 18),
        path("M72 300 Q24 300 22 372", "none", GREY_DARK, 10),
        rect(10, 370, 240, 44, 18, "#5A6B8C", INK, 7),
        rect(70, 40, 120, 340, 26, BLUE, INK, 8),
        rect(88, 60, 22, 290, 11, WHITE, fill_opacity=0.45),
        rect(56, 24, 148, 36, 14, "#5A6B8C", INK, 7),
    ])


def w47_pump_handle():
    """The pump's handle: a T grip on a rod; the rod's foot goes into the barrel."""
    return document(260, 300, [
        rect(116, 50, 28, 250, 10, GREY, INK, 6),
        rect(10, 16, 240, 56, 28, ORANGE, INK, 8),
        rect(34, 26, 120, 14, 7, WHITE, fill_opacity=0.5),
    ])


SPRITES += [
    ("Sprite/47/bg", w47_bg, "gen_svg.py"),
    ("Sprite/47/balloon", w47_balloon, "gen_svg.py (a balloon plain enough to draw a face on)"),
    *[(f"Sprite/47/face_{i}", (lambda i=i: w47_face(i)), "gen_svg.py") for i in range(4)],
    ("Sprite/47/pump", w47_pump, "gen_svg.py (no emoji set has a hand pump)"),
    ("Sprite/47/pump_handle", w47_pump_handle, "gen_svg.py (no emoji set has a hand pump)"),
    ("Sprite/47/boom", w52_pop, "gen_svg.py"),
]


# --- scene 46: the egg and the pan ------------------------------------------------------

EGG_SHELL = "#FFF1DC"
EGG_YOLK = "#FFB627"


def w46_bg():
    """A kitchen: a tiled wall over a counter with a hob, where the pan sits."""
    body = [rect(0, 0, BG_W, BG_H, 0, "#DFF3F0")]
    for y in range(0, 1560, 120):
        for x in range(0, BG_W, 120):
            body.append(rect(x + 4, y + 4, 112, 112, 12, WHITE, fill_opacity=0.55))
    body += [rect(0, 1560, BG_W, 840, 0, "#F2C9A0"), rect(0, 1540, BG_W, 40, 0, "#D99C66"),
             rect(270, 1640, 900, 420, 40, "#5A6B8C", INK, 8),
             ellipse(720, 1850, 330, 150, "#3E4A66"), ellipse(720, 1850, 250, 110, "#FF7A45", fill_opacity=0.35)]
    for x in (360, 540, 900, 1080):
        body.append(circle(x, 2140, 34, "#5A6B8C", INK, 6))
    return document(BG_W, BG_H, body)


def w46_pan():
    """A frying pan from above: a dark round pan with a long red handle to the right."""
    return document(760, 440, [
        rect(470, 184, 280, 72, 36, RED, INK, 8),
        rect(500, 202, 150, 18, 9, WHITE, fill_opacity=0.45),
        circle(250, 220, 214, "#4A4F6A", INK, 10),
        circle(250, 220, 176, "#3A3F57"),
        ellipse(180, 150, 70, 34, WHITE, fill_opacity=0.12, transform="rotate(-30 180 150)"),
    ])


def w46_egg(stage):
    """The egg standing up: whole, cracked, or broken open with the yolk dropping out."""
    if stage == "open":
        return document(300, 400, [
            path("M30 170 Q30 40 150 30 Q110 90 124 130 L96 150 L70 130 Z", EGG_SHELL, INK, 8,
                 transform="rotate(-28 90 140)"),
            path("M270 170 Q270 40 150 30 Q190 90 176 130 L204 150 L230 130 Z", EGG_SHELL, INK, 8,
                 transform="rotate(28 210 140)"),
            ellipse(150, 300, 70, 54, WHITE, fill_opacity=0.9),
            circle(150, 296, 40, EGG_YOLK, INK, 6),
            circle(138, 284, 10, WHITE, fill_opacity=0.6),
        ])
    body = [ellipse(150, 230, 120, 160, EGG_SHELL, stroke=INK, stroke_width=9),
            ellipse(110, 160, 26, 48, WHITE, fill_opacity=0.7, transform="rotate(20 110 160)")]
    if stage == "cracked":
        body.append(path("M40 200 L80 180 L100 214 L138 176 L160 216 L196 180 L222 210 L262 190",
                         "none", INK, 7, join="miter"))
    return document(300, 400, body)


def w46_in_pan(fried):
    """The egg in the pan: raw and glossy, or fried with a crisp golden edge."""
    if fried:
        return document(320, 300, [
            path("M40 150 Q20 70 100 56 Q150 10 210 50 Q300 50 290 140 Q310 230 220 250 Q160 290 100 250 "
                 "Q20 240 40 150 Z", WHITE, "#E0A050", 12),
            circle(164, 150, 62, "#FF9F1C", INK, 6),
            circle(164, 150, 50, EGG_YOLK),
            ellipse(144, 128, 16, 10, WHITE, fill_opacity=0.65),
        ])
    return document(320, 300, [
        path("M50 150 Q40 80 110 66 Q160 30 214 64 Q290 70 280 150 Q290 220 214 238 Q160 270 110 238 "
             "Q40 226 50 150 Z", WHITE, GREY, 6, fill_opacity=0.92),
        circle(164, 150, 56, EGG_YOLK, INK, 6),
        ellipse(146, 130, 16, 10, WHITE, fill_opacity=0.7),
    ])


def w46_steam():
    """Three wisps of steam rising off the pan."""
    return document(260, 240, [
        path("M60 230 Q30 190 60 150 T60 70 T60 10", "none", WHITE, 14),
        path("M130 230 Q100 180 130 140 T130 60", "none", WHITE, 14),
        path("M200 230 Q170 190 200 150 T200 70 T200 20", "none", WHITE, 14),
    ])


SPRITES += [
    ("Sprite/46/bg", w46_bg, "gen_svg.py"),
    ("Sprite/46/pan", w46_pan, "gen_svg.py"),
    ("Sprite/46/egg", lambda: w46_egg("whole"), "gen_svg.py (the egg has to crack: no emoji set has it cracked)"),
    ("Sprite/46/egg_cracked", lambda: w46_egg("cracked"), "gen_svg.py (no emoji set has a cracked egg)"),
    ("Sprite/46/egg_open", lambda: w46_egg("open"), "gen_svg.py (no emoji set has a broken egg)"),
    ("Sprite/46/egg_raw", lambda: w46_in_pan(False), "gen_svg.py"),
    ("Sprite/46/egg_fried", lambda: w46_in_pan(True), "gen_svg.py (it has to match the raw egg)"),
    ("Sprite/46/steam", w46_steam, "gen_svg.py"),
    *[(f"Sprite/46/face_{i}", (lambda i=i: w47_face(i)), "gen_svg.py") for i in range(4)],
]


# --- scene 48: popcorn --------------------------------------------------------------------

CORN = "#FFC233"
POPCORN = "#FFF8E7"


def w48_bg():
    """A warm kitchen wall over a counter; it covers the 1300 by 2311 layout on every
    portrait screen from 9:20 to 3:4."""
    w, h = 1740, 3090
    body = [rect(0, 0, w, h, 0, "#FFE8C7")]
    for x in range(0, w, 150):
        body.append(rect(x, 0, 75, 1300, 0, "#FFDDB0", fill_opacity=0.6))
    body += [rect(0, 1300, w, h - 1300, 0, "#C98C52"), rect(0, 1290, w, 30, 0, "#A8703F")]
    for y in range(1420, h, 180):
        body.append(rect(0, y, w, 8, 0, "#A8703F", fill_opacity=0.5))
    return document(w, h, body)


def w48_pan():
    """A big pan from above, wide enough for a whole table of kernels."""
    return document(1240, 1160, [
        rect(10, 10, 1220, 1140, 220, "#4A4F6A", INK, 12),
        rect(60, 60, 1120, 1040, 180, "#3A3F57"),
        ellipse(300, 200, 200, 60, WHITE, fill_opacity=0.08, transform="rotate(-20 300 200)"),
    ])


def w48_kernel():
    """A corn kernel: a golden drop with a pale tip, small in a big tap box."""
    return document(190, 190, [
        path("M95 40 Q150 60 140 120 Q130 160 95 160 Q60 160 50 120 Q40 60 95 40 Z", CORN, INK, 7),
        path("M95 130 Q118 132 120 150 Q108 160 95 160 Q82 160 70 150 Q72 132 95 130 Z", "#FFF1C4"),
        ellipse(78, 82, 10, 18, WHITE, fill_opacity=0.6, transform="rotate(20 78 82)"),
    ])


def w48_popcorn(i):
    """A fluffy piece of popcorn, three shapes."""
    shapes = [[(60, 90, 42), (110, 70, 46), (120, 120, 40), (70, 130, 36)],
              [(85, 60, 40), (60, 110, 44), (115, 105, 46), (90, 140, 32)],
              [(70, 75, 38), (120, 80, 36), (95, 115, 48), (55, 130, 30), (135, 130, 28)]][i]
    body = [circle(x, y, r, POPCORN, INK, 7) for x, y, r in shapes]
    body += [circle(x, y, r - 5, POPCORN) for x, y, r in shapes]
    body.append(circle(shapes[0][0] + 6, shapes[0][1] + 14, 12, CORN, INK, 4))
    return document(180, 180, body)


def w48_bucket():
    """A striped popcorn bucket, heaped high, with a white label for its face."""
    body = []
    for cx, cy, r in ((90, 120, 60), (170, 84, 70), (250, 80, 70), (330, 110, 62), (130, 64, 52), (290, 60, 52)):
        body.append(circle(cx, cy, r, POPCORN, INK, 7))

    def edge(t, y):  # a point across the bucket at height y, t from 0 (left) to 1 (right)
        k = (y - 150) / 300
        left, right = 30 + 40 * k, 390 - 40 * k
        return (left + (right - left) * t, y)

    body.append(path(poly([edge(0, 150), edge(1, 150), edge(1, 450), edge(0, 450)]), WHITE))
    for i in range(1, 6, 2):
        a, b = i / 6, (i + 1) / 6
        body.append(path(poly([edge(a, 150), edge(b, 150), edge(b, 450), edge(a, 450)]), RED))
    body.append(path(poly([edge(0, 150), edge(1, 150), edge(1, 450), edge(0, 450)]), "none", INK, 9))
    body.append(ellipse(210, 290, 130, 100, WHITE, stroke=INK, stroke_width=7))
    return document(420, 460, body)


def w48_face_star():
    """A thrilled face: star eyes and a wide open grin."""
    return document(220, 170, [
        path(poly(star_points(70, 62, 28, 12)), SUN, INK, 5),
        path(poly(star_points(150, 62, 28, 12)), SUN, INK, 5),
        path("M58 104 L162 104 Q156 166 110 166 Q64 166 58 104 Z", INK, INK, 6),
        ellipse(110, 150, 28, 12, PINK),
    ])


SPRITES += [
    ("Sprite/48/bg", w48_bg, "gen_svg.py"),
    ("Sprite/48/pan", w48_pan, "gen_svg.py"),
    ("Sprite/48/kernel", w48_kernel, "gen_svg.py (no emoji set has a single kernel)"),
    *[(f"Sprite/48/popcorn_{i + 1}", (lambda i=i: w48_popcorn(i)), "gen_svg.py (Noto's popcorn is a whole bucket)")
      for i in range(3)],
    ("Sprite/48/bucket", w48_bucket, "gen_svg.py (it needs room for a face)"),
    ("Sprite/48/face_0", lambda: w47_face(0), "gen_svg.py"),
    ("Sprite/48/face_1", lambda: w47_face(1), "gen_svg.py"),
    ("Sprite/48/face_2", w48_face_star, "gen_svg.py"),
]


# --- scene 55: the pudding --------------------------------------------------------------

CUSTARD = "#FFD66B"
CARAMEL = "#B8621B"


def w55_bg():
    """A sweet shop: a mint wall with polka dots over a pink table top."""
    rnd = random.Random(55)
    body = [rect(0, 0, BG_W, BG_H, 0, "#D8F5EC")]
    for _ in range(36):
        body.append(circle(rnd.uniform(30, BG_W - 30), rnd.uniform(30, 1500), rnd.uniform(14, 26), WHITE,
                           fill_opacity=0.6))
    body += [rect(0, 1540, BG_W, 860, 0, "#FFC2D6"), rect(0, 1520, BG_W, 40, 0, "#F29BB8")]
    for x in range(0, BG_W, 120):
        body.append(rect(x, 1560, 60, 840, 0, WHITE, fill_opacity=0.25))
    return document(BG_W, BG_H, body)


def w55_body():
    """The pudding's body: a wobbly custard on a plate, with little arms."""
    return document(640, 440, [
        ellipse(320, 400, 310, 36, WHITE, stroke=INK, stroke_width=8),
        path("M110 40 L530 40 Q560 220 580 360 Q320 420 60 360 Q80 220 110 40 Z", CUSTARD, INK, 9),
        path("M120 120 Q320 150 520 120", "none", "#F5B93A", 10),
        path("M74 220 Q20 230 16 280", "none", INK, 16), path("M74 220 Q20 230 16 280", "none", CUSTARD, 8),
        path("M566 220 Q620 230 624 280", "none", INK, 16), path("M566 220 Q620 230 624 280", "none", CUSTARD, 8),
        ellipse(170, 200, 30, 70, WHITE, fill_opacity=0.35, transform="rotate(8 170 200)"),
    ])


def w55_head():
    """The pudding's head: a custard dome under a dripping caramel top and a cherry."""
    return document(480, 380, [
        path("M40 370 Q30 120 240 110 Q450 120 440 370 Z", CUSTARD, INK, 9),
        path("M70 180 Q80 110 240 104 Q400 110 410 180 Q400 214 380 190 Q360 236 330 196 Q300 240 270 200 "
             "Q240 244 210 200 Q180 240 150 196 Q120 236 100 190 Q80 214 70 180 Z", CARAMEL, INK, 8),
        path("M244 104 Q250 50 290 24", "none", GREEN_DARK, 8),
        circle(240, 80, 34, RED, INK, 7), circle(230, 70, 9, WHITE, fill_opacity=0.6),
        ellipse(120, 270, 24, 50, WHITE, fill_opacity=0.35),
    ])


def w55_face(kind):
    """The pudding's faces: calm, happy, eating (looking right) and startled (looking left)."""
    body = []
    cheeks = [ellipse(40, 120, 22, 13, PINK, fill_opacity=0.8), ellipse(220, 120, 22, 13, PINK, fill_opacity=0.8)]
    if kind == "num":
        body += [circle(80, 70, 16, INK), circle(180, 70, 16, INK), path("M100 124 Q130 148 160 124", "none", INK, 9)]
    elif kind == "happy":
        body += [path("M58 76 Q80 46 102 76", "none", INK, 9), path("M158 76 Q180 46 202 76", "none", INK, 9),
                 path("M84 108 L176 108 Q170 170 130 170 Q90 170 84 108 Z", INK, INK, 6),
                 ellipse(130, 152, 26, 12, PINK)] + cheeks
    elif kind == "eat":
        body += [circle(86, 70, 16, INK), circle(186, 70, 16, INK), circle(92, 64, 5, WHITE), circle(192, 64, 5, WHITE),
                 ellipse(150, 138, 44, 34, INK), ellipse(150, 150, 26, 12, PINK)] + cheeks
    else:
        body += [circle(80, 66, 26, WHITE, INK, 6), circle(180, 66, 26, WHITE, INK, 6),
                 circle(70, 66, 11, INK), circle(170, 66, 11, INK),
                 ellipse(110, 138, 18, 22, INK),
                 path("M232 20 Q248 48 240 62 Q230 72 222 62 Q216 48 232 20 Z", SKY_LIGHT, INK, 4)]
    return document(260, 190, body)


SPRITES += [
    ("Sprite/55/bg", w55_bg, "gen_svg.py"),
    ("Sprite/55/body", w55_body, "gen_svg.py (Noto's custard cannot move its head)"),
    ("Sprite/55/head", w55_head, "gen_svg.py (Noto's custard cannot move its head)"),
    *[(f"Sprite/55/face_{k}", (lambda k=k: w55_face(k)), "gen_svg.py") for k in ("num", "happy", "eat", "jing")],
]


def w51_bg():
    """Scene 51: a sunny yellow wall with stripes over a checked tablecloth."""
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#wall)")]
    for x in range(0, BG_W + 1, 180):
        body.append(rect(x, 0, 70, 1700, 0, WHITE, fill_opacity=0.35))
    body += [rect(0, 1700, BG_W, 700, 0, "#FFFFFF"), rect(0, 1680, BG_W, 40, 0, "#E05A5F")]
    for row in range(6):
        for col in range(12):
            if (row + col) % 2 == 0:
                body.append(rect(col * 120, 1720 + row * 120, 120, 120, 0, RED, fill_opacity=0.75))
    return document(BG_W, BG_H, body, [linear("wall", [(0, "#FFF3B8", 1), (1, SUN, 1)], 0, 0, 0, 1700)])


SPRITES += [
    ("Sprite/51/bg", w51_bg, "gen_svg.py"),
]


# --- Scene 36: watering the bed ------------------------------------------------------

def w36_bg():
    """Scene 36: a garden under a blue sky, with a hedge along the back."""
    body = [rect(0, 0, BG_W, BG_H, 0, "url(#sky36)"),
            circle(1180, 300, 110, SUN), circle(1180, 300, 150, SUN, fill_opacity=0.25),
            cloud(300, 330, 130, WHITE), cloud(820, 520, 95, WHITE, fill_opacity=0.9),
            path("M0 1010 Q360 940 720 990 T1440 970 L1440 2400 L0 2400 Z", GREEN_LIGHT),
            path("M0 1150 Q420 1090 760 1140 T1440 1120 L1440 2400 L0 2400 Z", GREEN)]
    for i in range(9):
        x = 20 + i * 170
        body.append(circle(x, 1020, 95, GREEN_DARK))
        body.append(circle(x + 60, 990, 60, "#45B455"))
    body.append(rect(0, 1040, BG_W, 80, 0, GREEN_DARK))
    for x, y in ((140, 1700), (1300, 1640), (260, 2200), (1180, 2260), (720, 2330)):
        body.append(ellipse(x, y, 46, 16, GREEN_DARK, fill_opacity=0.35))
    return document(BG_W, BG_H, body, [linear("sky36", [(0, SKY, 1), (1, SKY_LIGHT, 1)], 0, 0, 0, 1050)])


def w36_bed():
    """Scene 36: a raised bed of dark soil in a wooden frame."""
    body = [rect(10, 60, 940, 270, 40, "#8A5127", INK, 8),
            rect(10, 60, 940, 60, 30, "#C98A4B", INK, 8),
            ellipse(480, 96, 430, 30, "#5A3318")]
    for x in (90, 250, 420, 600, 780, 880):
        body.append(rect(x, 150, 16, 150, 8, "#74421F", fill_opacity=0.7))
    for x, y in ((160, 92), (330, 100), (520, 90), (700, 102), (820, 94)):
        body.append(ellipse(x, y, 22, 8, "#3E230F"))
    body.append(rect(40, 132, 880, 14, 7, WHITE, fill_opacity=0.25))
    return document(960, 340, body)


def w36_can():
    """Scene 36: a teal watering can with its spout to the left, so a tilt
    to the left pours from the rose."""
    body = [path("M126 176 L42 74 L64 56 L134 132 Z", TEAL, INK, 8),
            path("M150 84 Q196 -4 246 86", "none", INK, 26),
            path("M150 84 Q196 -4 246 86", "none", TEAL, 12),
            path("M112 80 L258 80 L246 206 L124 206 Z", TEAL, INK, 8),
            rect(118, 176, 134, 30, 10, "#1F968B", INK, 8),
            rect(136, 96, 22, 70, 11, WHITE, fill_opacity=0.4),
            ellipse(48, 62, 30, 16, SUN, stroke=INK, stroke_width=7, transform="rotate(-40 48 62)"),
            circle(40, 58, 4, INK), circle(52, 50, 4, INK), circle(56, 66, 4, INK)]
    return document(280, 220, body)


def w36_water():
    """Scene 36: the water falling from the can, strands and drops from the
    top down."""
    body = []
    for x, w in ((40, 10), (60, 12), (80, 10)):
        body.append(path(f"M{x} 4 Q{x + 6} 150 {x - 4} 300", "none", SKY, w))
    body.append(path("M60 10 Q64 140 58 290", "none", WHITE, 4, opacity=0.8))
    for x, y, r in ((26, 200, 9), (96, 240, 8), (44, 320, 10), (84, 330, 9), (60, 350, 8)):
        body.append(circle(x, y, r, SKY, BLUE, 3))
    return document(120, 360, body)


SPRITES += [
    ("Sprite/36/bg", w36_bg, "gen_svg.py"),
    ("Sprite/36/bed", w36_bed, "gen_svg.py"),
    ("Sprite/36/can", w36_can, "gen_svg.py (no emoji set has a watering can)"),
    ("Sprite/36/water", w36_water, "gen_svg.py"),
]


# --- scene 38: bake the bread --------------------------------------------------

OVEN_W, OVEN_H = 820, 940


def bakery_bg():
    """Scene 38: a warm tiled wall above a wooden counter."""
    body = [rect(0, 0, BG_W, BG_H, 0, "#FFE9D2")]
    for row in range(13):
        for col in range(12):
            body.append(rect(col * 120 + 6, row * 120 + 6, 108, 108, 16, WHITE, fill_opacity=0.6))
    body += [rect(0, 1560, BG_W, 840, 0, "#D9955A"), rect(0, 1540, BG_W, 50, 0, "#C07A3E")]
    for x in range(60, BG_W, 240):
        body.append(rect(x, 1640, 160, 700, 24, "#C98448"))
    return document(BG_W, BG_H, body)


def oven_body(body_face):
    """The oven's case, feet, lights and the timer column with its slot."""
    return [
        rect(110, 890, 80, 50, 12, INK), rect(630, 890, 80, 50, 12, INK),
        rect(10, 10, 800, 890, 48, body_face, INK, 10),
        rect(40, 30, 740, 70, 30, "#FFFFFF", fill_opacity=0.25),
        circle(110, 66, 18, SUN, INK, 5), circle(170, 66, 18, GREEN_LIGHT, INK, 5),
        rect(620, 130, 160, 740, 30, CREAM, INK, 6),
        rect(684, 170, 32, 600, 16, GREY_DARK),
        *[rect(650, 190 + i * 116, 24, 10, 5, INK) for i in range(6)],
    ]


def oven_open():
    """Scene 38: the oven open, its dark warm inside and the door let down."""
    body = oven_body(RED)
    body += [
        rect(40, 120, 560, 620, 28, "#5A2E1E", INK, 8),
        rect(60, 140, 520, 580, 22, "#7A3E22"),
        rect(60, 600, 520, 120, 22, ORANGE, fill_opacity=0.55),
        path("M70 560 L570 560", "none", GREY, 10),
        path("M30 740 L610 740 L640 880 L0 880 Z", CREAM, INK, 8),
        rect(200, 800, 240, 30, 15, GREY_DARK, INK, 5),
    ]
    return document(OVEN_W, OVEN_H, body)


def oven_shut():
    """Scene 38: the oven shut and hot, the glow behind its window."""
    body = oven_body(RED)
    body += [
        rect(40, 120, 560, 740, 36, CREAM, INK, 8),
        rect(90, 230, 460, 430, 30, "#7A3E22", INK, 6),
        rect(100, 240, 440, 410, 26, ORANGE, fill_opacity=0.7),
        rect(120, 260, 120, 40, 20, WHITE, fill_opacity=0.45),
        rect(160, 150, 320, 46, 23, GREY_DARK, INK, 6),
    ]
    return document(OVEN_W, OVEN_H, body)


def oven_knob():
    """Scene 38: the timer knob that runs down its slot while the bread bakes."""
    body = [
        circle(75, 75, 66, SUN, INK, 8),
        circle(75, 75, 44, "#FFE58A"),
        rect(65, 20, 20, 60, 10, INK),
        circle(75, 75, 12, INK),
    ]
    return document(150, 150, body)


def oven_heat():
    """Scene 38: heat rising off the hot oven."""
    waves = []
    for i, x in enumerate((70, 180, 290)):
        d = f"M{x} 140 Q{x - 30} 110 {x} 80 Q{x + 30} 50 {x} 20"
        waves += [path(d, "none", ORANGE, 22), path(d, "none", SUN, 10)]
    return document(360, 160, waves)


def dough():
    """Scene 38: a soft round of raw dough dusted with flour."""
    rnd = random.Random(38)
    body = [
        ellipse(180, 210, 160, 34, "#000000", fill_opacity=0.12),
        path("M30 180 Q20 90 110 60 Q180 30 250 60 Q340 90 330 180 Q330 220 180 224 Q30 220 30 180 Z",
             "#F6DDB0", INK, 8),
        path("M70 120 Q110 80 170 76", "none", WHITE, 14, stroke_opacity=0.6),
    ]
    for _ in range(14):
        body.append(circle(rnd.uniform(80, 290), rnd.uniform(100, 190), rnd.uniform(4, 9), WHITE,
                           fill_opacity=0.8))
    return document(360, 260, body)


SPRITES += [
    ("Sprite/38/bg", bakery_bg, "gen_svg.py"),
    ("Sprite/38/dakai", oven_open, "gen_svg.py (no emoji set has an oven)"),
    ("Sprite/38/heshang", oven_shut, "gen_svg.py (no emoji set has an oven)"),
    ("Sprite/38/anniu", oven_knob, "gen_svg.py"),
    ("Sprite/38/reqi", oven_heat, "gen_svg.py"),
    ("Sprite/38/miantuan", dough, "gen_svg.py (no emoji set has raw dough)"),
]


# --- scene 58: toys on the shelf -----------------------------------------------------

WOOD = "#D9955B"
WOOD_DARK = "#9C5B2E"


def w58_bg():
    """Scene 58: a playroom wall with a striped wallpaper over a wooden floor."""
    floor_y = 1460  # the floor meets the wall a little below the shelf
    body = [rect(0, 0, BG_W, floor_y, 0, CREAM)]
    for i in range(0, BG_W, 120):
        body.append(rect(i, 0, 60, floor_y, 0, BLUSH, fill_opacity=0.8))
    body.append(rect(0, floor_y, BG_W, BG_H - floor_y, 0, WOOD))
    for y in range(floor_y + 90, BG_H, 130):
        body.append(rect(0, y, BG_W, 8, 0, WOOD_DARK, fill_opacity=0.35))
    body.append(rect(0, floor_y - 20, BG_W, 34, 0, WHITE, GREY_DARK, 4))
    # a round rug where the toys land
    body.append(ellipse(720, floor_y + 330, 660, 270, LILAC, fill_opacity=0.9))
    body.append(ellipse(720, floor_y + 330, 560, 210, PINK, fill_opacity=0.35))
    return document(BG_W, BG_H, body)


def w58_shelf():
    """Scene 58: a wide toy shelf with two open rows."""
    w, h, edge = 1060, 740, 30
    row = (h - 10 - 3 * edge) / 2
    body = [rect(6, 10, w - 12, h - 10, 24, WOOD_DARK, fill_opacity=0.3),
            rect(0, 0, w, h - 10, 24, WOOD, INK, 6),
            rect(edge, edge, w - 2 * edge, h - 10 - 2 * edge, 12, WOOD_DARK, INK, 4)]
    for r in range(2):
        y = edge + (r + 1) * row + r * edge
        body.append(rect(edge - 10, y, w - 2 * edge + 20, edge, 8, WOOD, INK, 4))
        body.append(rect(edge + 10, y - 22, w - 2 * edge - 20, 16, 6, WOOD, fill_opacity=0.45))
    return document(w, h, body)


def w58_board():
    """Scene 58: three planks nailed across the lower row of the shelf."""
    w, h = 1040, 330
    body = []
    for i, (y, tilt) in enumerate([(10, -2), (118, 1.5), (226, -1)]):
        plank = [rect(0, 0, w - 20, 94, 14, "#E8B07A" if i % 2 else WOOD, INK, 6),
                 path(f"M30 30 Q{w / 2} 18 {w - 60} 36", "none", WOOD_DARK, 4, fill_opacity=0.5),
                 path(f"M60 64 Q{w / 2} 74 {w - 90} 58", "none", WOOD_DARK, 4),
                 circle(40, 47, 9, GREY_DARK, INK, 3), circle(w - 60, 47, 9, GREY_DARK, INK, 3)]
        body.append(group(plank, transform=f"translate(10 {y}) rotate({tilt} {w / 2} 47)"))
    return document(w, h, body)


SPRITES += [
    ("Sprite/58/bg", w58_bg, "gen_svg.py"),
    ("Sprite/58/shelf", w58_shelf, "gen_svg.py"),
    ("Sprite/58/banzi", w58_board, "gen_svg.py"),
]


def main(argv):
    check = "--check" in argv
    stale = []
    lines = ["# Written by gen_svg.py: our own pictures and how each was made. Do not edit.\n"]
    for name, make, how in SPRITES:
        text = make()
        target = os.path.join(ASSETS, name + ".svg")
        old = open(target, encoding="utf-8").read() if os.path.exists(target) else None
        if old != text:
            stale.append(name)
            if not check:
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target, "w", encoding="utf-8") as f:
                    f.write(text)
        lines.append(f"{name}.svg\t{how}\n")
    listing = "".join(lines)
    old = open(OWN_LIST, encoding="utf-8").read() if os.path.exists(OWN_LIST) else None
    if old != listing:
        stale.append(os.path.relpath(OWN_LIST, ROOT))
        if not check:
            with open(OWN_LIST, "w", encoding="utf-8") as f:
                f.write(listing)
    if check:
        if stale:
            print("out of date (run /usr/bin/python3 tools/assets/gen_svg.py):\n  " + "\n  ".join(stale), file=sys.stderr)
            return 1
        print(f"{len(SPRITES)} own pictures are up to date")
    else:
        print(f"{len(SPRITES)} own pictures; {len(stale)} file(s) written")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except ImportError as e:
        sys.exit(f"gen_svg: {e}; install Debian's python3-fonttools and run with /usr/bin/python3")
    except (GenError, OSError) as e:
        sys.exit(f"gen_svg: {e}")
