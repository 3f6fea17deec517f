#!/usr/bin/env bash
# Installs the built tree into a temporary prefix, checks that every file a
# desktop expects is there, and plays the installed program headless from a
# folder that has no assets of its own: it must find them beside itself.
#   install_test.sh BUILD_DIR SOURCE_DIR APP_ID SANITIZED(0|1)
set -euo pipefail

build=$1 source=$2 id=$3 sanitized=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/playroom-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

for file in bin/playroom \
  share/playroom/assets/Scenes/Boot.json \
  share/applications/$id.desktop \
  share/metainfo/$id.metainfo.xml \
  share/man/man6/playroom.6 \
  share/icons/hicolor/scalable/apps/playroom.svg \
  share/icons/hicolor/{48x48,64x64,128x128,256x256,512x512}/apps/playroom.png; do
  [ -s "$prefix/$file" ] || fail "the install has no $file"
done
[ -x "$prefix/bin/playroom" ] || fail "bin/playroom is not executable"

# The launcher's Icon= and Exec= name what was installed.
desktop=$prefix/share/applications/$id.desktop
grep -qx "Icon=playroom" "$desktop" || fail "the launcher's icon is not the installed playroom icon"
grep -qx "Exec=playroom" "$desktop" || fail "the launcher does not start the installed program"

# No path of the source or build tree is compiled into the program. GCC's
# sanitizers keep the full name of each source file for their reports
# (-ffile-prefix-map does not reach them), so in a sanitizer build a string
# that is exactly a C++ source file's path is let through; any other path
# (an assets folder, a build folder) is not.
for tree in "$source" "$build"; do
  tree=$(cd "$tree" && pwd -P)
  found=$(strings -n 8 "$prefix/bin/playroom" | grep -F "$tree" | sort -u || true)
  if [ "$sanitized" = 1 ]; then
    found=$(grep -vxE "$(sed 's/[.[\*^$]/\\&/g' <<<"$tree")/[A-Za-z0-9_/.-]+\.(cpp|h|hpp)" <<<"$found" || true)
  fi
  [ -z "$found" ] || fail "bin/playroom holds paths of $tree: $(head -3 <<<"$found" | tr '\n' ' ')"
done

# The man page names every option that --help lists.
man=$prefix/share/man/man6/playroom.6
for flag in $("$prefix/bin/playroom" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "${flag//-/\\-}" "$man" || fail "the man page does not name $flag"
done
if command -v groff >/dev/null; then
  warnings=$(groff -man -Tutf8 -z -ww "$man" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about the man page: $warnings"
fi

# Played from an empty folder, with nothing pointing at the assets.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"
status=0
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/playroom" --headless --seconds 9 \
  --scene Boot --consent accept --lang en --data "$work/data" --events "$work/events.jsonl" \
  >"$work/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/run.log"
  fail "the installed program exited with $status"
fi
for scene in Boot Start; do
  grep -F '"type":"scene"' "$work/events.jsonl" 2>/dev/null | grep -qF "\"name\":\"$scene\"" ||
    fail "the installed program never reached the $scene scene"
done
if grep -i "missing resource\|does not exist\|cannot" "$work/events.jsonl" "$work/run.log"; then
  fail "the installed program could not find some of its files"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed under $prefix and played from $elsewhere"
