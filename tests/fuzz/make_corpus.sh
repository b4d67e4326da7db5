#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets: a few valid files and edge
# cases each, all made here from nothing but the repository's own data.
#   tests/fuzz/make_corpus.sh <the 6X6.BLF the build made>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$here/corpus"
font=${1:?usage: make_corpus.sh <6X6.BLF>}

rm -rf "$out"
mkdir -p "$out"/{picture_load,palette_load,font_load,menu_file,text_dialog}

# n bytes of a repeating ramp from `start`, as raw bytes.
ramp() {
    local n=$1 start=${2:-1} i
    for ((i = 0; i < n; i++)); do printf "\\x$(printf %02x $(((start + i) % 256)))"; done
}
bytes() { for b in "$@"; do printf "\\x$(printf %02x "$b")"; done; }

# --- pictures: width byte, height byte, pixels ------------------------------
p="$out/picture_load"
bytes 1 1 7 > "$p/one-pixel"
{ bytes 10 10; ramp 100; } > "$p/smaller-than-grid"
{ bytes 24 20; ramp 480 3; } > "$p/grid-size"
{ bytes 30 10; ramp 300; } > "$p/wider-than-grid"
{ bytes 60 60; ramp 3600 9; } > "$p/large"
{ bytes 200 1; ramp 200; } > "$p/too-wide-for-any-grid"
bytes 0 50 > "$p/zero-width"
{ bytes 5 5; ramp 3; } > "$p/pixels-cut-short"
bytes 5 > "$p/one-size-byte"
: > "$p/empty"

# --- palettes: 768 bytes of red, green, blue -----------------------------------
p="$out/palette_load"
grep -E '^[0-9]' "$root/data/vga-default-palette.txt" | while read -r _ r g b; do bytes "$r" "$g" "$b"; done \
    > "$p/vga-default"
ramp 768 0 > "$p/above-six-bits"
ramp 767 5 > "$p/one-byte-short"
ramp 800 7 > "$p/longer-than-a-palette"
: > "$p/empty"

# --- fonts: two size bytes, then 256 glyphs as one bit stream -------------------
p="$out/font_load"
cp "$font" "$p/6x6"
{ bytes 1 1; ramp 32 170; } > "$p/1x1"
{ bytes 3 5; ramp 480 85; } > "$p/3x5"
{ bytes 8 8; ramp 2048 1; } > "$p/8x8-no-flush-byte"
{ bytes 6 6; ramp 1000; } > "$p/6x6-cut-short"
{ bytes 0 6; ramp 100; } > "$p/zero-width"
bytes 6 > "$p/one-size-byte"

# --- menu files: a count, then title, entry count and entries per menu ----------
p="$out/menu_file"
cp "$root/data/MOSAK.MNU" "$p/mosak"
sed 's/$/\r/' "$root/data/MOSAK.MNU" > "$p/crlf"
{ head -c 40 "$root/data/MOSAK.MNU"; printf '\x1aTools\n'; } > "$p/ctrl-z-inside"
printf '9\nA\n40\n%s\n' one two three four five six seven eight nine ten eleven twelve thirteen \
    fourteen fifteen sixteen seventeen > "$p/counts-beyond-the-table"
printf '4\nA title longer than a line\n2\nAn entry longer than its twenty bytes\nx\nB\n1\ny\n' \
    > "$p/long-lines"
printf '4\nTitle one long\n1\na\nTitle two long\n1\nb\nTitle three long\n1\nc\nTitle four long\n1\nd\n' \
    > "$p/titles-past-the-edge"
printf -- '-3\nA\n' > "$p/negative-count"
printf '2\nA\n3\nx\n' > "$p/ends-early"
: > "$p/empty"

# --- text dialog: a shape byte, then DOS codes (0 then a scan code) -------------
p="$out/text_dialog"
{ bytes 0; printf 'hello.pat'; } > "$p/file-name"
{ bytes 1; printf 'abc'; bytes 0 75 0 75; printf 'x'; bytes 0 82 0 75; printf 'y'; bytes 27; } > "$p/cursor-and-overwrite"
{ bytes 2; printf '123'; bytes 8 8; printf '45'; } > "$p/size-with-backspace"
{ bytes 3; printf 'abcdef'; bytes 0 71 0 83 0 79 8 0 77 0 72; } > "$p/home-delete-end"
{ bytes 4; printf 'no room'; } > "$p/no-field"
{ bytes 5; printf 'maybe'; } > "$p/printable-button-key"
{ bytes 5; printf 'ab'; bytes 0 71; } > "$p/button-on-key-zero"
{ bytes 6; head -c 1100 /dev/zero | tr '\0' 'q'; } > "$p/longer-than-the-buffer"
{ bytes 0; printf 'scrolls past the thirty cells of the field'; bytes 0 71 0 82; printf 'z'; } > "$p/scrolling"
