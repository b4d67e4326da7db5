#!/usr/bin/env bash
# The web page's renderer CPU while the pointer moves over its screen,
# against an empty canvas page given the same pointer path, in one run:
#   bench/web_pointer_cpu.sh [native build folder]
# Builds the page and fetches the browser driver as the page's tests do.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$src/build}" && pwd)
export NODE_PATH=/usr/share/nodejs
png=$("$src/scripts/web-png-libraries.sh")
emcmake cmake -S "$src" -B "$build/web" -DCMAKE_BUILD_TYPE=Release -DMOSAK_FONT_FILE="$build/6X6.BLF" \
  -DMOSAK_WEB_PNG="$png" >/dev/null
cmake --build "$build/web" -j4 >/dev/null
deps="$build/web-test-deps"
if [ ! -d "$deps/node_modules" ]; then
  mkdir -p "$deps"
  cp "$src/tests/web/package.json" "$src/tests/web/package-lock.json" "$deps/"
  (cd "$deps" && npm ci --no-audit --no-fund --loglevel=error)
fi
unset NODE_PATH
node "$src/bench/web_pointer_cpu.mjs" "$build/web/site" "$deps"
