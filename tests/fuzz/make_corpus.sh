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
mkdir -p "$out"/{picture_load,palette_load,font_load,menu_file,text_dialog,palette_text,recovery_file,session_file,png_read,picture_file}

# n bytes of a repeating ramp from `start`, as raw bytes.
ramp() {
    local n=$1 start=${2:-1} i
    for ((i = 0; i < n; i++)); do printf "\\x$(printf %02x $(((start + i) % 256)))"; done
}
bytes() { for b in "$@"; do printf "\\x$(printf %02x "$b")"; done; }
# The standard 256 colours as a palette file holds them.
palette() { grep -E '^[0-9]' "$root/data/vga-default-palette.txt" | while read -r _ r g b; do bytes "$r" "$g" "$b"; done; }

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
palette > "$p/vga-default"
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

# --- the format library's picture file reader: the editor's seeds -------------
cp "$out/picture_load/"* "$out/picture_file/"

# --- PNG: every colour type and depth, interlaced or not, and broken ones ------
python3 - "$out/png_read" <<'PY'
import os, struct, sys, zlib
out = sys.argv[1]

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

def png(w, h, depth, colour, rows, interlace=0, extra=b""):
    head = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + extra + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")

def rows(w, h, bytes_per_row, seed=1):
    return b"".join(b"\0" + bytes((seed * (x + 3 * y)) % 256 for x in range(bytes_per_row)) for y in range(h))

plte = chunk(b"PLTE", bytes(range(48)))
seeds = {
    "indexed-8": png(6, 4, 8, 3, rows(6, 4, 6) , extra=plte),
    "indexed-1": png(9, 3, 1, 3, rows(9, 3, 2), extra=chunk(b"PLTE", bytes(6))),
    "indexed-4-trns": png(5, 5, 4, 3, rows(5, 5, 3), extra=plte + chunk(b"tRNS", b"\0\x80")),
    "grey-2": png(7, 2, 2, 0, rows(7, 2, 2)),
    "grey-16": png(3, 3, 16, 0, rows(3, 3, 6)),
    "grey-alpha": png(4, 2, 8, 4, rows(4, 2, 8)),
    "rgb-8": png(4, 3, 8, 2, rows(4, 3, 12)),
    "rgb-16-trns": png(2, 2, 16, 2, rows(2, 2, 12), extra=chunk(b"tRNS", bytes(6))),
    "rgba-8": png(3, 3, 8, 6, rows(3, 3, 12)),
    "huge-header": png(60000, 60000, 8, 0, rows(1, 1, 1)),
    "zero-width": png(0, 4, 8, 0, rows(1, 4, 0)),
    "too-little-data": png(20, 20, 8, 0, rows(20, 2, 20)),
    "text-chunk": png(2, 2, 8, 0, rows(2, 2, 2), extra=chunk(b"zTXt", b"k\0\0" + zlib.compress(bytes(100000)))),
}
# Interlaced: the seven passes of a 8 x 8 grey picture, each row filtered 0.
passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
data = b""
for x0, y0, dx, dy in passes:
    for y in range(y0, 8, dy):
        data += b"\0" + bytes((x * 30 + y) % 256 for x in range(x0, 8, dx))
seeds["grey-8-interlaced"] = png(8, 8, 8, 0, data, interlace=1)
good = seeds["indexed-8"]
seeds["cut-short"] = good[:len(good) - 15]
seeds["bad-crc"] = good[:-1] + bytes([good[-1] ^ 1])
seeds["signature-only"] = good[:8]
for name, body in seeds.items():
    open(os.path.join(out, name), "wb").write(body)
PY

# --- text palettes, for both palette targets ------------------------------------
p="$out/palette_text"
printf 'JASC-PAL\r\n0100\r\n2\r\n255 128 0\r\n4 8 12\r\n' > "$p/jasc"
printf 'GIMP Palette\nName: Bricks\nColumns: 4\n# comment\n255 255 255\tLight mortar\n 12  34  56 Dark red\n' > "$p/gimp"
printf 'JASC-PAL\n0100\n1\n1 2 300\n' > "$p/bad-value"
cp "$p/"* "$out/palette_load/"

# --- recovery files: "MOSAKRF1", width, height, 768 palette bytes, pixels ----
p="$out/recovery_file"
{ printf MOSAKRF1; bytes 1 1; palette; bytes 7; } > "$p/one-pixel"
{ printf MOSAKRF1; bytes 24 20; palette; ramp 480 3; } > "$p/start-up-size"
{ printf MOSAKRF1; bytes 100 100; ramp 768 0 | tr '\100-\377' '\0-\77\0-\77\0-\77'; ramp 10000 9; } > "$p/largest"
{ printf MOSAKRF1; bytes 24 20; palette; ramp 100 3; } > "$p/pixels-cut-short"
{ printf MOSAKRF1; bytes 101 1; palette; ramp 101; } > "$p/too-wide"
{ printf MOSAKRF1; bytes 2 2; ramp 768 0; ramp 4; } > "$p/colours-above-six-bits"
printf MOSAKRF1 > "$p/signature-only"
# The second version: the 8-bit colours, kind, palette entries, transparency
# and name of the pattern's file before the pixels.
{ printf MOSAKRF2; bytes 4 3; palette; ramp 768 5; bytes 1 16 0 2 0 8 0 0 128; printf tile.png; ramp 12; } \
    > "$p/png-document"
{ printf MOSAKRF2; bytes 24 20; palette; ramp 768 0; bytes 0 0 0 0 0 0 0; ramp 480 3; } > "$p/no-file-yet"
{ printf MOSAKRF2; bytes 4 3; palette; ramp 768 5; bytes 1 16 0 2 0 9 0 0 128; printf tile.png; ramp 12; } \
    > "$p/name-cut-short"
# The third version: a tile set, its count, current tile and other tiles after the pixels.
{ printf MOSAKRF3; bytes 2 1; palette; ramp 768 0; bytes 0 0 0 0 0 0 0; bytes 5 6 3 1 1 2 7 8; } > "$p/tile-set"

# --- session files: the first line, then POLL TIME WHAT lines ---------------------
p="$out/session_file"
head -40 "$root/tests/sessions/every_tool.session" > "$p/recorded"
printf 'mosak session 1\r\nopen tiles/a tile.pic\r\n# a note\r\n\r\n1 0 move 320 100\r\n9 500 key 27\r\n' \
    > "$p/crlf-with-open"
printf 'mosak session 1\n3 10 motion -32768 32767\n3 10 buttons 7\n4 20 extended 77\n5 30 close\n6 40 end %s\n' \
    "$(printf '%064d' 0)" > "$p/every-kind-and-an-end"
printf 'mosak session 1\n5 90 clock\n4 91 key 1\n' > "$p/poll-goes-back"
printf 'mosak session 1\n1 18446744073709551615 clock\n' > "$p/largest-time"
: > "$p/empty"
