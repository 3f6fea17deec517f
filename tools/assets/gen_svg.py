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
