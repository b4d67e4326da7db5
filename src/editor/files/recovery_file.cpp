// The recovery file, all binary, little to go wrong:
//
//   offset  bytes   content
//   0       8       "MOSAKRF2", the format's name and version
//   8       1       width w, 1-100
//   9       1       height h, 1-100
//   10      768     the display palette: red, green, blue of colours 0-255,
//                   each 0-63
//   778     768     the same colours as the pattern's file holds them, 0-255
//   1546    1       the file's kind: 0 a picture file, 1 a PNG
//   1547    2       the entries of the file's palette, 0-256 (0: it has none)
//   1549    2       a, the entries of its transparency, 0-256
//   1551    2       n, the length of its name, 0-256 (0: no file yet)
//   1553    a       the transparency of entries 0 to a - 1
//   ..      n       the name, no zero byte in it
//   ..      w * h   the pixels, row by row from the top, each row from the
//                   left; each a palette index
//
// The file is exactly 1553 + a + n + w * h bytes long; anything else is not
// one. A tile set's file, "MOSAKRF3", goes on after the pixels (those of the
// set's current tile) with
//
//   ..      1       t, the tiles in the set, 2-64
//   ..      1       c, the current one, 0 to t - 1
//   ..      (t - 1) * w * h   the other tiles in order, each as the pixels
//
// and is exactly that much longer. The two-byte numbers have their low byte first. A file of the first
// version, "MOSAKRF1", holds the signature, the sizes, the display palette
// and the pixels alone (778 + w * h bytes).
#include "editor/files/recovery_file.h"

#include <cstring>

namespace {

constexpr char signature[8] = {'M', 'O', 'S', 'A', 'K', 'R', 'F', '2'};
constexpr char set_signature[8] = {'M', 'O', 'S', 'A', 'K', 'R', 'F', '3'};
constexpr char first_signature[8] = {'M', 'O', 'S', 'A', 'K', 'R', 'F', '1'};
constexpr size_t first_header = 10 + 768;
constexpr size_t longest_name = 256;

bool size_in_range(long v) { return v >= 1 && v <= 100; }

void put16(uint8_t* at, size_t v) {
    at[0] = uint8_t(v & 0xff);
    at[1] = uint8_t(v >> 8);
}
size_t get16(const uint8_t* at) { return size_t(at[0]) | size_t(at[1]) << 8; }

bool six_bit(const uint8_t* dac) {
    for (size_t i = 0; i < 768; i++)
        if (dac[i] > 63) return false;
    return true;
}

bool read_first_version(const uint8_t* bytes, size_t n, kept_pattern& out) {
    const int16_t w = bytes[8], h = bytes[9];
    if (!size_in_range(w) || !size_in_range(h)) return false;
    if (n != first_header + size_t(w) * size_t(h) || !six_bit(bytes + 10)) return false;
    out = kept_pattern{};
    out.xsize = w;
    out.ysize = h;
    std::memcpy(out.dac.data(), bytes + 10, out.dac.size());
    out.colours8 = formats::widened(out.dac);
    out.pixels.assign(bytes + first_header, bytes + n);
    return true;
}

}  // namespace

size_t write_kept_pattern(const kept_pattern& kept, uint8_t* out) {
    if (!size_in_range(kept.xsize) || !size_in_range(kept.ysize)) return 0;
    const size_t count = size_t(kept.xsize) * size_t(kept.ysize);
    if (kept.pixels.size() != count || kept.kind > 1 || kept.palette_entries < 0 || kept.palette_entries > 256 ||
        kept.alpha.size() > 256 || kept.name.size() > longest_name || kept.name.find('\0') != std::string::npos)
        return 0;
    const size_t tiles = kept.tiles.size();
    if (tiles == 1 || tiles > 64 || (tiles > 1 && (kept.current_tile < 0 || size_t(kept.current_tile) >= tiles)))
        return 0;
    for (size_t k = 0; k < tiles; k++)
        if (kept.tiles[k].size() != (k == size_t(kept.current_tile) ? 0 : count)) return 0;
    std::memcpy(out, tiles > 1 ? set_signature : signature, sizeof signature);
    out[8] = uint8_t(kept.xsize);
    out[9] = uint8_t(kept.ysize);
    std::memcpy(out + 10, kept.dac.data(), 768);
    std::memcpy(out + 778, kept.colours8.data(), 768);
    out[1546] = kept.kind;
    put16(out + 1547, size_t(kept.palette_entries));
    put16(out + 1549, kept.alpha.size());
    put16(out + 1551, kept.name.size());
    uint8_t* at = out + kept_pattern_header;
    if (!kept.alpha.empty()) std::memcpy(at, kept.alpha.data(), kept.alpha.size());
    at += kept.alpha.size();
    std::memcpy(at, kept.name.data(), kept.name.size());
    at += kept.name.size();
    std::memcpy(at, kept.pixels.data(), count);
    at += count;
    if (tiles > 1) {
        *at++ = uint8_t(tiles);
        *at++ = uint8_t(kept.current_tile);
        for (size_t k = 0; k < tiles; k++) {
            if (k == size_t(kept.current_tile)) continue;
            std::memcpy(at, kept.tiles[k].data(), count);
            at += count;
        }
    }
    return size_t(at - out);
}

bool read_kept_pattern(const uint8_t* bytes, size_t n, kept_pattern& out) {
    if (n >= first_header && std::memcmp(bytes, first_signature, sizeof first_signature) == 0)
        return read_first_version(bytes, n, out);
    if (n < kept_pattern_header) return false;
    const bool set = std::memcmp(bytes, set_signature, sizeof set_signature) == 0;
    if (!set && std::memcmp(bytes, signature, sizeof signature) != 0) return false;
    const int16_t w = bytes[8], h = bytes[9];
    const size_t entries = get16(bytes + 1547), alphas = get16(bytes + 1549), name = get16(bytes + 1551);
    if (!size_in_range(w) || !size_in_range(h) || bytes[1546] > 1 || entries > 256 || alphas > 256 ||
        name > longest_name || !six_bit(bytes + 10))
        return false;
    const size_t count = size_t(w) * size_t(h);
    const size_t base = kept_pattern_header + alphas + name + count;
    size_t tiles = 0, current = 0;
    if (set) {
        if (n < base + 2) return false;
        tiles = bytes[base];
        current = bytes[base + 1];
        if (tiles < 2 || tiles > 64 || current >= tiles || n != base + 2 + (tiles - 1) * count) return false;
    } else if (n != base) {
        return false;
    }
    const uint8_t* at = bytes + kept_pattern_header;
    const std::string file_name(reinterpret_cast<const char*>(at + alphas), name);
    if (file_name.find('\0') != std::string::npos) return false;
    out = kept_pattern{};
    out.xsize = w;
    out.ysize = h;
    std::memcpy(out.dac.data(), bytes + 10, out.dac.size());
    std::memcpy(out.colours8.data(), bytes + 778, out.colours8.size());
    out.kind = bytes[1546];
    out.palette_entries = int16_t(entries);
    out.alpha.assign(at, at + alphas);
    out.name = file_name;
    out.pixels.assign(at + alphas + name, at + alphas + name + count);
    if (set) {
        out.current_tile = int16_t(current);
        out.tiles.resize(tiles);
        const uint8_t* tile = bytes + base + 2;
        for (size_t k = 0; k < tiles; k++) {
            if (k == current) continue;
            out.tiles[k].assign(tile, tile + count);
            tile += count;
        }
    }
    return true;
}
