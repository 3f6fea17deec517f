#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's source
# packages, with emscripten, into one prefix:
#   tools/web/stack.sh SOURCES PREFIX JOBS
# SOURCES holds the unpacked source packages (tools/web.sh fetches them with
# apt-get source). Each library is built with the fewest features the app
# uses: SDL2 with its own browser back end and no threads, SDL2_image
# decoding PNG with its built-in stb_image and SVG with nanosvg, SDL2_mixer
# playing WAV and Ogg Vorbis with its built-in stb_vorbis, SDL2_ttf on
# FreeType without HarfBuzz, FreeType with no compression or PNG
# libraries, Box2D, fmt, the nlohmann-json headers and LZ4. Optimised, no
# debug information. The static libraries are written into the pkg-config
# files by path: emcc turns "-lSDL2_mixer" into its own downloading port.
set -euo pipefail

src=$1
prefix=$2
jobs=${3:-4}
work="$prefix/.build"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$work"

one() { # one directory of SOURCES whose name starts with $1
  local d
  d=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$1*" | head -n1)
  if [ -z "$d" ]; then
    echo "web stack: no source folder for $1 in $src" >&2
    exit 1
  fi
  echo "$d"
}

common=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
)

build() { # name source-folder cmake-options...
  local name=$1 dir=$2
  shift 2
  echo "web stack: $name"
  emcmake cmake -S "$dir" -B "$work/$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log"; exit 1; }
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log"; exit 1; }
  cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 30 "$work/$name.log"; exit 1; }
}

build sdl2 "$(one libsdl2-2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_HAPTIC=OFF -DSDL_JOYSTICK=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF

build freetype "$(one freetype-)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_ZLIB=ON

build sdl2_ttf "$(one libsdl2-ttf-)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

image_off=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do image_off+=("-DSDL2IMAGE_$f=OFF"); done
build sdl2_image "$(one libsdl2-image-)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${image_off[@]}"

build sdl2_mixer "$(one libsdl2-mixer-)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

build box2d "$(one box2d-)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

build fmt "$(one fmtlib-)" -DFMT_TEST=OFF -DFMT_DOC=OFF

build nlohmann_json "$(one nlohmann-json3-)" -DJSON_BuildTests=OFF -DJSON_Install=ON

build lz4 "$(one lz4-)/build/cmake" -DLZ4_BUILD_CLI=OFF -DLZ4_BUILD_LEGACY_LZ4C=OFF \
  -DBUILD_STATIC_LIBS=ON

# pkg-config files that name the static libraries by path.
pc() { # name version libs...
  local name=$1 version=$2
  shift 2
  {
    echo "Name: $name"
    echo "Description: $name for the browser build"
    echo "Version: $version"
    echo "Cflags: -I$prefix/include -I$prefix/include/SDL2"
    echo "Libs: $*"
  } >"$prefix/lib/pkgconfig/$name.pc"
}
lib="$prefix/lib"
sdl_version=$(sed -n 's/^Version: //p' "$lib/pkgconfig/sdl2.pc" 2>/dev/null || echo 2)
pc sdl2 "$sdl_version" "$lib/libSDL2.a"
pc SDL2_image 2.6 "$lib/libSDL2_image.a"
pc SDL2_mixer 2.6 "$lib/libSDL2_mixer.a"
pc SDL2_ttf 2.20 "$lib/libSDL2_ttf.a" "$lib/libfreetype.a"
pc liblz4 1.9 "$lib/liblz4.a"
rm -rf "$work"
echo "web stack: done in $prefix"
