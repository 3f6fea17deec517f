#!/usr/bin/python3
"""Contact sheet: every picture under assets/Sprite on one PNG with its name,
so the whole set can be seen at a glance (docs/sprites.png).

Renders each SVG with rsvg-convert (Debian: librsvg2-bin) and lays the
results out with Pillow (python3-pil), grouped by folder, on a checkerboard so
that white and transparent parts show. Usage:
    /usr/bin/python3 tools/assets/contact_sheet.py [OUT.png]
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SPRITES = os.path.join(ROOT, "assets", "Sprite")
DEFAULT_OUT = os.path.join(ROOT, "docs", "sprites.png")
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

CELL = 150      # thumbnail box
LABEL_H = 18
PAD = 10
COLUMNS = 10


def render(svg, png, box):
    """Renders `svg` to fit a box x box square, keeping its aspect."""
    try:
        subprocess.run(["rsvg-convert", "--keep-aspect-ratio", "-w", str(box), "-h", str(box), "-o", png, svg],
                       check=True, capture_output=True, text=True)
    except FileNotFoundError:
        sys.exit("contact_sheet: rsvg-convert not found; install Debian's librsvg2-bin")
    except subprocess.CalledProcessError as e:
        sys.exit(f"contact_sheet: {os.path.relpath(svg, ROOT)}: rsvg-convert failed: {e.stderr.strip()}")


def main(argv):
    try:
        from PIL import Image, ImageDraw, ImageFont
    except ImportError:
        sys.exit("contact_sheet: Pillow missing; install Debian's python3-pil and run with /usr/bin/python3")
    out = argv[0] if argv else DEFAULT_OUT
    groups = {}
    for dirpath, _, files in os.walk(SPRITES):
        for f in files:
            if f.endswith(".svg"):
                rel = os.path.relpath(os.path.join(dirpath, f), SPRITES)
                groups.setdefault(os.path.dirname(rel), []).append(rel)
    if not groups:
        sys.exit(f"contact_sheet: no SVG files under {SPRITES}")
    font = ImageFont.truetype(LABEL_FONT, 12)
    head_font = ImageFont.truetype(LABEL_FONT, 18)

    rows = []  # (title or None, [rel...])
    for folder in sorted(groups):
        items = sorted(groups[folder])
        rows.append((folder, None))
        for i in range(0, len(items), COLUMNS):
            rows.append((None, items[i:i + COLUMNS]))
    cell_w, cell_h = CELL + PAD, CELL + LABEL_H + PAD
    width = PAD + COLUMNS * cell_w
    height = PAD + sum(30 if title else cell_h for title, _ in rows)
    sheet = Image.new("RGB", (width, height), (250, 250, 252))
    draw = ImageDraw.Draw(sheet)

    with tempfile.TemporaryDirectory() as tmp:
        y = PAD
        for title, items in rows:
            if title:
                draw.text((PAD, y + 4), "Sprite/" + title, fill=(43, 34, 80), font=head_font)
                y += 30
                continue
            for col, rel in enumerate(items):
                x = PAD + col * cell_w
                # checkerboard behind the picture
                for cy in range(0, CELL, 15):
                    for cx in range(0, CELL, 15):
                        shade = 232 if (cx // 15 + cy // 15) % 2 else 244
                        draw.rectangle([x + cx, y + cy, x + cx + 14, y + cy + 14], fill=(shade, shade, shade))
                png = os.path.join(tmp, rel.replace("/", "_") + ".png")
                render(os.path.join(SPRITES, rel), png, CELL)
                pic = Image.open(png).convert("RGBA")
                sheet.paste(pic, (x + (CELL - pic.width) // 2, y + (CELL - pic.height) // 2), pic)
                label = rel[:-4].split("/")[-1]
                draw.text((x + 2, y + CELL + 2), label, fill=(43, 34, 80), font=font)
            y += cell_h
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    sheet.save(out, optimize=True)
    print(f"wrote {os.path.relpath(out, ROOT)}: {sum(len(v) for v in groups.values())} pictures")


if __name__ == "__main__":
    main(sys.argv[1:])
