#!/usr/bin/env bash
# Installs the Debian packages Playroom needs to build, run and test, if any
# are missing. Safe to run again: it installs nothing when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libfontconfig-dev libbox2d-dev nlohmann-json3-dev libfmt-dev libcurl4-openssl-dev liblz4-dev libpng-dev
  lld
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  clang libclang-rt-dev
  fonts-noto-cjk
  xvfb
  python3 python3-fonttools
  desktop-file-utils appstream
  emscripten dpkg-dev chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
