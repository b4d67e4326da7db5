#!/usr/bin/env bash
# The web page in headless Chromium: builds the page (Emscripten) into the
# native build's web/ folder, runs the test session on the scripted host for
# what the page must show, and drives the page through the same session.
#   tests/web/run.sh <source folder> <native build folder>
set -eu
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
web="$build/web"
export NODE_PATH=/usr/share/nodejs
log="$build/web-build.log"
png=$("$src/scripts/web-png-libraries.sh")
if ! { emcmake cmake -S "$src" -B "$web" -DCMAKE_BUILD_TYPE=Release -DMOSAK_FONT_FILE="$build/6X6.BLF" \
         -DMOSAK_WEB_PNG="$png" &&
       cmake --build "$web" -j4; } >"$log" 2>&1; then
  cat "$log"
  echo "the web page did not build" >&2
  exit 1
fi

expected="$build/web-expected"
"$build/page_session" "$src/tests/web/session.txt" "$build" "$expected"

# The driver, from the npm registry, as the lock file pins it.
deps="$build/web-test-deps"
mkdir -p "$deps"
if ! cmp -s "$src/tests/web/package-lock.json" "$deps/package-lock.json" || [ ! -d "$deps/node_modules" ]; then
  cp "$src/tests/web/package.json" "$src/tests/web/package-lock.json" "$deps/"
  (cd "$deps" && npm ci --no-audit --no-fund --loglevel=error)
fi
unset NODE_PATH
MOSAK_WEB_DEPS="$deps" MOSAK_WEB_DIR="$web/site" MOSAK_WEB_EXPECTED="$expected" \
  node --test "$src/tests/web/page_test.mjs"
