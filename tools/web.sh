#!/usr/bin/env bash
# Playroom in a web browser:
#   tools/web.sh            installs what is missing, builds the library stack
#                           once (cached), builds the app into build-web/
#   tools/web.sh serve [PORT]   the same, then serves it on 127.0.0.1:PORT
#                           (8080 when not given): open http://127.0.0.1:PORT/
#   tools/web.sh stack      only the library stack (installing what is missing)
#   tools/web.sh check      exits 0 when the toolchain is installed, 1 if not
#
# The toolchain is Debian's emscripten; the libraries (SDL2 and its image,
# mixer and ttf libraries, FreeType, Box2D, fmt, nlohmann-json, LZ4) are
# built from Debian's source packages (apt-get source) by tools/web/stack.sh
# into ${XDG_CACHE_HOME:-$HOME/.cache}/playroom/, in a folder named after
# their versions, emscripten's and the stack script's, so a second run
# reuses it. The app builds without threads, libcurl or fontconfig.
# WEB_JOBS sets the parallel jobs of the app's build (default 3) and
# WEB_STACK_JOBS those of the stack's (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

sources=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype box2d fmtlib nlohmann-json3 lz4)
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/playroom"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

have_toolchain() {
  command -v emcc >/dev/null && command -v dpkg-source >/dev/null && command -v ninja >/dev/null
}

if [ "${1:-}" = check ]; then
  have_toolchain
  exit $?
fi

# --- what is missing --------------------------------------------------------
need=()
for p in emscripten dpkg-dev cmake ninja-build pkg-config python3; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# apt-get source needs a deb-src entry for the suite the machine runs.
updated=0
if ! grep -rqs '^\(Types: *deb-src\|deb-src \)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "web: adding a deb-src entry for $suite"
  $sudo tee /etc/apt/sources.list.d/playroom-src.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo apt-get update -qq
  updated=1
fi
if ((${#need[@]})); then
  echo "web: installing ${need[*]}"
  ((updated)) || $sudo apt-get update -qq
  updated=1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi

# --- emscripten's configuration ----------------------------------------------
# Debian's configuration freezes emscripten's cache of system libraries; a
# configuration of our own lets emcc build them there from the sources
# Debian ships, and runs node through tools/web/node-wrapper.sh.
em_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
em_dir="$cache_root/emscripten-$em_version"
mkdir -p "$em_dir"
cp tools/web/node-wrapper.sh "$em_dir/node"
sed -e "s|^FROZEN_CACHE = .*|FROZEN_CACHE = False|" -e "s|^NODE_JS = .*|NODE_JS = '$em_dir/node'|" \
  /usr/share/emscripten/.emscripten >"$em_dir/config"
printf "\nCACHE = '%s/cache'\n" "$em_dir" >>"$em_dir/config"
export EM_CONFIG="$em_dir/config"
export EMCC_CORES="${WEB_STACK_JOBS:-4}"

# --- the library stack ---------------------------------------------------------
versions() {
  for s in "${sources[@]}"; do
    printf '%s %s\n' "$s" "$(apt-cache showsrc --only-source "$s" 2>/dev/null |
      sed -n 's/^Version: //p' | sort -V | tail -n1)"
  done
}
list=$(versions)
if grep -q ' $' <<<"$list" && ((!updated)); then
  $sudo apt-get update -qq
  list=$(versions)
fi
if grep -q ' $' <<<"$list"; then
  echo "web: apt-cache knows no source package for: $(grep ' $' <<<"$list" | tr '\n' ' ')" >&2
  exit 1
fi
key=$( (echo "emscripten $em_version"; echo "$list"; sha256sum tools/web/stack.sh) | sha256sum | cut -c1-16)
stack="$cache_root/web-stack-$key"
if [ ! -f "$stack/done" ]; then
  echo "web: building the library stack into $stack (once)"
  rm -rf "$stack"
  mkdir -p "$stack/src"
  (cd "$stack/src" && apt-get source -qq "${sources[@]}" >/dev/null 2>"$stack/src.log") ||
    { cat "$stack/src.log" >&2; exit 1; }
  start=$(date +%s)
  tools/web/stack.sh "$stack/src" "$stack/prefix" "${WEB_STACK_JOBS:-4}"
  rm -rf "$stack/src"
  echo "$list" >"$stack/versions"
  echo "web: the stack took $(($(date +%s) - start)) s"
  touch "$stack/done"
fi
prefix="$stack/prefix"
if [ "${1:-}" = stack ]; then
  echo "web: the library stack is in $prefix"
  exit 0
fi

# --- the app --------------------------------------------------------------------
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f build-web/CMakeCache.txt ] || ! grep -q "$prefix" build-web/CMakeCache.txt; then
  rm -rf build-web
  mkdir -p build-web
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" \
    emcmake cmake -S . -B build-web -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_C_FLAGS=-fexceptions" "-DCMAKE_CXX_FLAGS=-fexceptions" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fexceptions" \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DPLAYROOM_TESTS=OFF -DPLAYROOM_THREADS=OFF -DPLAYROOM_WEB_REQUESTS=OFF \
    -DPLAYROOM_FONTCONFIG=OFF >build-web/configure.log 2>&1 ||
    { tail -n 40 build-web/configure.log >&2; exit 1; }
fi
cmake --build build-web -j "${WEB_JOBS:-3}" --target playroom
out="$root/build-web/app"
echo "web: built $out/playroom.html"

if [ "${1:-}" = serve ]; then
  port="${2:-8080}"
  echo "web: serving on http://127.0.0.1:$port/playroom.html (Ctrl+C ends)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
fi
