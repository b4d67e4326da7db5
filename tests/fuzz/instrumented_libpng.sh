#!/usr/bin/env bash
# libpng for the fuzz targets: Debian's own source of it (through
# scripts/debian-source.sh), built with clang and the fuzz targets' flags
# (coverage for libFuzzer, the address and undefined-behaviour sanitizers),
# so that the fuzzer is guided through libpng's branches as through ours.
# Built once as a static library into the machine's cache; later calls find
# it there. Prints the folder it was installed into (include/ and lib/).
#   tests/fuzz/instrumented_libpng.sh <clang> [cache folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cc=${1:?usage: instrumented_libpng.sh <clang> [cache folder]}
cache=${2:-${MOSAK_FUZZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mosak/fuzz}}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
# One build at a time: a second caller waits for the first and reuses it.
exec 9>"$cache/.lock"
flock 9

flags="-g -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
flags="$flags -fsanitize=fuzzer-no-link -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION"
libpng=$("$root/scripts/debian-source.sh" libpng1.6 "$cache/sources")
# A build for other sources, another compiler or other flags is another build.
key=$(printf '%s\n' "$("$cc" --version | head -n 1)" "$flags" "$libpng" | sha256sum | cut -c1-16)
prefix="$cache/libpng-$key"
if [ -f "$prefix/done" ]; then
    echo "$prefix"
    exit 0
fi
rm -rf "$prefix" "$cache/build-libpng"
log="$cache/build.log"
echo "Building Debian's libpng with the fuzz flags into $prefix (once)" >&2
generator=()
command -v ninja > /dev/null && generator=(-G Ninja)
if ! { cmake -S "$libpng" -B "$cache/build-libpng" "${generator[@]}" -DCMAKE_BUILD_TYPE=None \
         -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
         -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
         -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON &&
       cmake --build "$cache/build-libpng" &&
       cmake --install "$cache/build-libpng"; } > "$log" 2>&1; then
    cat "$log" >&2
    echo "$0: libpng did not build with the fuzz flags" >&2
    exit 1
fi
rm -rf "$cache/build-libpng"
touch "$prefix/done"
echo "$prefix"
