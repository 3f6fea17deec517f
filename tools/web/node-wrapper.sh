#!/bin/sh
# Runs the machine's node for emscripten 3.1.6, which was made for an older
# one: it drops a flag newer node rejects, turns off node's own fetch (which
# the generated loader mistakes for a browser's) and lets node find the
# JavaScript parser Debian packages beside emscripten.
NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export NODE_PATH
for a in "$@"; do
  shift
  case "$a" in
    --experimental-wasm-threads | --experimental-wasm-bulk-memory) ;;
    *) set -- "$@" "$a" ;;
  esac
done
exec node --no-experimental-fetch "$@"
