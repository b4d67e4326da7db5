#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while, one after
# another, from the committed seeds. Prints one closing line per target and
# fails when any target found a crash, a leak, undefined behaviour or a
# broken check; the input that did it goes to <build>/artifacts/.
#   tests/fuzz/run.sh [build folder] [seconds per target]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(mkdir -p "${1:-build-fuzz}" && cd "${1:-build-fuzz}" && pwd)
seconds=${2:-60}
# One target per *_fuzz.cpp, as CMakeLists.txt makes them.
targets=()
for source in "$here"/*_fuzz.cpp; do
    name=${source##*/}
    targets+=("${name%_fuzz.cpp}")
done

cxx=$(command -v clang++-14 || command -v clang++) || { echo "fuzz: clang++ not found"; exit 1; }
generator=()
[ -f "$build/CMakeCache.txt" ] || ! command -v ninja > /dev/null || generator=(-G Ninja)
log="$build/build.log"
# libpng from Debian's source, built once with the fuzz flags; the system's
# plain one when MOSAK_FUZZ_SYSTEM_LIBPNG=1 (to compare what each reaches).
libpng=()
if [ "${MOSAK_FUZZ_SYSTEM_LIBPNG:-0}" != 1 ]; then
    cc=$(command -v clang-14 || command -v clang) || { echo "fuzz: clang not found"; exit 1; }
    prefix=$("$here/instrumented_libpng.sh" "$cc") || { echo "fuzz: the instrumented libpng did not build"; exit 1; }
    libpng=(-DMOSAK_FUZZ_LIBPNG="$prefix")
fi
if ! { cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" "${libpng[@]}" &&
       cmake --build "$build" -j; } > "$log" 2>&1; then
    cat "$log"
    echo "fuzz: the build failed"
    exit 1
fi

# Allocation and free stacks are kept 6 frames deep rather than 30: a report
# still names the product's function that allocated or freed, every check
# stays, and targets that make hundreds of blocks an input unwind far less.
# Options already set come after, so they win.
export ASAN_OPTIONS="malloc_context_size=6${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
mkdir -p "$build/artifacts" "$build/logs"
failed=()
for t in "${targets[@]}"; do
    work="$build/corpus/$t"  # what the runs add; the committed seeds stay as they are
    mkdir -p "$work"
    out="$build/logs/$t.log"
    (cd "$build" && "./${t}_fuzz" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="$build/artifacts/$t-" -print_final_stats=1 "$work" "$here/corpus/$t") \
        > "$out" 2>&1
    status=$?
    runs=$(grep -E '^Done [0-9]+ runs' "$out" | tail -1)
    stats=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$out" | tail -1)
    if [ $status -eq 0 ] && [ -n "$runs" ]; then
        printf '%-14s %s | %s\n' "$t" "$runs" "${stats#*DONE }"
    else
        printf '%-14s FAILED (exit %d), log %s\n' "$t" "$status" "$out"
        grep -E 'ERROR|SUMMARY|runtime error|fuzz check failed|Test unit written' "$out" | head -20
        failed+=("$t")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: ${#failed[@]} target(s) failed: ${failed[*]}"
    exit 1
fi
echo "fuzz: ${#targets[@]} targets, ${seconds} s each, no failure"
