#!/usr/bin/env bash
# Measures what a change to a game costs to build: the lines one game file
# becomes after the preprocessor, its compile time (release and sanitizer
# flags), how many sources rebuild when engine/object.h is touched, and the
# time from a touched game file to a playable binary (release preset).
# Expects configured and built release and asan trees (build-release,
# build-asan). Nothing is left changed: touched files get their time back.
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

# The median of `runs` timings (seconds) of a shell command.
median_time() {
  local times=()
  for _ in $(seq $runs); do
    local start end
    start=$(date +%s.%N)
    bash -c "$1" >/dev/null 2>&1
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

# Keeps a file's modification time across a measurement that touches it.
with_touched() {  # file command...
  local file=$1 stamp
  shift
  stamp=$(mktemp)
  touch -r "$file" "$stamp"
  touch "$file"
  "$@"
  touch -r "$stamp" "$file"
  rm -f "$stamp"
}

for preset in release asan; do
  dir=build-$preset
  cmd=$(command_of $dir "$game")
  [ -n "$cmd" ] || { echo "no compile command for $game in $dir" >&2; exit 1; }
  obj=$(mktemp --suffix=.o)
  compile=$(echo "$cmd" | sed -E "s| -o [^ ]+| -o $obj|")
  if [ $preset = release ]; then
    lines=$(cd $dir && echo "$cmd" | sed -E "s| -o [^ ]+||; s| -c | -E |" | bash | wc -l)
    echo "$game after the preprocessor: $lines lines"
  fi
  echo "$preset: compile of $game: $(median_time "cd $dir && $compile") s (median of $runs)"
  rm -f "$obj"
  count() { ninja -C $dir -n | grep -c 'Building CXX' || true; }
  echo "$preset: sources rebuilt after touching engine/object.h: $(with_touched engine/object.h count)"
done

# A touched game file to a playable binary, and the link alone.
dir=build-release
ninja -C $dir playroom >/dev/null
rebuild() { median_time "touch $root/$game && ninja -C $root/$dir playroom"; }
echo "release: touched $game to app/playroom: $(rebuild) s (median of $runs)"
echo "release: the link of app/playroom alone: $(median_time "rm -f $root/$dir/app/playroom && ninja -C $root/$dir playroom") s (median of $runs)"
