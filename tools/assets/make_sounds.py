#!/usr/bin/python3
"""Our own sounds: effects, tunes and spoken words, written as OGG Vorbis files
under assets/Audio/ from three readable lists in this folder:

  sounds.txt  one SoX recipe per effect ("Audio/Hit/1  synth 0.1 sine 900:300 ...")
  tunes.txt   tunes as note lists ("C5 1/8, E5 1/8, G5 1/4, ...")
  voices.txt  words for the espeak-ng speech synthesizer

Also writes tools/assets/own_sounds.txt (read by import_emoji.mjs for
assets/CREDITS.md).

Needs Debian's sox, libsox-fmt-all (Vorbis) and espeak-ng. Every run writes the
same bytes for the same lists: SoX runs with -R (its random numbers, used by the
noise generators, repeat from run to run) and -D (no dither), and the Vorbis
stream serial number follows from those random numbers, so it repeats too.
`--check` renders everything into a temporary folder and fails when a
committed file differs.

Usage: /usr/bin/python3 tools/assets/make_sounds.py [--check] [--only PREFIX]
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
OWN_LIST = os.path.join(HERE, "own_sounds.txt")
SOUNDS = os.path.join(HERE, "sounds.txt")
TUNES = os.path.join(HERE, "tunes.txt")
VOICES = os.path.join(HERE, "voices.txt")

WORK_RATE = 44100   # synthesis rate (SoX's pluck needs 44.1 kHz or more)
OUT_RATE = 22050    # the committed files
QUALITY = 2         # Vorbis quality, -1 (smallest) to 10
SOX = ["sox", "-R", "-D", "-V1"]
# Peak level after normalising, in dB below full scale.
PEAK = {"effect": -3, "tune": -4, "voice": -2}

NAME_RE = re.compile(r"^Audio/[A-Za-z0-9_]+(/[A-Za-z0-9_-]+)+$")


class RecipeError(Exception):
    """Bad input: the message starts with file:line."""


def where(path, line):
    rel = os.path.relpath(path, ROOT)
    return f"{path if rel.startswith('..') else rel}:{line}"


def check_name(name, at):
    if not NAME_RE.match(name):
        raise RecipeError(f"{at}: \"{name}\" is not a sound path like Audio/10/1 or Audio/Hit/1 "
                          "(letters, digits, _ and - only, no extension)")


def run_sox(args, at, what):
    try:
        r = subprocess.run(SOX + args, capture_output=True, text=True)
    except FileNotFoundError:
        raise RecipeError("sox not found: install Debian's sox and libsox-fmt-all")
    if r.returncode != 0:
        msg = r.stderr.strip().replace("\n", " ")
        raise RecipeError(f"{at}: SoX rejected {what}: {msg}")


def read_lines(path):
    """(line number, text without comment) for every non-empty line."""
    with open(path, encoding="utf-8") as f:
        for i, raw in enumerate(f, 1):
            # A comment starts with # at the line's start or after a space
            # (so the sharp in F#5 is no comment).
            text = re.sub(r"(^|\s)#.*", "", raw.rstrip("\n")).rstrip()
            if text.strip():
                yield i, text


# --- effects -------------------------------------------------------------------

def parse_sounds(path):
    """Line form: <Audio/path>  <sox effects> [| <sox effects> ...]

    Each layer is a SoX effect chain that starts from silence (normally with
    `synth`); the layers are mixed, then normalised."""
    out = []
    for n, text in read_lines(path):
        at = where(path, n)
        parts = text.split(None, 1)
        if len(parts) < 2:
            raise RecipeError(f"{at}: expected \"<Audio/path> <sox effects>\", got \"{text.strip()}\"")
        name, rest = parts
        check_name(name, at)
        layers = [layer.split() for layer in rest.split("|")]
        if any(not layer for layer in layers):
            raise RecipeError(f"{at}: empty layer between '|' signs")
        for layer in layers:
            if layer[0] != "synth":
                raise RecipeError(f"{at}: a layer must start with synth (it starts from silence), got \"{layer[0]}\"")
        out.append({"name": name, "at": at, "kind": "effect", "layers": layers,
                    "how": "SoX synthesis (tools/assets/sounds.txt)"})
    return out


def render_effect(item, tmp):
    parts = []
    for i, layer in enumerate(item["layers"]):
        wav = os.path.join(tmp, f"layer{i}.wav")
        run_sox(["-r", str(WORK_RATE), "-c", "1", "-n", "-b", "16", wav] + layer,
                item["at"], f"layer {i + 1} of {item['name']}")
        parts.append(wav)
    return mix(parts, item, tmp)


def mix(parts, item, tmp):
    out = os.path.join(tmp, "mix.wav")
    if len(parts) == 1:
        shutil.copyfile(parts[0], out)
    else:
        run_sox(["-m"] + parts + ["-b", "16", out], item["at"], f"the mix of {item['name']}")
    return out


# --- tunes ---------------------------------------------------------------------

NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
SEMITONE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
DRUMS = {
    # kick, snare, hi-hat, crash; {n} = samples that the hit rings, {t} its fade-out
    "K": ["synth", "{n}s", "sine", "150:45", "fade", "q", "0.002", "{n}s", "{t}"],
    "S": ["synth", "{n}s", "pinknoise", "lowpass", "3000", "highpass", "300", "fade", "q", "0.001", "{n}s", "{t}"],
    "H": ["synth", "{n}s", "whitenoise", "highpass", "7000", "fade", "q", "0.001", "{n}s", "{t}"],
    "C": ["synth", "{n}s", "whitenoise", "highpass", "4000", "fade", "q", "0.001", "{n}s", "{t}"],
}
DRUM_LENGTH = {"K": 0.2, "S": 0.12, "H": 0.04, "C": 1.2}  # ring time in seconds, at most the slot
# Melodic instruments: SoX chains for one note; {n} samples, {f} Hz, {r} release in s.
INSTRUMENTS = {
    "pluck": ["synth", "{n}s", "pluck", "{f}", "lowpass", "5000", "fade", "h", "0.002", "{n}s", "{r}"],
    "marimba": ["synth", "{n}s", "sine", "{f}", "synth", "{n}s", "sine", "mix", "{f4}",
                "fade", "q", "0.002", "{n}s", "{d}"],
    "bell": ["synth", "{n}s", "sine", "{f}", "synth", "{n}s", "sine", "mix", "{f3}",
             "fade", "q", "0.002", "{n}s", "{d}"],
    "triangle": ["synth", "{n}s", "triangle", "{f}", "fade", "h", "0.005", "{n}s", "{r}"],
    "square": ["synth", "{n}s", "square", "{f}", "lowpass", "2500", "fade", "h", "0.005", "{n}s", "{r}"],
    "drums": None,
}


def note_freq(token, at):
    m = NOTE_RE.match(token)
    if not m:
        raise RecipeError(f"{at}: \"{token}\" is not a note like C4, F#5 or Bb3 (or R for a rest)")
    letter, acc, octave = m.groups()
    semis = SEMITONE[letter] + {"#": 1, "b": -1, "": 0}[acc] + (int(octave) - 4) * 12
    return 440.0 * 2 ** (semis / 12)


def expand_repeats(text, at):
    """( a, b ) x3  ->  a, b, a, b, a, b"""
    pat = re.compile(r"\(([^()]*)\)\s*x(\d+)")
    while True:
        new = pat.sub(lambda m: ", ".join([m.group(1).strip().strip(",")] * int(m.group(2))), text)
        if new == text:
            break
        text = new
    if "(" in text or ")" in text:
        raise RecipeError(f"{at}: unbalanced repeat; write ( notes ) xN")
    return text


def parse_notes(text, at, drums):
    notes = []
    for item in expand_repeats(text, at).split(","):
        item = item.strip()
        if not item:
            continue
        parts = item.split()
        if len(parts) != 2:
            raise RecipeError(f"{at}: \"{item}\" should be a note and a length, like \"C4 1/4\"")
        pitch, length = parts
        try:
            dur = Fraction(length)
        except (ValueError, ZeroDivisionError):
            raise RecipeError(f"{at}: \"{length}\" is not a length like 1/4 or 3/8")
        if dur <= 0:
            raise RecipeError(f"{at}: length \"{length}\" must be above 0")
        if pitch == "R":
            notes.append((None, dur))
        elif drums:
            hits = pitch.split("+")
            for h in hits:
                if h not in DRUMS:
                    raise RecipeError(f"{at}: \"{h}\" is not a drum (K kick, S snare, H hi-hat, C crash, R rest)")
            notes.append((hits, dur))
        else:
            notes.append(([note_freq(p, at) for p in pitch.split("+")], dur))
    return notes


def parse_tunes(path):
    """Block form:

        tune Audio/Start/bgm tempo=144 loop
          lead pluck 0.6: E5 1/8, G5 1/8, C6 1/4, ...
          lead: D5 1/8, ...                 (more notes for the same voice)
          bass triangle 0.35: ( C3 1/4, G3 1/4 ) x2, ...

    Lengths are parts of a whole note; tempo counts quarter notes per minute.
    A looping tune's voices must all last the same time, which is the file's
    exact length."""
    tunes = []
    cur = None
    for n, text in read_lines(path):
        at = where(path, n)
        if not text[0].isspace():
            parts = text.split()
            if parts[0] != "tune" or len(parts) < 2:
                raise RecipeError(f"{at}: expected \"tune <Audio/path> tempo=N [loop]\", got \"{text.strip()}\"")
            check_name(parts[1], at)
            cur = {"name": parts[1], "at": at, "kind": "tune", "tempo": None, "loop": False, "voices": {},
                   "how": "tune rendered with SoX (tools/assets/tunes.txt)"}
            for opt in parts[2:]:
                if opt == "loop":
                    cur["loop"] = True
                elif opt.startswith("tempo="):
                    try:
                        cur["tempo"] = Fraction(opt[6:])
                    except ValueError:
                        raise RecipeError(f"{at}: tempo \"{opt[6:]}\" is not a number")
                    if not 20 <= cur["tempo"] <= 400:
                        raise RecipeError(f"{at}: tempo {opt[6:]} is outside 20 to 400 quarter notes a minute")
                else:
                    raise RecipeError(f"{at}: unknown tune option \"{opt}\" (known: tempo=N, loop)")
            if cur["tempo"] is None:
                raise RecipeError(f"{at}: tune {parts[1]} needs tempo=N")
            tunes.append(cur)
            continue
        if cur is None:
            raise RecipeError(f"{at}: notes before the first \"tune\" line")
        head, sep, notes = text.partition(":")
        if not sep:
            raise RecipeError(f"{at}: expected \"<voice> [<instrument> <volume>]: notes\"")
        head = head.split()
        voice = head[0]
        if len(head) == 3:
            instrument, volume = head[1], head[2]
            if voice in cur["voices"]:
                raise RecipeError(f"{at}: voice \"{voice}\" already has its instrument; write \"{voice}: notes\" to go on")
            if instrument not in INSTRUMENTS:
                raise RecipeError(f"{at}: unknown instrument \"{instrument}\" (known: {', '.join(INSTRUMENTS)})")
            try:
                vol = float(volume)
            except ValueError:
                raise RecipeError(f"{at}: volume \"{volume}\" is not a number")
            if not 0 < vol <= 1:
                raise RecipeError(f"{at}: volume {volume} must be above 0 and at most 1")
            cur["voices"][voice] = {"instrument": instrument, "volume": vol, "notes": [], "at": at}
        elif len(head) == 1:
            if voice not in cur["voices"]:
                raise RecipeError(f"{at}: voice \"{voice}\" first needs an instrument and volume: \"{voice} pluck 0.5: ...\"")
        else:
            raise RecipeError(f"{at}: expected \"<voice> [<instrument> <volume>]: notes\"")
        v = cur["voices"][voice]
        v["notes"] += parse_notes(notes, at, v["instrument"] == "drums")
    for t in tunes:
        if not t["voices"]:
            raise RecipeError(f"{t['at']}: tune {t['name']} has no notes")
        if t["loop"]:
            lengths = {name: sum(d for _, d in v["notes"]) for name, v in t["voices"].items()}
            if len(set(lengths.values())) > 1:
                told = ", ".join(f"{k} {v}" for k, v in lengths.items())
                raise RecipeError(f"{t['at']}: looping tune {t['name']} needs voices of equal length (whole notes: {told})")
    return tunes


def tune_samples(tune, whole_notes):
    """Sample count at WORK_RATE of a point `whole_notes` into the tune (even, so
    halving to OUT_RATE is exact)."""
    seconds = whole_notes * 4 * 60 / tune["tempo"]
    return 2 * round(seconds * WORK_RATE / 2)


def tune_length(tune):
    """Exact sample count at OUT_RATE of a tune's longest voice."""
    return max(tune_samples(tune, sum(d for _, d in v["notes"])) for v in tune["voices"].values()) // 2


def note_chain(instrument, freqs, n):
    secs = n / WORK_RATE
    fields = {"n": str(n), "r": f"{min(0.08, secs / 3):.4f}", "d": f"{secs * 0.97:.4f}"}
    chains = []
    for f in freqs:
        fields.update(f=f"{f:.3f}", f3=f"{f * 3:.3f}", f4=f"{f * 4:.3f}")
        chains.append([a.format(**fields) for a in INSTRUMENTS[instrument]])
    return chains


def drum_chain(hit, n):
    """A hit that dies away within its ring time, then silence to the slot's end."""
    ring = min(round(DRUM_LENGTH[hit] * WORK_RATE), n)
    chain = [a.format(n=ring, t=f"{ring * 0.9 / WORK_RATE:.4f}") for a in DRUMS[hit]]
    return chain + (["pad", "0", f"{n - ring}s"] if n > ring else [])


def render_tune(tune, tmp):
    voice_files = []
    for vi, (vname, v) in enumerate(tune["voices"].items()):
        pos = Fraction(0)
        pieces = []
        for ni, (pitches, dur) in enumerate(v["notes"]):
            start, end = tune_samples(tune, pos), tune_samples(tune, pos + dur)
            pos += dur
            n = end - start
            if n <= 0:
                continue
            base = os.path.join(tmp, f"v{vi}n{ni}")
            if pitches is None:
                chains = [["trim", "0", f"{n}s"]]
            elif v["instrument"] == "drums":
                chains = [drum_chain(h, n) for h in pitches]
            else:
                chains = note_chain(v["instrument"], pitches, n)
            files = []
            for ci, chain in enumerate(chains):
                f = f"{base}c{ci}.wav"
                run_sox(["-r", str(WORK_RATE), "-c", "1", "-n", "-b", "16", f] + chain, v["at"],
                        f"note {ni + 1} of voice {vname} in {tune['name']}")
                files.append(f)
            if len(files) > 1:
                f = f"{base}.wav"
                run_sox(["-m"] + files + ["-b", "16", f], v["at"], f"chord {ni + 1} of voice {vname}")
                files = [f]
            pieces.append(files[0])
        voice = os.path.join(tmp, f"voice{vi}.wav")
        # Join the notes in groups to stay clear of the command-line limit.
        joined = pieces
        level = 0
        while len(joined) > 1:
            nxt = []
            for gi in range(0, len(joined), 200):
                f = os.path.join(tmp, f"v{vi}join{level}_{gi}.wav")
                run_sox(joined[gi:gi + 200] + ["-b", "16", f], v["at"], f"the notes of voice {vname}")
                nxt.append(f)
            joined, level = nxt, level + 1
        shutil.copyfile(joined[0], voice)
        voice_files.append((voice, v["volume"]))
    out = os.path.join(tmp, "mix.wav")
    if len(voice_files) == 1:
        run_sox([voice_files[0][0], "-b", "16", out, "vol", str(voice_files[0][1])], tune["at"], f"tune {tune['name']}")
    else:
        args = ["-m"]
        for f, vol in voice_files:
            args += ["-v", str(vol), f]
        run_sox(args + ["-b", "16", out], tune["at"], f"the voices of {tune['name']}")
    return out


# --- spoken words ----------------------------------------------------------------

def parse_voices(path):
    """Lines:
        lang <key> voice=<espeak voice> pitch=<0-99> speed=<words a minute>
        <Audio/path> <lang key> <text to speak>"""
    langs, words = {}, []
    for n, text in read_lines(path):
        at = where(path, n)
        parts = text.split()
        if parts[0] == "lang":
            if len(parts) < 3:
                raise RecipeError(f"{at}: expected \"lang <key> voice=... pitch=... speed=...\"")
            opts = {}
            for opt in parts[2:]:
                k, sep, v = opt.partition("=")
                if not sep or k not in ("voice", "pitch", "speed"):
                    raise RecipeError(f"{at}: unknown option \"{opt}\" (known: voice=, pitch=, speed=)")
                opts[k] = v
            if "voice" not in opts:
                raise RecipeError(f"{at}: language {parts[1]} needs voice=")
            for k, lo, hi in (("pitch", 0, 99), ("speed", 80, 450)):
                if k in opts and not (opts[k].isdigit() and lo <= int(opts[k]) <= hi):
                    raise RecipeError(f"{at}: {k}={opts[k]} must be a whole number from {lo} to {hi}")
            langs[parts[1]] = opts
            continue
        if len(parts) < 3:
            raise RecipeError(f"{at}: expected \"<Audio/path> <lang> <text>\", got \"{text.strip()}\"")
        name, lang = parts[0], parts[1]
        check_name(name, at)
        if lang not in langs:
            raise RecipeError(f"{at}: language \"{lang}\" has no \"lang {lang} ...\" line above")
        spoken = text.split(None, 2)[2].strip()
        o = langs[lang]
        words.append({"name": name, "at": at, "kind": "voice", "text": spoken, "lang": o,
                      "how": f"espeak-ng voice {o['voice']} (tools/assets/voices.txt)"})
    return words


def render_voice(item, tmp):
    raw = os.path.join(tmp, "speech.wav")
    o = item["lang"]
    cmd = ["espeak-ng", "-v", o["voice"], "-w", raw]
    if "pitch" in o:
        cmd += ["-p", o["pitch"]]
    if "speed" in o:
        cmd += ["-s", o["speed"]]
    cmd.append(item["text"])
    try:
        r = subprocess.run(cmd, capture_output=True, text=True)
    except FileNotFoundError:
        raise RecipeError("espeak-ng not found: install Debian's espeak-ng")
    if r.returncode != 0 or not os.path.exists(raw):
        raise RecipeError(f"{item['at']}: espeak-ng failed for \"{item['text']}\": {r.stderr.strip()}")
    out = os.path.join(tmp, "mix.wav")
    # Trim the silence at both ends, leave a short breath, resample for the mix step.
    run_sox([raw, "-b", "16", out, "rate", str(WORK_RATE),
             "silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%", "reverse",
             "pad", "0.02", "0.06"], item["at"], f"the speech of {item['name']}")
    return out


# --- all of it -----------------------------------------------------------------------

def encode(wav, target, item):
    """Normalise, resample to OUT_RATE mono and write Vorbis."""
    run_sox([wav, "-r", str(OUT_RATE), "-c", "1", "-C", str(QUALITY), target,
             "norm", str(PEAK[item["kind"]])], item["at"], f"the encoding of {item['name']}")


def render(item, outdir):
    with tempfile.TemporaryDirectory() as tmp:
        if item["kind"] == "effect":
            wav = render_effect(item, tmp)
        elif item["kind"] == "tune":
            wav = render_tune(item, tmp)
        else:
            wav = render_voice(item, tmp)
        target = os.path.join(outdir, item["name"] + ".ogg")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        encode(wav, target, item)
        return target


def load_all():
    items = parse_sounds(SOUNDS) + parse_tunes(TUNES) + parse_voices(VOICES)
    seen = {}
    for it in items:
        if it["name"] in seen:
            raise RecipeError(f"{it['at']}: {it['name']} is already made at {seen[it['name']]}")
        seen[it["name"]] = it["at"]
    return items


def main(argv):
    check = "--check" in argv
    only = argv[argv.index("--only") + 1] if "--only" in argv else ""
    items = load_all()
    todo = [it for it in items if it["name"].startswith(only)]
    if not todo:
        raise RecipeError(f"no sound starts with \"{only}\"")
    with tempfile.TemporaryDirectory() as out:
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            list(pool.map(lambda it: render(it, out), todo))
        changed = []
        for it in todo:
            rel = it["name"] + ".ogg"
            new, committed = os.path.join(out, rel), os.path.join(ASSETS, rel)
            with open(new, "rb") as f:
                data = f.read()
            old = None
            if os.path.exists(committed):
                with open(committed, "rb") as f:
                    old = f.read()
            if old != data:
                changed.append("assets/" + rel)
                if not check:
                    os.makedirs(os.path.dirname(committed), exist_ok=True)
                    with open(committed, "wb") as f:
                        f.write(data)
    listing = "# Written by make_sounds.py: our own sounds and how each was made. Do not edit.\n" + "".join(
        f"{it['name']}.ogg\t{it['how']}\n" for it in sorted(items, key=lambda i: i["name"]))
    old = open(OWN_LIST, encoding="utf-8").read() if os.path.exists(OWN_LIST) else None
    if old != listing:
        changed.append(os.path.relpath(OWN_LIST, ROOT))
        if not check:
            with open(OWN_LIST, "w", encoding="utf-8") as f:
                f.write(listing)
    if check:
        if changed:
            print("differs from what the lists make (run /usr/bin/python3 tools/assets/make_sounds.py):\n  "
                  + "\n  ".join(changed), file=sys.stderr)
            return 1
        print(f"{len(todo)} sounds match their recipes byte for byte")
    else:
        print(f"{len(todo)} sounds; {len(changed)} file(s) written")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except RecipeError as e:
        sys.exit(f"make_sounds: {e}")
