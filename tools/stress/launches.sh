#!/usr/bin/env bash
# Launches the app headless many times at once, as a child starting it would
# (boot, consent, title), and counts the launches that lost a sound: any
# "missing resource: sound" or "Unrecognized audio format" line in the log.
#
#   tools/stress/launches.sh [BINARY] [LAUNCHES] [AT_ONCE]
#
# Defaults: build-release/app/playroom, 1000 launches, 8 at a time. Each
# launch gets a data folder of its own and runs 8 seconds of game time (the
# title shows at about 6.7 s). Prints the count and keeps the failing logs
# in the work folder it names. Exits 1 when any launch lost a sound.
set -u
here="$(cd "$(dirname "$0")/../.." && pwd)"
binary="${1:-$here/build-release/app/playroom}"
launches="${2:-1000}"
atOnce="${3:-8}"
work="$(mktemp -d "${TMPDIR:-/tmp}/playroom-launches.XXXXXX")"

if [[ ! -x "$binary" ]]; then
  echo "launches.sh: no executable at $binary (build the release preset first)" >&2
  exit 2
fi

launch() {
  local k="$1" dir="$work/$1"
  mkdir -p "$dir"
  "$binary" --headless --assets "$here/assets" --data "$dir/data" --consent accept \
    --seconds 8 --seed "$k" --events "$dir/events.jsonl" >"$dir/log.txt" 2>&1
  echo "exit $?" >>"$dir/log.txt"
  if grep -q -e 'missing resource: sound' -e 'Unrecognized audio format' "$dir/log.txt" "$dir/events.jsonl"; then
    echo "$k" >>"$work/lost"
  else
    rm -rf "$dir"
  fi
}
export -f launch
export binary here work

seq 1 "$launches" | xargs -P "$atOnce" -I{} bash -c 'launch {}'

lost=0
[[ -f "$work/lost" ]] && lost=$(wc -l <"$work/lost")
echo "$launches launches, $atOnce at a time: $lost lost a sound (logs of those in $work)"
[[ "$lost" -eq 0 ]]
