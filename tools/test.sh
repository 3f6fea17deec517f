#!/usr/bin/env bash
# Installs what is missing, builds Playroom with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors) and runs every test; then
# builds the fuzz harnesses with clang and runs each for a short while, and
# builds the browser version and plays it in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz -j "$(nproc)"
tools/web/test.sh
