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


SPRITES += [
    ("Sprite/Boot/bg", boot_bg, "gen_svg.py"),
    ("Sprite/Boot/bubble", boot_bubble, "gen_svg.py"),
    ("Sprite/Boot/ball", boot_ball, "gen_svg.py"),
    ("Sprite/Plugin/panel", plugin_panel, "gen_svg.py"),
    ("Sprite/Plugin/button_yes", lambda: plugin_button(660, 170, GREEN, 60, 8, 12), "gen_svg.py"),
    ("Sprite/Plugin/button_no", lambda: plugin_button(480, 130, WHITE, 50, 7, 10), "gen_svg.py"),
    ("Sprite/Plugin/close", plugin_close, "gen_svg.py"),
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
