#!/usr/bin/env bash
# The window's frame rate on a virtual display (Xvfb, no GPU: Mesa's
# software OpenGL): the menu, reached from the title screen and swiped
# between pages, and each game given, tapped and dragged, for SECONDS each.
# Reads the "frames" line the app writes to its events file at the end of a
# window run. Usage: bench/window_fps.sh [BUILD_DIR] [GAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
shift || true
games=("$@")
seconds=${SECONDS_EACH:-10}
app=$build/app/playroom
[ -x "$app" ] || { echo "no $app: build it first (cmake --preset release)"; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: tools/setup.sh installs it"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Input scripts in the 1080 x 1920 window's pixels, origin bottom left.
python3 - "$work" "$seconds" <<'PY'
import random, sys
work, seconds = sys.argv[1], float(sys.argv[2])
r = random.Random(5)
# The menu: the title's start button, then page swipes left and right.
menu = ["1.0 tap 540 340"]
t, way = 2.5, 1
while t < seconds - 0.5:
    x0 = 900 if way > 0 else 180
    menu.append(f"{t:.3f} down {x0} 1000")
    for k in range(1, 11):
        menu.append(f"{t + k * 0.016:.3f} move {x0 - way * k * 70} {1000 + k * 3}")
    menu.append(f"{t + 0.18:.3f} up {x0 - way * 700} 1030")
    t += 0.9
    way = -way if r.random() < 0.5 else way
open(f"{work}/menu.txt", "w").write("\n".join(menu) + "\n")
# A game: five gestures a second over the middle of the screen (away from the bar).
game, t = [], 0.5
while t < seconds - 0.5:
    x, y = r.uniform(100, 980), r.uniform(350, 1550)
    if r.random() < 0.6:
        game.append(f"{t:.3f} tap {x:.0f} {y:.0f}")
    else:
        game.append(f"{t:.3f} down {x:.0f} {y:.0f}")
        for k in range(1, 9):
            game.append(f"{t + k * 0.016:.3f} move {x + k * 30:.0f} {y + k * 10:.0f}")
        game.append(f"{t + 0.15:.3f} up {x + 240:.0f} {y + 80:.0f}")
    t += 0.2
open(f"{work}/game.txt", "w").write("\n".join(game) + "\n")
PY

# A screen taller than 1920 / 0.9, so the window opens at 1080 x 1920.
measure() {  # label scene script [extra env]
  local label=$1 scene=$2 script=$3
  rm -rf "$work/data"
  env "${@:4}" xvfb-run -a -s "-screen 0 1200x2200x24" "$app" --scene "$scene" --screen 1080x1920 \
    --seconds "$seconds" --input "$script" --events "$work/ev.jsonl" --data "$work/data" >/dev/null 2>&1
  python3 - "$label" "$work/ev.jsonl" <<'PY'
import json, sys
label, lines = sys.argv[1], [json.loads(l) for l in open(sys.argv[2])]
frames = next(e for e in lines if e["type"] == "frames")
scenes = [e["name"] for e in lines if e["type"] == "scene"]
print(f"{label:34s} {frames['count'] / frames['seconds']:7.1f} fps  ({frames['count']} frames in "
      f"{frames['seconds']:.1f} s; scenes: {' > '.join(scenes)})")
PY
}

for mode in vsync novsync; do
  extra=()
  [ "$mode" = novsync ] && extra=(SDL_RENDER_VSYNC=0)
  measure "MenuGame ($mode)" Start "$work/menu.txt" "${extra[@]}"
  for g in "${games[@]}"; do measure "$g ($mode)" "$g" "$work/game.txt" "${extra[@]}"; done
done
