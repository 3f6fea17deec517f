#!/usr/bin/python3
"""Checks of the committed pictures, sounds and font, the faults they look for:

- an SVG that the engine's renderer (nanosvg in SDL2_image) cannot draw, or
  draws differently from a full SVG renderer (a dropped clip path, a gradient
  that lost its stops, text);
- a picture without the native size the scenes rely on, or a shared picture
  or sound that is missing;
- a sound that is silent, stereo, of another rate or codec, too long, or a
  title loop whose length is not the exact length of its tune;
- an asset that CREDITS.md does not credit;
- committed files that the generators no longer reproduce byte for byte (a
  shipped font that lacks a character the app's texts have gained);
- an asset tree above its size budget.

Needs Debian's python3-pil, librsvg2-bin, sox, libsox-fmt-all, espeak-ng, gcc,
libsdl2-dev, libsdl2-image-dev, python3-fonttools and fonts-noto-cjk. The emoji reproduction check also needs
`npm ci` in tools/assets and is skipped without it.

Usage: /usr/bin/python3 tools/assets/check_assets.py [-v] [-k PATTERN]
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
SPRITES = os.path.join(ASSETS, "Sprite")
AUDIO = os.path.join(ASSETS, "Audio")
FONTS = os.path.join(ASSETS, "Fonts")
sys.path.insert(0, HERE)

SVG_NS = "http://www.w3.org/2000/svg"
FORBIDDEN_TAGS = {"text", "tspan", "style", "use", "clipPath", "mask", "filter", "image",
                  "pattern", "foreignObject", "symbol", "marker", "switch"}
FORBIDDEN_ATTRS = {"style", "clip-path", "mask", "filter", "href", "{http://www.w3.org/1999/xlink}href"}

# Shared resources that the title, menu, bar and bursts load by name.
REQUIRED_SPRITES = (
    ["Start/logo", "Start/logo_zh", "Start/play", "Start/bg", "Menu/bg", "Menu/frame",
     "UI/home", "UI/random", "UI/back", "UI/dot_on", "UI/dot_off",
     "Lizi/star", "Lizi/dot", "Lizi/puff", "Lizi/sparkle"]
    + [f"Menu/{i:02d}" for i in range(1, 61)])
REQUIRED_SOUNDS = (
    ["Start/bgm", "Start/start", "Start/game", "Lizi/xiao", "Lizi/da", "Lizi/yan", "Lizi/buling"]
    + [f"Hit/{i}" for i in range(1, 5)]
    + [f"Fx/{n}" for n in ("pop", "boing", "chime", "splash", "click", "whoosh", "crunch", "bell",
                           "drum", "cheer", "win")]
    + [f"Voice/en/letter/{chr(c)}" for c in range(ord("a"), ord("z") + 1)]
    + [f"Voice/en/number/{i}" for i in range(1, 11)])

# Native sizes (reference units) the scenes are laid out for: (w, h) exact,
# or ("square", lo, hi).
SIZES = {
    "Start/bg": (1080, 1920), "Menu/bg": (1080, 1920), "Common/sky": (1080, 1920),
    "UI/home": ("square", 150, 260), "UI/random": ("square", 150, 260), "UI/back": ("square", 150, 260),
    "UI/dot_on": ("square", 24, 96), "UI/dot_off": ("square", 24, 96),
    "Menu/frame": ("square", 180, 300), "Start/play": ("square", 200, 480),
}
# How different nanosvg's picture may be from librsvg's: share of pixels whose
# grey-composited colour differs by more than DIFF_LEVEL (0-255). Anti-aliasing
# alone stays far below; a dropped shape or gradient goes above.
DIFF_LEVEL = 40
DIFF_SHARE = 0.0025
# Longest allowed sound per folder, in seconds.
# Scene 15's clock ticks on until its alarm, twelve seconds in, stops it.
MAX_SECONDS = {"Hit": 1.0, "Voice": 2.5, "Lizi": 4.0, "Fx": 3.0, "Start": 30.0, "15": 14.0}
BUDGET_BYTES = 30 * 1024 * 1024


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def all_files(top, ext):
    return sorted(glob.glob(os.path.join(top, "**", "*" + ext), recursive=True))


def rel_sprite(path):
    return os.path.relpath(path, SPRITES)[:-4]


def svg_size(path):
    root = ET.parse(path).getroot()
    return float(root.get("width")), float(root.get("height"))


class Checks(unittest.TestCase):
    def assertNoProblems(self, problems):
        if problems:
            self.fail("\n" + "\n".join(problems))


class SvgFiles(Checks):
    """Every SVG is a standalone document made only of what nanosvg draws."""

    def test_documents_use_only_supported_features(self):
        problems = []
        for path in all_files(SPRITES, ".svg"):
            rel = os.path.relpath(path, ROOT)
            try:
                root = ET.parse(path).getroot()
            except ET.ParseError as e:
                problems.append(f"{rel}: not well-formed XML: {e}")
                continue
            if root.tag != f"{{{SVG_NS}}}svg":
                problems.append(f"{rel}: root is {root.tag}, not an SVG element in the SVG namespace")
                continue
            for a in ("width", "height"):
                v = root.get(a)
                if v is None or not re.fullmatch(r"[0-9]+(\.[0-9]+)?", v) or float(v) <= 0:
                    problems.append(f"{rel}: {a}=\"{v}\" is not a positive number of reference units")
            box = (root.get("viewBox") or "").replace(",", " ").split()
            if len(box) != 4:
                problems.append(f"{rel}: viewBox=\"{root.get('viewBox')}\" does not have four numbers")
            ids = {e.get("id") for e in root.iter() if e.get("id")}
            gradient_ids = {e.get("id") for e in root.iter()
                            if e.tag in (f"{{{SVG_NS}}}linearGradient", f"{{{SVG_NS}}}radialGradient")}
            for e in root.iter():
                tag = e.tag.split("}")[-1]
                if tag in ("linearGradient", "radialGradient") and e.get("gradientUnits") != "userSpaceOnUse":
                    # nanosvg takes unitless bounding-box fractions (y2="1") as pixels.
                    plain = [a for a in ("x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy")
                             if e.get(a) is not None and not e.get(a).endswith("%")]
                    if plain:
                        problems.append(f"{rel}: gradient #{e.get('id')} has bounding-box units with unitless "
                                        f"{', '.join(plain)}; nanosvg misreads them (use userSpaceOnUse or %)")
                if tag in FORBIDDEN_TAGS:
                    problems.append(f"{rel}: uses <{tag}>, which nanosvg does not draw")
                for a, v in e.attrib.items():
                    if a in FORBIDDEN_ATTRS:
                        problems.append(f"{rel}: <{tag}> has {a.split('}')[-1]}=, which nanosvg ignores")
                    for ref in re.findall(r"url\(#([^)]+)\)", v):
                        if ref not in gradient_ids:
                            what = "a missing id" if ref not in ids else "something that is not a gradient"
                            problems.append(f"{rel}: {a}= refers to {what} (#{ref})")
        self.assertNoProblems(problems)

    def test_required_pictures_exist(self):
        missing = [p for p in REQUIRED_SPRITES if not os.path.exists(os.path.join(SPRITES, p + ".svg"))]
        self.assertEqual(missing, [], f"missing under assets/Sprite: {missing}")

    def test_native_sizes(self):
        problems = []
        for name, rule in SIZES.items():
            path = os.path.join(SPRITES, name + ".svg")
            if not os.path.exists(path):
                continue  # reported by test_required_pictures_exist
            w, h = svg_size(path)
            if rule[0] == "square":
                if w != h or not rule[1] <= w <= rule[2]:
                    problems.append(f"Sprite/{name}: {w}x{h}, expected a square of {rule[1]} to {rule[2]}")
            elif (w, h) != rule:
                problems.append(f"Sprite/{name}: {w}x{h}, expected {rule[0]}x{rule[1]}")
        menu = [svg_size(p) for p in sorted(glob.glob(os.path.join(SPRITES, "Menu", "[0-9][0-9].svg")))]
        if len(set(menu)) > 1:
            problems.append(f"the menu pictures Sprite/Menu/NN differ in size: {sorted(set(menu))}")
        self.assertNoProblems(problems)


class EngineRendering(Checks):
    """Each picture rendered by SDL2_image looks like librsvg's rendering."""

    @classmethod
    def setUpClass(cls):
        from PIL import Image  # noqa: F401  (fail early with the import error)
        cls.tmp = tempfile.mkdtemp(prefix="svgcheck-")
        cls.exe = os.path.join(cls.tmp, "svgcheck")
        cflags = run(["sdl2-config", "--cflags"]).stdout.split()
        libs = run(["sdl2-config", "--libs"]).stdout.split()
        r = run(["gcc", "-O2", "-Wall", "-Wextra", "-Werror", *cflags, os.path.join(HERE, "svgcheck.c"),
                 "-lSDL2_image", *libs, "-o", cls.exe])
        if r.returncode != 0:
            raise RuntimeError("cannot build svgcheck.c (needs gcc, libsdl2-dev, libsdl2-image-dev):\n" + r.stderr)
        cls.files = [os.path.relpath(p, ROOT) for p in all_files(SPRITES, ".svg")]
        cls.dump = os.path.join(cls.tmp, "nanosvg")
        cls.result = run([cls.exe, "--dump", cls.dump, *cls.files], cwd=ROOT)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_every_picture_loads_and_is_not_empty(self):
        failed = [line for line in self.result.stdout.splitlines() if line.startswith("FAIL")]
        self.assertNoProblems(failed)
        self.assertEqual(self.result.returncode, 0, self.result.stdout[-2000:])

    def test_loaded_size_is_the_declared_size(self):
        wrong = []
        for line in self.result.stdout.splitlines():
            m = re.match(r"ok (\S+) (\d+)x(\d+) ", line)
            if not m:
                continue
            w, h = svg_size(os.path.join(ROOT, m.group(1)))
            if (round(w), round(h)) != (int(m.group(2)), int(m.group(3))):
                wrong.append(f"{m.group(1)}: declares {w}x{h}, SDL2_image made {m.group(2)}x{m.group(3)}")
        self.assertNoProblems(wrong)

    def test_nanosvg_matches_a_full_renderer(self):
        from PIL import Image, ImageChops
        bad = []
        for rel in self.files:
            mine = os.path.join(self.dump, rel[:-4] + ".png")
            if not os.path.exists(mine):
                continue  # reported by test_every_picture_loads_and_is_not_empty
            ref = os.path.join(self.tmp, "ref.png")
            r = run(["rsvg-convert", os.path.join(ROOT, rel), "-o", ref])
            self.assertEqual(r.returncode, 0, f"rsvg-convert failed on {rel} (needs librsvg2-bin): {r.stderr}")
            a, b = Image.open(ref).convert("RGBA"), Image.open(mine).convert("RGBA")
            if a.size != b.size:
                bad.append(f"{rel}: librsvg made {a.size}, nanosvg {b.size}")
                continue
            grey = Image.new("RGBA", a.size, (128, 128, 128, 255))
            diff = ImageChops.difference(Image.alpha_composite(grey, a).convert("RGB"),
                                         Image.alpha_composite(grey, b).convert("RGB")).convert("L")
            hist = diff.histogram()
            share = sum(hist[DIFF_LEVEL:]) / sum(hist)
            if share > DIFF_SHARE:
                bad.append(f"{rel}: {share:.2%} of pixels differ between nanosvg and librsvg")
        self.assertNoProblems(bad)


def soxi(path, flag):
    r = run(["soxi", flag, path])
    if r.returncode != 0:
        raise AssertionError(f"soxi cannot read {path}: {r.stderr.strip()}")
    return r.stdout.strip()


class SoundFiles(Checks):
    """Every sound is a small mono Vorbis file that can be heard."""

    def test_required_sounds_exist(self):
        missing = [p for p in REQUIRED_SOUNDS if not os.path.exists(os.path.join(AUDIO, p + ".ogg"))]
        self.assertEqual(missing, [], f"missing under assets/Audio: {missing}")

    def test_format_length_and_level(self):
        problems = []
        files = all_files(AUDIO, ".ogg")
        self.assertTrue(files, "no sounds under assets/Audio")
        for path in files:
            rel = os.path.relpath(path, AUDIO)
            enc = soxi(path, "-e")
            if "Vorbis" not in enc:
                problems.append(f"{rel}: encoded as {enc}, not Vorbis")
            if soxi(path, "-c") != "1":
                problems.append(f"{rel}: {soxi(path, '-c')} channels, not mono")
            if soxi(path, "-r") not in ("22050", "44100"):
                problems.append(f"{rel}: {soxi(path, '-r')} Hz, not 22050 or 44100")
            secs = float(soxi(path, "-D"))
            limit = MAX_SECONDS.get(rel.split(os.sep)[0], 10.0)
            if not 0.01 <= secs <= limit:
                problems.append(f"{rel}: lasts {secs:.2f} s, expected up to {limit} s")
            stat = run(["sox", path, "-n", "stat"]).stderr
            m = re.search(r"Maximum amplitude:\s+([0-9.]+)", stat)
            peak = float(m.group(1)) if m else 0.0
            if peak < 0.3:
                problems.append(f"{rel}: peak {peak:.3f}, too quiet or silent")
        self.assertNoProblems(problems)

    def test_title_music_loops_at_its_exact_length(self):
        import make_sounds
        tunes = {t["name"]: t for t in make_sounds.parse_tunes(make_sounds.TUNES)}
        bgm = tunes.get("Audio/Start/bgm")
        self.assertIsNotNone(bgm, "tunes.txt has no Audio/Start/bgm")
        self.assertTrue(bgm["loop"], "Audio/Start/bgm is not marked loop in tunes.txt")
        path = os.path.join(AUDIO, "Start", "bgm.ogg")
        samples = int(soxi(path, "-s"))
        self.assertEqual(samples, make_sounds.tune_length(bgm),
                         "bgm.ogg is not exactly as long as its tune, so it would not loop evenly")
        self.assertTrue(15 <= samples / int(soxi(path, "-r")) <= 30, "bgm.ogg should last 15 to 30 s")
        # A loop that starts or ends in silence has an audible gap.
        for where in (["trim", "0", "0.1"], ["reverse", "trim", "0", "0.1"]):
            stat = run(["sox", path, "-n", *where, "stat"]).stderr
            rms = float(re.search(r"RMS\s+amplitude:\s+([0-9.]+)", stat).group(1))
            self.assertGreater(rms, 0.01, f"bgm.ogg is silent at one end ({' '.join(where)})")


class CreditsAndBudget(unittest.TestCase):

    def test_every_asset_is_credited(self):
        with open(os.path.join(ASSETS, "CREDITS.md"), encoding="utf-8") as f:
            credited = set(re.findall(r"^\| ((?:Sprite|Audio|Fonts)/\S+) \|", f.read(), re.M))
        present = {os.path.relpath(p, ASSETS).replace(os.sep, "/")
                   for p in all_files(SPRITES, ".svg") + all_files(AUDIO, ".ogg")
                   + [p for p in all_files(FONTS, "") if os.path.isfile(p)]}
        self.assertEqual(sorted(present - credited), [], "assets missing from CREDITS.md")
        self.assertEqual(sorted(credited - present), [], "CREDITS.md lists files that do not exist")

    def test_asset_tree_within_budget(self):
        total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(ASSETS) for f in fs)
        self.assertLess(total, BUDGET_BYTES, f"assets/ holds {total / 1e6:.1f} MB, over the 30 MB budget")


class Reproduction(unittest.TestCase):
    """The generators still make exactly the committed files."""

    def test_own_pictures(self):
        r = run([sys.executable, os.path.join(HERE, "gen_svg.py"), "--check"])
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_sounds(self):
        r = run([sys.executable, os.path.join(HERE, "make_sounds.py"), "--check"])
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_font(self):
        r = run([sys.executable, os.path.join(HERE, "cut_font.py"), "--check"])
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_emoji_and_credits(self):
        if not os.path.isdir(os.path.join(HERE, "node_modules", "@iconify-json", "noto")):
            self.skipTest("emoji sets not installed (npm ci in tools/assets)")
        r = run(["node", os.path.join(HERE, "import_emoji.mjs"), "--check"])
        self.assertEqual(r.returncode, 0, r.stderr)


if __name__ == "__main__":
    unittest.main()
