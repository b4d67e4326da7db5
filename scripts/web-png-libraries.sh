#!/usr/bin/env bash
# zlib and libpng for the web page: Debian's own sources of both (through
# scripts/debian-source.sh), built with Debian's Emscripten as static
# libraries into a cache folder, once; later calls find them there. Prints
# the folder the libraries were installed into (include/ and lib/).
#   scripts/web-png-libraries.sh [cache folder]
# The cache is the machine's, beside the user's other caches, so that every
# build folder (and CI's fresh clones) reuses one build.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${MOSAK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mosak/web}}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
export NODE_PATH=/usr/share/nodejs
# One build at a time: a second caller waits for the first and reuses it.
exec 9>"$cache/.lock"
flock 9

# A build for other sources or another compiler is another build.
compiler=$(emcc --version 2>/dev/null | head -n 1)
zlib=$("$here/debian-source.sh" zlib "$cache/sources")
libpng=$("$here/debian-source.sh" libpng1.6 "$cache/sources")
key=$(printf '%s\n' "$compiler" "$zlib" "$libpng" | sha256sum | cut -c1-16)
prefix="$cache/png-$key"
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix" "$cache/build-zlib" "$cache/build-libpng"
log="$cache/build.log"
echo "Building zlib and libpng for the web page into $prefix (once)" >&2
if ! {
  # zlib's own build files would rewrite its source folder: its library is
  # the C files at the top, compiled as they stand.
  mkdir -p "$cache/build-zlib" "$prefix/lib" "$prefix/include" &&
  (cd "$cache/build-zlib" && emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zlib"/*.c && emar rcs "$prefix/lib/libz.a" ./*.o) &&
  cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/" &&
  emcmake cmake -S "$libpng" -B "$cache/build-libpng" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" &&
  cmake --build "$cache/build-libpng" -j4 &&
  cmake --install "$cache/build-libpng"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "$0: zlib and libpng did not build for the web page" >&2
  exit 1
fi
rm -rf "$cache/build-zlib" "$cache/build-libpng"
touch "$prefix/done"
echo "$prefix"
