#!/bin/sh
# Regenerates the app's pictures and sounds from the lists in this folder.
#
#   tools/assets/build.sh deps    install the Debian packages the tools need (root)
#   tools/assets/build.sh         regenerate everything under assets/Sprite,
#                                 assets/Audio, assets/Fonts, assets/CREDITS.md,
#                                 docs/sprites.png
#   tools/assets/build.sh check   run the asset checks and the tool tests (the
#                                 emoji cases need `npm ci` here first)
#
# Debian's own /usr/bin/python3 is used on purpose: python3-fonttools and
# python3-pil install there, not into another interpreter on the PATH.
set -eu
cd "$(dirname "$0")"
PY=/usr/bin/python3

case "${1:-all}" in
deps)
    pkgs="sox libsox-fmt-all espeak-ng librsvg2-bin python3 python3-pil python3-fonttools
          fonts-comfortaa fonts-noto-cjk fonts-dejavu-core gcc libc6-dev libsdl2-dev libsdl2-image-dev"
    # A machine may already have a newer Node with its own npm; keep it.
    command -v npm >/dev/null 2>&1 || pkgs="$pkgs nodejs npm"
    apt-get update
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $pkgs
    ;;
all)
    $PY gen_svg.py
    $PY make_sounds.py
    $PY cut_font.py
    [ -d node_modules/@iconify-json/noto ] || npm ci --no-audit --no-fund
    node import_emoji.mjs          # last: it writes CREDITS.md for everything
    $PY contact_sheet.py
    ;;
check)
    # No network here: without `npm ci` the emoji reproduction check is skipped.
    $PY check_assets.py
    $PY test_tools.py
    ;;
*)
    echo "usage: $0 [deps|all|check]" >&2
    exit 2
    ;;
esac
