#!/usr/bin/env bash
# Installs what is missing, builds Playroom and starts it: in a window where
# there is a display, otherwise it says so and shows how to run headless.
# Extra arguments go to the app, e.g. tools/play.sh --scene MenuGame
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
app=build-release/app/playroom
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<TXT
Built $app, but there is no display here to open a window on.
Run it headless instead, for example:
  $app --headless --seconds 5 --screenshot 4:shot.png --events events.jsonl
or under a virtual display:
  xvfb-run -s "-screen 0 1080x1920x24" $app
TXT
  exit 0
fi
exec "$app" "$@"
