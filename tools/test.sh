#!/usr/bin/env bash
# Installs what is missing, builds Playroom with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
