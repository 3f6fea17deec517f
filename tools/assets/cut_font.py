#!/usr/bin/python3
"""The app's own font: the bold Simplified Chinese face of Noto Sans CJK cut
down to the characters the app can show, so a build without system fonts (the
browser) ships a small file instead of the 20 MB collection.

Writes assets/Fonts/default.otf, its licence assets/Fonts/OFL.txt and the list
tools/assets/own_fonts.txt (read by import_emoji.mjs for assets/CREDITS.md).

The characters kept: all of printable ASCII, and every other character found
in the app's texts:
- string values in the JSON files under assets/ (scenes and templates);
- string literals in the C++ sources of the app (the grown-ups' gate, the
  consent and about pages, the colour names, ...), tests left out.
Text that comes from elsewhere at run time (the names in the downloaded app
catalogue) may hold any character; a system font draws it where there is one.

Deterministic: the same sources and the same font file always give the same
bytes (the font's own timestamps are kept, not set to the time of the run).

Needs Debian's python3-fonttools and fonts-noto-cjk.
Usage: /usr/bin/python3 tools/assets/cut_font.py [--check] [--list]
  --check  write nothing; fail if a written file would change
  --list   print the characters beyond ASCII that the font keeps, and where each is used
"""

import io
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
OUT_FONT = os.path.join(ASSETS, "Fonts", "default.otf")
OUT_LICENCE = os.path.join(ASSETS, "Fonts", "OFL.txt")
OWN_LIST = os.path.join(HERE, "own_fonts.txt")

SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FAMILY = "Noto Sans CJK SC"  # the collection also holds JP, KR, TC and HK faces
STYLE = "Bold"

UNUSED_FEATURES = {"locl", "valt", "vert", "vkrn", "vpal", "vrt2", "vchw", "vhal"}

# Where the app's C++ lives; tests, benchmarks and fuzz harnesses show nothing.
SOURCE_DIRS = ["app", "engine", "framework", "navigation", "painting", "platform", "games"]


class InputError(Exception):
    pass


# --- the characters the app shows -------------------------------------------

def json_strings(value):
    """Every string value (not key) in a parsed JSON document."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", re.S)


def unescape(body):
    """The characters of a C++ string literal's body; only the universal
    character names matter here, other escapes stand for ASCII."""
    def one(m):
        e = m.group(1)
        return chr(int(e[1:], 16)) if e[0] in "uU" and len(e) > 1 else " "
    return ESCAPE.sub(one, body)


def cpp_literals(text):
    """The contents of the string and character literals of a C++ source, comments skipped."""
    i, n = 0, len(text)
    out = []
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
            continue
        if c not in "\"'":
            i += 1
            continue
        # The letters and digits just before the quote: a literal's prefix,
        # or the number a digit separator sits in (1'000).
        m = re.search(r"[A-Za-z0-9_]*$", text[max(0, i - 8):i])
        prefix = m.group(0)
        if c == '"' and prefix in ("R", "u8R", "uR", "UR", "LR"):
            open_paren = text.find("(", i)
            if open_paren < 0:
                raise InputError("a raw string without its opening parenthesis")
            delim = text[i + 1:open_paren]
            end = text.find(")" + delim + '"', open_paren)
            if end < 0:
                raise InputError(f'raw string R"{delim}( is never closed')
            out.append(text[open_paren + 1:end])
            i = end + len(delim) + 2
            continue
        if c == "'" and prefix not in ("", "u8", "u", "U", "L"):
            i += 1
            continue
        j = i + 1
        while j < n and text[j] != c:
            if text[j] == "\\":
                j += 1
            elif text[j] == "\n":
                raise InputError(f"a literal opened with {c} is not closed on its line")
            j += 1
        out.append(unescape(text[i + 1:j]))
        i = j + 1
    return out


def is_source(path):
    name = os.path.basename(path)
    return (name.endswith((".cpp", ".h")) and not name.endswith("_test.cpp")
            and "testing" not in path.split(os.sep))


def walk(top):
    for d, subdirs, files in os.walk(top):
        subdirs.sort()
        for f in sorted(files):
            yield os.path.join(d, f)


def shown_characters():
    """{character: first file it is found in}, for every character beyond
    ASCII in the app's texts."""
    found = {}

    def add(strings, where):
        for s in strings:
            for ch in s:
                if ord(ch) > 0x7E and ch not in found:
                    found[ch] = where

    for path in walk(ASSETS):
        if path.endswith(".json"):
            rel = os.path.relpath(path, ROOT)
            try:
                with open(path, encoding="utf-8") as f:
                    add(json_strings(json.load(f)), rel)
            except (ValueError, UnicodeDecodeError) as e:
                raise InputError(f"{rel}: not readable JSON: {e}")
    for top in SOURCE_DIRS:
        for path in walk(os.path.join(ROOT, top)):
            if not is_source(path):
                continue
            rel = os.path.relpath(path, ROOT)
            with open(path, encoding="utf-8") as f:
                try:
                    add(cpp_literals(f.read()), rel)
                except InputError as e:
                    raise InputError(f"{rel}: {e}")
    return found


def wanted_characters(found):
    # Printable ASCII, whatever the texts of today use: a new English word
    # must never need a new cut.
    return sorted(set(range(0x20, 0x7F)) | {ord(ch) for ch in found if ch.isprintable()})


# --- the cut ----------------------------------------------------------------

def source_face():
    from fontTools.ttLib import TTCollection, TTFont
    if not os.path.exists(SOURCE):
        raise InputError(f"{SOURCE} is missing (install Debian's fonts-noto-cjk)")
    names = [f["name"] for f in TTCollection(SOURCE, lazy=True).fonts]
    for index, name in enumerate(names):
        if name.getDebugName(1) == FAMILY and name.getDebugName(2) == STYLE:
            # The head table's dates stay the source's: the same input gives the same bytes.
            return TTFont(SOURCE, fontNumber=index, recalcTimestamp=False), index
    raise InputError(f"{SOURCE} has no face {FAMILY} {STYLE}")


def cut(codepoints):
    """(font bytes, the face's licence text, credit line, characters the face lacks)."""
    from fontTools import subset
    font, index = source_face()
    cmap = font.getBestCmap()
    lacking = [c for c in codepoints if c not in cmap and c != 0x20]
    options = subset.Options()
    options.name_IDs = ["*"]  # keeps the copyright, licence and licence URL records
    options.name_languages = ["*"]
    options.notdef_outline = True  # a character it lacks shows as a box, not as nothing
    options.recalc_timestamp = False
    # The app writes horizontally and only in the Simplified Chinese forms:
    # the vertical forms and the other regions' shapes (Japanese, Korean,
    # Traditional Chinese, chosen by language tag) would be a third of the file.
    options.layout_features = [f for f in options.layout_features if f not in UNUSED_FEATURES]
    options.drop_tables += ["vhea", "vmtx", "VORG"]
    sub = subset.Subsetter(options)
    sub.populate(unicodes=codepoints)
    sub.subset(font)
    data = io.BytesIO()
    font.save(data)
    name = font["name"]
    version = name.getDebugName(5).split(";")[0]
    licence = (f"{name.getDebugName(4)}, {version}\n{name.getDebugName(0)}\n\n"
               f"{name.getDebugName(13)}\n{name.getDebugName(14)}\n\n{OFL}")
    credit = (f"Fonts/default.otf\t{FAMILY} {STYLE} by Google and Adobe ({version}, face {index} of "
              f"{os.path.basename(SOURCE)} in Debian's fonts-noto-cjk), SIL Open Font License 1.1, "
              f"cut to the characters the app shows by tools/assets/cut_font.py")
    credit_licence = "Fonts/OFL.txt\tthe licence of Fonts/default.otf, as the font carries it"
    own = ("# Written by cut_font.py: the shipped fonts and where they come from.\n"
           f"{credit}\n{credit_licence}\n")
    return data.getvalue(), licence, own, lacking


OFL = """\
SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007

PREAMBLE
The goals of the Open Font License (OFL) are to stimulate worldwide
development of collaborative font projects, to support the font creation
efforts of academic and linguistic communities, and to provide a free and
open framework in which fonts may be shared and improved in partnership
with others.

The OFL allows the licensed fonts to be used, studied, modified and
redistributed freely as long as they are not sold by themselves. The
fonts, including any derivative works, can be bundled, embedded,
redistributed and/or sold with any software provided that any reserved
names are not used by derivative works. The fonts and derivatives,
however, cannot be released under any other type of license. The
requirement for fonts to remain under this license does not apply
to any document created using the fonts or their derivatives.

DEFINITIONS
"Font Software" refers to the set of files released by the Copyright
Holder(s) under this license and clearly marked as such. This may
include source files, build scripts and documentation.

"Reserved Font Name" refers to any names specified as such after the
copyright statement(s).

"Original Version" refers to the collection of Font Software components as
distributed by the Copyright Holder(s).

"Modified Version" refers to any derivative made by adding to, deleting,
or substituting -- in part or in whole -- any of the components of the
Original Version, by changing formats or by porting the Font Software to a
new environment.

"Author" refers to any designer, engineer, programmer, technical
writer or other person who contributed to the Font Software.

PERMISSION & CONDITIONS
Permission is hereby granted, free of charge, to any person obtaining
a copy of the Font Software, to use, study, copy, merge, embed, modify,
redistribute, and sell modified and unmodified copies of the Font
Software, subject to the following conditions:

1) Neither the Font Software nor any of its individual components,
in Original or Modified Versions, may be sold by itself.

2) Original or Modified Versions of the Font Software may be bundled,
redistributed and/or sold with any software, provided that each copy
contains the above copyright notice and this license. These can be
included either as stand-alone text files, human-readable headers or
in the appropriate machine-readable metadata fields within text or
binary files as long as those fields can be easily viewed by the user.

3) No Modified Version of the Font Software may use the Reserved Font
Name(s) unless explicit written permission is granted by the corresponding
Copyright Holder. This restriction only applies to the primary font name as
presented to the users.

4) The name(s) of the Copyright Holder(s) and the Author(s) of the Font
Software shall not be used to promote, endorse or advertise any
Modified Version, except to acknowledge the contribution(s) of the
Copyright Holder(s) and the Author(s) or with their explicit written
permission.

5) The Font Software, modified or unmodified, in part or in whole,
must be distributed entirely under this license, and must not be
distributed under any other license. The requirement for fonts to
remain under this license does not apply to any document created
using the Font Software.

TERMINATION
This license becomes null and void if any of the above conditions are
not met.

DISCLAIMER
THE FONT SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND,
EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO ANY WARRANTIES OF
MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT
OF COPYRIGHT, PATENT, TRADEMARK, OR OTHER RIGHT. IN NO EVENT SHALL THE
COPYRIGHT HOLDER BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY,
INCLUDING ANY GENERAL, SPECIAL, INDIRECT, INCIDENTAL, OR CONSEQUENTIAL
DAMAGES, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING
FROM, OUT OF THE USE OR INABILITY TO USE THE FONT SOFTWARE OR FROM
OTHER DEALINGS IN THE FONT SOFTWARE.
"""


# --- main -------------------------------------------------------------------

def main(argv):
    check = "--check" in argv
    found = shown_characters()
    codepoints = wanted_characters(found)
    if "--list" in argv:
        for c in codepoints:
            if c > 0x7E:
                print(f"U+{c:04X} {chr(c)}  {found[chr(c)]}")
    font, licence, own, lacking = cut(codepoints)
    if lacking:
        print("cut_font: the face has no glyph for "
              + ", ".join(f"U+{c:04X} {chr(c)} ({found.get(chr(c), 'ASCII')})" for c in lacking)
              + "; such text shows as boxes", file=sys.stderr)
    changed = []
    for path, data in ((OUT_FONT, font), (OUT_LICENCE, licence.encode()), (OWN_LIST, own.encode())):
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old == data:
            continue
        changed.append(os.path.relpath(path, ROOT))
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    kept = f"{len(codepoints)} characters ({sum(c > 0x7E for c in codepoints)} beyond ASCII), {len(font)} bytes"
    if check:
        if changed:
            print("out of date (run /usr/bin/python3 tools/assets/cut_font.py): " + ", ".join(changed),
                  file=sys.stderr)
            return 1
        print(f"assets/Fonts/default.otf is up to date: {kept}")
    else:
        print(f"assets/Fonts/default.otf: {kept}; {len(changed)} file(s) written")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except InputError as e:
        print(f"cut_font: {e}", file=sys.stderr)
        sys.exit(2)
