#!/usr/bin/env bash
# Measures what a change to a game costs to build: the lines one game file
# becomes after the preprocessor, its compile time (release and sanitizer
# flags), how many sources rebuild when engine/object.h is touched, and the
# time from a touched game file to a playable binary (release preset).
# Expects configured and built release and asan trees (build-release,
# build-asan); the game file is touched and rebuilt, nothing else changes.
#
#   bench/build_times.sh [game-source]      # default games/10/eat_manager_10.cpp
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
game=${1:-games/10/eat_manager_10.cpp}
runs=5

# The compile command of `file` in build tree `dir`, from compile_commands.json.
command_of() {
  python3 - "$1" "$root/$2" <<'EOF'
import json, sys
for e in json.load(open(sys.argv[1] + "/compile_commands.json")):
    if e["file"] == sys.argv[2]:
        print(e["command"])
        break
EOF
}

# The medians of `runs` timings of a shell command: wall seconds, and the
# CPU seconds (user + system) of it and its children, which a busy machine
# disturbs less.
median_time() {
  local walls=() cpus=() stats
  stats=$(mktemp)
  for _ in $(seq $runs); do
    /usr/bin/time -o "$stats" -f "%e %U %S" bash -c "$1" >/dev/null 2>&1
    walls+=("$(cut -d' ' -f1 "$stats")")
    cpus+=("$(awk '{printf "%.2f", $2 + $3}' "$stats")")
  done
  rm -f "$stats"
  local mid=$(((runs + 1) / 2))
  echo "$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "${mid}p") s wall," \
    "$(printf '%s\n' "${cpus[@]}" | sort -n | sed -n "${mid}p") s CPU"
}

for preset in release asan; do
  dir=build-$preset
  ninja -C $dir >/dev/null  # up to date first (and CMake's globs checked)
  cmd=$(command_of $dir "$game")
  [ -n "$cmd" ] || { echo "no compile command for $game in $dir" >&2; exit 1; }
  obj=$(mktemp --suffix=.o)
  compile=$(echo "$cmd" | sed -E "s| -o [^ ]+| -o $obj|")
  if [ $preset = release ]; then
    # Without the precompiled header, which a release build force-includes.
    lines=$(cd $dir && echo "$cmd" | sed -E "s| -o [^ ]+||; s| -include [^ ]+||g; s| -c | -E |" | bash | wc -l)
    echo "$game after the preprocessor: $lines lines"
  fi
  echo "$preset: compile of $game: $(median_time "cd $dir && $compile") (medians of $runs)"
  rm -f "$obj"
  # From the dependencies ninja recorded: the objects that include the
  # header, directly or through their target's precompiled header.
  count() {
    ninja -C $dir -t deps | python3 -c '
import sys
deps, target = {}, None
for line in sys.stdin:
    if line.strip() and not line.startswith(" "):
        target = line.split(":")[0]
        deps[target] = []
    elif line.strip():
        deps[target].append(line.strip())
header = "engine/object.h"
pchs = {t for t, d in deps.items() if t.endswith(".gch") and any(x.endswith(header) for x in d)}
objects = [t for t, d in deps.items() if t.endswith(".o") and "cmake_pch" not in t]
# An object of a target with a precompiled header is built after that header.
pch_dirs = {t.split(".dir/")[0] for t in pchs}
hit = [t for t in objects
       if t.split(".dir/")[0] in pch_dirs or any(x.endswith(header) for x in deps[t])]
print(f"{len(hit)} of {len(objects)} sources, {len(pchs)} precompiled headers")
'
  }
  echo "$preset: rebuilt after touching engine/object.h: $(count)"
done

# A touched game file to a playable binary, and the link alone.
dir=build-release
ninja -C $dir playroom >/dev/null
rebuild() { median_time "touch $root/$game && ninja -C $root/$dir playroom"; }
echo "release: touched $game to app/playroom: $(rebuild) (medians of $runs)"
echo "release: the link of app/playroom alone: $(median_time "rm -f $root/$dir/app/playroom && ninja -C $root/$dir playroom") (medians of $runs)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
