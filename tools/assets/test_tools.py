#!/usr/bin/python3
"""Tests of the asset tools themselves: bad lines in the lists are refused with
one message that names the file, the line and what is wrong, and the tune
arithmetic that keeps the title music loopable holds, and the font cutter
finds the characters of the app's C++ texts and of nothing else.

Needs sox (and node with `npm ci` in tools/assets for the emoji cases, which
are skipped without it). Usage: /usr/bin/python3 tools/assets/test_tools.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cut_font  # noqa: E402
import make_sounds  # noqa: E402


def write(tmp, name, text):
    path = os.path.join(tmp, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


class RecipeErrors(unittest.TestCase):
    """Each bad list line gives one error naming file:line and the fault."""

    CASES = [
        # (parser, text, line, words the message must hold)
        ("sounds", "Audio/Hit/1\n", 1, ["expected"]),
        ("sounds", "# fine\nHit/1 synth 0.1 sine 440\n", 2, ["Hit/1", "not a sound path"]),
        ("sounds", "Audio/Hit/1 synth 0.1 sine 440 | | synth 0.1 sine 220\n", 1, ["empty layer"]),
        ("sounds", "Audio/Hit/1 fade 0 0.1 0.1\n", 1, ["must start with synth", "fade"]),
        ("tunes", "  lead pluck 0.5: C4 1/4\n", 1, ["before the first"]),
        ("tunes", "tune Audio/x/y\n  lead pluck 0.5: C4 1/4\n", 1, ["tempo"]),
        ("tunes", "tune Audio/x/y tempo=120 fast\n", 1, ["unknown tune option", "fast"]),
        ("tunes", "tune Audio/x/y tempo=120\n  lead kazoo 0.5: C4 1/4\n", 2, ["unknown instrument", "kazoo"]),
        ("tunes", "tune Audio/x/y tempo=120\n  lead pluck 0.5: H4 1/4\n", 2, ["H4", "not a note"]),
        ("tunes", "tune Audio/x/y tempo=120\n  lead pluck 0.5: C4 quarter\n", 2, ["quarter", "not a length"]),
        ("tunes", "tune Audio/x/y tempo=120\n  lead pluck 0.5: C4 0/4\n", 2, ["above 0"]),
        ("tunes", "tune Audio/x/y tempo=120\n  lead pluck 2: C4 1/4\n", 2, ["volume"]),
        ("tunes", "tune Audio/x/y tempo=120\n  lead: C4 1/4\n", 2, ["first needs an instrument"]),
        ("tunes", "tune Audio/x/y tempo=120\n  lead pluck 0.5: ( C4 1/4 x2\n", 2, ["unbalanced"]),
        ("tunes", "tune Audio/x/y tempo=120\n  d drums 0.5: Q 1/4\n", 2, ["not a drum"]),
        ("tunes", "tune Audio/x/y tempo=120 loop\n  a pluck 0.5: C4 1/4\n  b pluck 0.5: C4 1/2\n", 1,
         ["equal length"]),
        ("voices", "Audio/Voice/en/a en A\n", 1, ["language", "en"]),
        ("voices", "lang en voice=en pitch=120\n", 1, ["pitch=120"]),
        ("voices", "lang en pitch=50\n", 1, ["voice="]),
        ("voices", "lang en voice=en\nAudio/Voice/en/a en\n", 2, ["expected"]),
    ]

    def test_bad_lines(self):
        parsers = {"sounds": make_sounds.parse_sounds, "tunes": make_sounds.parse_tunes,
                   "voices": make_sounds.parse_voices}
        with tempfile.TemporaryDirectory() as tmp:
            for kind, text, line, words in self.CASES:
                with self.subTest(kind=kind, text=text):
                    path = write(tmp, kind + ".txt", text)
                    with self.assertRaises(make_sounds.RecipeError) as cm:
                        parsers[kind](path)
                    msg = str(cm.exception)
                    self.assertIn(f"{kind}.txt:{line}:", msg)
                    for w in words:
                        self.assertIn(w, msg)

    def test_sox_refusal_names_the_line(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = write(tmp, "sounds.txt", "\nAudio/Hit/1 synth 0.1 sine 440 wobble 3\n")
            item = make_sounds.parse_sounds(path)[0]
            with self.assertRaises(make_sounds.RecipeError) as cm:
                make_sounds.render_effect(item, tmp)
            self.assertIn("sounds.txt:2:", str(cm.exception))
            self.assertIn("SoX rejected layer 1 of Audio/Hit/1", str(cm.exception))

    def test_sharp_is_not_a_comment(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = write(tmp, "tunes.txt", "tune Audio/x/y tempo=120  # a comment\n  a pluck 0.5: F#4 1/4, Bb3 1/4\n")
            notes = make_sounds.parse_tunes(path)[0]["voices"]["a"]["notes"]
            self.assertAlmostEqual(notes[0][0][0], 369.994, places=2)
            self.assertAlmostEqual(notes[1][0][0], 233.082, places=2)


class TuneArithmetic(unittest.TestCase):

    def tune(self, text):
        with tempfile.TemporaryDirectory() as tmp:
            return make_sounds.parse_tunes(write(tmp, "tunes.txt", text))[0]

    def test_repeats_expand(self):
        t = self.tune("tune Audio/x/y tempo=120\n  a pluck 0.5: ( C4 1/8, ( D4 1/16 ) x2 ) x3, E4 1/4\n")
        names = [round(f[0][0]) if f[0] else None for f in t["voices"]["a"]["notes"]]
        self.assertEqual(names, [262, 294, 294] * 3 + [330])

    def test_note_boundaries_do_not_drift(self):
        # 1/3-beat triplets at 144 bpm fall between samples; the sum must still
        # be the exact length of the bar, or a loop would creep.
        t = self.tune("tune Audio/x/y tempo=144 loop\n  a pluck 0.5: ( C4 1/12 ) x48\n")
        self.assertEqual(make_sounds.tune_length(t), round(4 * 4 * 60 / 144 * make_sounds.OUT_RATE))

    def test_rendered_loop_has_the_exact_length(self):
        t = self.tune("tune Audio/x/y tempo=130 loop\n  a pluck 0.5: ( C5 1/12 ) x12\n  b drums 0.5: K 1/4, S 3/4\n")
        with tempfile.TemporaryDirectory() as tmp:
            out = make_sounds.render(t, tmp)
            samples = int(subprocess.run(["soxi", "-s", out], capture_output=True, text=True).stdout)
        self.assertEqual(samples, make_sounds.tune_length(t))


class CppTexts(unittest.TestCase):
    """The characters the font cutter keeps from a C++ source: those of its
    literals, never those of its comments, names or numbers."""

    CASES = [
        # (source, characters beyond ASCII it must find)
        ('const char* a = "家长";', "家长"),
        ('// 注释 "不是"\nint x; /* 也不是 "字" */ auto y = "是";', "是"),
        ('int 绘画方式 = 1;', ""),
        ('auto n = 1\'000\'000; auto s = "千";', "千"),
        ("char c = '\\''; auto s = \"\\\"引号\\\"\";", "引号"),
        ('auto r = R"(原始 "字" )";', "原始字"),
        ('auto r = R"x(a )" 的 )x"; auto s = "后";', "的后"),
        ('auto u = u8"好"; auto w = U"，。"; auto v = L"！";', "好，。！"),
        ('auto e = "\\u4F60\\U0000597D";', "你好"),
        ('auto s = "a\\\\"; // "不"', ""),
    ]

    def test_literals(self):
        for source, want in self.CASES:
            with self.subTest(source=source):
                got = "".join(ch for lit in cut_font.cpp_literals(source) for ch in lit if ord(ch) > 0x7E)
                self.assertEqual(got, want)

    def test_an_unclosed_literal_is_refused(self):
        for source in ('auto s = "open\nint x;', 'auto r = R"x(never closed'):
            with self.subTest(source=source):
                with self.assertRaises(cut_font.InputError):
                    cut_font.cpp_literals(source)


@unittest.skipUnless(os.path.isdir(os.path.join(HERE, "node_modules", "@iconify-json", "noto")),
                     "emoji sets not installed (npm ci in tools/assets)")
class ManifestErrors(unittest.TestCase):
    CASES = [
        ("Sprite/Menu/01 noto no-such-icon-here\n", 1, ["no icon named", "no-such-icon-here"]),
        ("\nSprite/Menu/01 emoji red-apple\n", 2, ["unknown set", "emoji"]),
        ("Sprite/Menu/01.svg noto red-apple\n", 1, ["not a sprite path"]),
        ("Sprite/Menu/01 noto red-apple huge\n", 1, ["size", "huge"]),
        ("Sprite/Menu/01 noto\n", 1, ["expected"]),
        ("Sprite/A/b noto red-apple\nSprite/A/b noto lion\n", 2, ["already given on line 1"]),
        ("Sprite/A/b fluent red-apple\n", 1, ["Noto Emoji has a usable", "red-apple"]),
        ("Sprite/A/b noto mermaid\n", 1, ["clip paths", "mermaid"]),
    ]

    def test_bad_lines(self):
        with tempfile.TemporaryDirectory() as tmp:
            for text, line, words in self.CASES:
                with self.subTest(text=text):
                    path = write(tmp, "bad.txt", text)
                    r = subprocess.run(["node", os.path.join(HERE, "import_emoji.mjs"), "--check",
                                        "--manifest", path], capture_output=True, text=True)
                    self.assertEqual(r.returncode, 2, r.stdout + r.stderr)
                    self.assertEqual(len(r.stderr.strip().splitlines()), 1, r.stderr)
                    self.assertIn(f"bad.txt:{line}:", r.stderr)
                    for w in words:
                        self.assertIn(w, r.stderr)


if __name__ == "__main__":
    unittest.main()
