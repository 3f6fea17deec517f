#!/usr/bin/env bash
# A whole tour in a real window on a virtual display (Xvfb, Mesa's software
# OpenGL, no GPU): boot, title, menu, then every game of the menu's three
# pages in turn, each played for a moment and left by its home button, then
# back to the title; TOURS times in one launch. A first launch of one tour
# fills the picture cache on disk (in a folder of its own under
# XDG_CACHE_HOME); the measured launch is the second. Reports every frame's
# time (from the app's --frame-times: present to present, switch frames
# included) as p50, p99 and the slowest, the slowest frames with the scene
# they came in, and the resident memory sampled five times a second: the
# peak, each tour's peak and the growth between the early and late tours.
# Usage: bench/window_tour.sh [BUILD_DIR] [TOURS]   (defaults: build-release 10)
# GAME_SECONDS (default 1.2) is how long each game is played.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
tours=${2:-10}
game_seconds=${GAME_SECONDS:-1.2}
app=$build/app/playroom
[ -x "$app" ] || { echo "no $app: build it first (cmake --preset release)"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: tools/setup.sh installs it"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$app" "$work" "$tours" "$game_seconds" <<'PY'
import json, os, subprocess, sys, time

app, work, tours, game_seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])

# Where to tap, in the 1080 x 1920 window's pixels, origin bottom left (the
# menu's layout: four columns and five rows of game buttons a page, the back
# button top left; the games' home button top left). The menu keeps the page
# it showed when a game was started, and a swipe turns one page.
START = (540, 340)           # the title's start button
MENU_BACK = (115, 1805)      # the menu's way back to the title
HOME = (120, 1800)           # a game's home button
COLUMNS = [165, 415, 665, 915]
ROWS = [1470, 1225, 980, 735, 490]
SLOTS = [(x, y) for y in ROWS for x in COLUMNS]


def swipe(t, way):
    """A flick across the pages at game second t: way 1 to the next page, -1 back."""
    x0 = 900 if way > 0 else 180
    lines = [f"{t:.3f} down {x0} 1000"]
    lines += [f"{t + k * 0.016:.3f} move {x0 - way * k * 70} {1000 + k * 3}" for k in range(1, 11)]
    return lines + [f"{t + 0.18:.3f} up {x0 - way * 700} 1030"]


def script(tours):
    """The input script (game seconds) of a launch of `tours` tours."""
    lines, t = [], 7.5  # the boot's splash and logos end at about 6.7 s
    for _ in range(tours):
        lines.append(f"{t:.2f} tap {START[0]} {START[1]}")
        t += 1.5
        for _ in range(2):  # to the first page, wherever the menu was left
            lines += swipe(t, -1)
            t += 0.6
        for page in range(3):
            if page:
                lines += swipe(t, 1)
                t += 0.6
            for x, y in SLOTS:
                lines.append(f"{t:.2f} tap {x} {y}")
                lines.append(f"{t + game_seconds:.2f} tap {HOME[0]} {HOME[1]}")
                t += game_seconds + 0.7
        lines.append(f"{t:.2f} tap {MENU_BACK[0]} {MENU_BACK[1]}")
        t += 1.5
    return lines, t + 1


def launch(label, tours, data, cache):
    lines, seconds = script(tours)
    inp = os.path.join(work, f"{label}.txt")
    open(inp, "w").write("\n".join(lines) + "\n")
    times = os.path.join(work, f"{label}.times")
    events = os.path.join(work, f"{label}.jsonl")
    display = f":{90 + os.getpid() % 400}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1200x2200x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    env = dict(os.environ, DISPLAY=display, XDG_CACHE_HOME=cache)
    run = subprocess.Popen([app, "--screen", "1080x1920", "--consent", "accept", "--mute",
                            "--seed", "1", "--data", data, "--input", inp, "--events", events,
                            "--frame-times", times, "--seconds", f"{seconds:.1f}"],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    samples = []  # (frames shown so far, resident kB)
    seen, at = 0, 0
    try:
        while run.poll() is None:
            try:
                rss = next(int(l.split()[1]) for l in open(f"/proc/{run.pid}/status")
                           if l.startswith("VmRSS:"))
                with open(times, "rb") as f:
                    f.seek(at)
                    chunk = f.read()
                at += len(chunk)
                seen += chunk.count(b"\n")
                samples.append((seen, rss))
            except (OSError, StopIteration):
                pass
            time.sleep(0.2)
    finally:
        if run.poll() is None:
            run.kill()
        run.wait()
        xvfb.terminate()
        xvfb.wait()
    frames = [float(l) for l in open(times)]
    evs = [json.loads(l) for l in open(events)]
    return frames, evs, samples


def pct(v, p):
    v = sorted(v)
    return v[min(len(v) - 1, int(p * (len(v) - 1) + 0.5))]


data, cache = os.path.join(work, "data"), os.path.join(work, "cache")
t0 = time.time()
launch("first", 1, data, cache)
print(f"first launch (one tour, fills the picture cache): {time.time() - t0:.0f} s")
t0 = time.time()
frames, evs, samples = launch("second", tours, data, cache)
print(f"measured launch ({tours} tours): {time.time() - t0:.0f} s, {len(frames)} frames")

scenes = [(e["frame"], e["name"]) for e in evs if e["type"] == "scene"]
# A tour starts when the title loads; the last title load is the launch's end.
starts = [f for f, n in scenes if n == "Start"]
bounds = starts + [len(frames) + 1]
if len(starts) > tours:
    starts = starts[:tours]
    bounds = bounds[:tours + 1]
tour_of = lambda frame: max((i for i, s in enumerate(starts) if s <= frame), default=-1)
scene_at = lambda frame: max(((f, n) for f, n in scenes if f <= frame), default=(0, "?"))[1]

print(f"\nevery frame of the launch: p50 {pct(frames, 0.5):.1f} ms, p99 {pct(frames, 0.99):.1f} ms, "
      f"max {max(frames):.1f} ms; {sum(1 for x in frames if x > 33.4)} frames over 33 ms")
after_boot = frames[starts[0]:] if starts else frames
print(f"from the first title on:    p50 {pct(after_boot, 0.5):.1f} ms, "
      f"p99 {pct(after_boot, 0.99):.1f} ms, max {max(after_boot):.1f} ms; "
      f"{sum(1 for x in after_boot if x > 33.4)} frames over 33 ms")
slow = sorted(range(len(frames)), key=lambda i: -frames[i])[:12]
print("slowest frames: " + ", ".join(f"{frames[i]:.0f} ms ({scene_at(i + 1)})" for i in slow))

# Frame k of the file is the engine's frame k + 1.
print("\ntour  games visited  p99 ms  max ms  frames over 33 ms  peak resident MB  "
      "resident at its end MB")
peaks = []
for k in range(len(starts)):
    lo, hi = bounds[k], bounds[k + 1]
    fr = frames[lo - 1:hi - 1]
    games = {n for f, n in scenes if lo <= f < hi and n not in ("Start", "MenuGame", "Boot")}
    rs = [r for s, r in samples if lo - 1 <= s < hi - 1]
    peak = max(rs) / 1024 if rs else 0
    end = rs[-1] / 1024 if rs else 0
    peaks.append(peak)
    over = sum(1 for x in fr if x > 33.4)
    print(f"{k + 1:4d}  {len(games):13d}  {pct(fr, 0.99):6.1f}  {max(fr):6.1f}  {over:17d}  "
          f"{peak:16.1f}  {end:22.1f}")
# The menu's samples are named by the game it was loading (the next scene),
# as the menu's peaks come while a game's pictures are decoded and sent.
next_scene = lambda frame: min(((f, n) for f, n in scenes if f > frame), default=(0, "?"))[1]
by_scene = {}
for s, r in samples:
    name = scene_at(s)
    if name == "MenuGame":
        name = f"MenuGame→{next_scene(s)}"
    by_scene[name] = max(by_scene.get(name, 0), r)
top = sorted(by_scene.items(), key=lambda kv: -kv[1])[:10]
print("highest resident, by the scene on screen (the menu's by the one it was loading): "
      + ", ".join(f"{n} {r / 1024:.0f} MB" for n, r in top))
allpeak = max(r for _, r in samples) / 1024
print(f"\npeak resident over the launch: {allpeak:.1f} MB")
if len(peaks) >= 4:
    half = len(peaks) // 2
    early, late = max(peaks[1:half]), max(peaks[half:])
    print(f"highest tour peak, tours 2-{half}: {early:.1f} MB; tours {half + 1}-{len(peaks)}: "
          f"{late:.1f} MB; growth {late - early:+.1f} MB")
PY
