#!/usr/bin/env python3
"""Reads the PNG files mosak writes with a decoder of its own (zlib and
struct only): chunk CRCs, the header, PLTE and tRNS, and every pixel,
unfiltered here.

    png_by_another_decoder.py MOSAK-CONVERT WORK-FOLDER
        converts a picture file with mosak-convert and checks PLTE against
        the palette file and every pixel against the picture file
    png_by_another_decoder.py --same ORIGINAL SAVED
        checks that SAVED has the size, the pixel indices, the PLTE and the
        tRNS of ORIGINAL (both 8-bit indexed)
"""
import os
import struct
import subprocess
import sys
import zlib


def fail(message):
    print("png_by_another_decoder: " + message)
    sys.exit(1)


def chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("no PNG signature")
    at = 8
    while at < len(data):
        if at + 12 > len(data):
            fail("a chunk runs past the end")
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            fail("bad CRC in " + kind.decode("latin-1"))
        yield kind, body
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(path):
    data = open(path, "rb").read()
    header, palette, alpha, compressed, ended = None, None, None, b"", False
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alpha = body
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            ended = True
    if not header or not ended:
        fail(path + ": no IHDR or no IEND")
    width, height, depth, colour_type, _, _, interlace = header
    if (depth, colour_type, interlace) != (8, 3, 0):
        fail(path + ": not 8-bit indexed without interlace: %r" % (header,))
    raw = zlib.decompress(compressed)
    if len(raw) != height * (width + 1):
        fail(path + ": %d bytes of image data for %d x %d" % (len(raw), width, height))
    pixels, previous = [], [0] * width
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], list(line[1:])
        for x in range(width):
            left = row[x - 1] if x else 0
            up = previous[x]
            corner = previous[x - 1] if x else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, corner)]
            if kind > 4:
                fail(path + ": filter type %d" % kind)
            row[x] = (row[x] + predictor[kind]) & 0xFF
        pixels += row
        previous = row
    return width, height, palette, pixels, alpha


def same(original, saved):
    was, now = decode(original), decode(saved)
    for what, a, b in zip(("width", "height", "PLTE", "pixels", "tRNS"), was, now):
        if a != b:
            fail(saved + ": its " + what + " is not " + original + "'s")
    print("png_by_another_decoder: " + saved + " holds what " + original + " held")


def main():
    if sys.argv[1] == "--same":
        same(sys.argv[2], sys.argv[3])
        return
    convert, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    width, height = 37, 23
    # Runs and noise, different in every row and column.
    picture = bytes([width, height]) + bytes(
        ((x * y) // 7 + (x ^ y) * 13 if y % 3 else x * 5) & 0xFF for y in range(height) for x in range(width))
    palette = bytes((n * 5 + n // 3) % 64 for n in range(768))
    paths = {name: os.path.join(work, name) for name in ("P.PIC", "P.PAL", "p.png", "sheet.png")}
    open(paths["P.PIC"], "wb").write(picture)
    open(paths["P.PAL"], "wb").write(palette)
    for tile, out in (("1x1", "p.png"), ("16x3", "sheet.png")):
        subprocess.run([convert, "--palette", paths["P.PAL"], "--tile", tile, paths["P.PIC"], paths[out]],
                       check=True)
    want_palette = bytes((v * 255 + 31) // 63 for v in palette)
    for out, across, down in (("p.png", 1, 1), ("sheet.png", 16, 3)):
        w, h, plte, pixels, _ = decode(paths[out])
        if (w, h) != (width * across, height * down):
            fail(out + ": %d x %d" % (w, h))
        if plte != want_palette:
            fail(out + ": PLTE is not the palette file widened to 8 bits, rounded")
        for y in range(h):
            for x in range(w):
                want = picture[2 + (y % height) * width + x % width]
                if pixels[y * w + x] != want:
                    fail(out + ": pixel (%d, %d) is %d, not %d" % (x, y, pixels[y * w + x], want))
    print("png_by_another_decoder: both files read back exactly")


main()
