#!/usr/bin/env bash
# The browser build's test: builds it (tools/web.sh) and plays it in headless
# Chromium with playwright-core (web/test/). Where emscripten or Chromium is
# missing it says so in one line and skips; tools/setup.sh installs both.
set -euo pipefail
cd "$(dirname "$0")/../.."
if ! tools/web.sh check; then
  echo "web test: skipped: emscripten is not installed (tools/setup.sh installs it)"
  exit 0
fi
chromium=${PLAYROOM_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -z "$chromium" ]; then
  echo "web test: skipped: no chromium on PATH (tools/setup.sh installs it; PLAYROOM_CHROMIUM names another)"
  exit 0
fi
tools/web.sh
if [ ! -d web/test/node_modules/playwright-core ]; then
  (cd web/test && npm ci --no-audit --no-fund)
fi
PLAYROOM_CHROMIUM="$chromium" node --test web/test/
