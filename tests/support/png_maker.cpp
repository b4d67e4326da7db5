/*
 * Builds PNG files in memory as byte vectors, along two paths. The first packs samples into rows
 * and lets libpng write them, its output being appended to a vector. The second lays chunks end to
 * end by hand, with zlib for the pixel data, which allows streams libpng would not write. The
 * chunk helpers take offsets that point at a chunk's length field, and they find the type, body
 * and CRC from there. A chunk's length must therefore be in place before its CRC is computed.
 */
#include "png_maker.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace png_maker {

namespace {

// The io pointer is the vector that make() hands to png_set_write_fn, so each piece libpng emits
// lands at its end.
void append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void no_flush(png_structp) {}

// Samples per pixel; grey and indexed both fall to the default of one.
int channels(int colour_type) {
    switch (colour_type) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// Packs from the high bit down, each row starting on a fresh byte. With depth 2 and three pixels,
// 6 bits round up to 1 byte, and sample 1 of value 3 is shifted by 8 - 2 - 2 = 4, giving 0x30.
// Samples are not masked, so each must fit the depth. Too few of them make at() throw.
std::vector<uint8_t> packed_row(const image& s, int y) {
    const int n = channels(s.colour_type) * s.width;
    std::vector<uint8_t> row(size_t((n * s.bit_depth + 7) / 8));
    for (int i = 0; i < n; i++) {
        const unsigned v = s.samples.at(size_t(y * n + i));
        if (s.bit_depth == 16) {
            row[size_t(2 * i)] = uint8_t(v >> 8);
            row[size_t(2 * i + 1)] = uint8_t(v);
        } else if (s.bit_depth == 8) {
            row[size_t(i)] = uint8_t(v);
        } else {
            const int bit = i * s.bit_depth;
            row[size_t(bit / 8)] |= uint8_t(v << (8 - s.bit_depth - bit % 8));
        }
    }
    return row;
}

}  // namespace

std::vector<uint8_t> make(const image& s) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < s.height; y++) rows.push_back(packed_row(s, y));
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    // libpng reports errors by jumping back here with a nonzero value. The vectors are all built
    // above this point, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png_maker: libpng refused the image");
    }
    png_set_write_fn(png, &out, append, no_flush);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bit_depth, s.colour_type,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(s.palette.data()), int(s.palette.size() / 3));
    // Grey and RGB take one transparent colour, two bytes per sample with the high byte first: {1,
    // 2} is 258. Grey needs 2 bytes here and RGB 6; indexed files pass one alpha byte per palette
    // entry instead.
    if (!s.transparent.empty()) {
        png_color_16 colour{};
        if (s.colour_type == 0) colour.gray = png_uint_16(s.transparent[0] << 8 | s.transparent[1]);
        if (s.colour_type == 2) {
            colour.red = png_uint_16(s.transparent[0] << 8 | s.transparent[1]);
            colour.green = png_uint_16(s.transparent[2] << 8 | s.transparent[3]);
            colour.blue = png_uint_16(s.transparent[4] << 8 | s.transparent[5]);
        }
        if (s.colour_type == 3)
            png_set_tRNS(png, info, s.transparent.data(), int(s.transparent.size()), nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    png_write_info(png, info);
    // Rows are given whole even for Adam7; libpng picks out the pixels of each pass itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

size_t find_chunk(const std::vector<uint8_t>& png, const char* type) {
    // The 8 signature bytes come before the first chunk.
    size_t at = 8;
    while (at + 8 <= png.size()) {
        const uint32_t length = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 |
                                uint32_t(png[at + 2]) << 8 | png[at + 3];
        if (std::string(png.begin() + long(at + 4), png.begin() + long(at + 8)) == type) return at;
        // Length, type and CRC take 12 bytes beside the body: an IHDR at 8 with 13 bytes of body
        // puts the next chunk at 33.
        at += 12 + length;
    }
    return std::string::npos;
}

// Width and height are the first two big-endian fields of the body, at offsets 8 and 12 from the
// chunk's start. The file must already hold an IHDR.
void set_ihdr_size(std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
    const size_t at = find_chunk(png, "IHDR");
    for (int i = 0; i < 4; i++) {
        png[at + 8 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
        png[at + 12 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
    }
    set_crc(png, at);
}

void set_crc(std::vector<uint8_t>& png, size_t at) {
    const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
    // The CRC covers type and body but not the length field, hence the start at 4 and the 4 added
    // to the length.
    const uint32_t crc = uint32_t(crc32(0, png.data() + at + 4, uInt(4 + length)));
    for (size_t i = 0; i < 4; i++) png[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
}

void add_chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    const size_t at = png.size();
    for (int i = 0; i < 4; i++) png.push_back(uint8_t(body.size() >> (24 - 8 * i)));
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    // Leaves room for the CRC, which set_crc writes in place.
    png.resize(png.size() + 4);
    set_crc(png, at);
}

std::vector<uint8_t> indexed_with_extra_data(int w, int h, uint64_t extra_zeros, size_t idat_size) {
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Only the low byte of each size is stored, so w and h must be 1 to 255.
    const std::vector<uint8_t> ihdr{0, 0, 0, uint8_t(w), 0, 0, 0, uint8_t(h), 8, 3, 0, 0, 0};
    add_chunk(png, "IHDR", ihdr);
    std::vector<uint8_t> greys;
    for (int n = 0; n < 256; n++) greys.insert(greys.end(), 3, uint8_t(n));
    add_chunk(png, "PLTE", greys);
    std::vector<uint8_t> rows;
    for (int y = 0; y < h; y++) {
        rows.push_back(0);  // no filter
        for (int x = 0; x < w; x++) rows.push_back(uint8_t(x + 16 * y));
    }
    // After a full flush deflate starts afresh, so every further MiB of
    // zeros compresses to the same bytes: those are made once and repeated,
    // and the stream is closed by hand (an empty final block, then the
    // Adler-32 of all it holds), so that a GiB of zeros costs no GiB of work.
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<uint8_t> data, out(1 << 16);
    const std::vector<uint8_t> zeros(1 << 20, 0);
    // Appends the compressed form of n bytes to data and returns just the part added. A full
    // output buffer may mean more is waiting, so deflate runs again until it leaves space over.
    auto squeeze = [&](const uint8_t* in, size_t n) {
        const size_t before = data.size();
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = uInt(n);
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, Z_FULL_FLUSH);
            data.insert(data.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
        return std::vector<uint8_t>(data.begin() + long(before), data.end());
    };
    // The zlib header comes out with this first call, so it cannot get into the piece repeated
    // below.
    squeeze(rows.data(), rows.size());
    std::vector<uint8_t> piece;
    // For 2.5 MiB, the first MiB is compressed and kept, the second is a copy of it, and the last
    // half is compressed by itself.
    for (uint64_t left = extra_zeros; left > 0;) {
        const size_t n = left < zeros.size() ? size_t(left) : zeros.size();
        if (n == zeros.size() && !piece.empty()) data.insert(data.end(), piece.begin(), piece.end());
        else if (n == zeros.size()) piece = squeeze(zeros.data(), n);
        else squeeze(zeros.data(), n);
        left -= n;
    }
    deflateEnd(&z);
    // The low bits of 0x03 are the final flag and the fixed-code type; the seven zero bits after
    // them end the block. The last flush left the stream on a byte boundary, so whole bytes can
    // follow.
    data.push_back(0x03);  // a final block of fixed codes holding nothing
    data.push_back(0x00);
    // One MiB of zeros gives b = 1048576 % 65521 = 240; no zeros give 1, the checksum of nothing.
    const uLong zeros_adler = uLong(extra_zeros % 65521) << 16 | 1;  // b counts the bytes, a stays 1
    const uLong adler = adler32_combine64(adler32(1, rows.data(), uInt(rows.size())), zeros_adler,
                                          z_off64_t(extra_zeros));
    for (int i = 0; i < 4; i++) data.push_back(uint8_t(adler >> (24 - 8 * i)));
    // Cuts wherever the size falls, since readers join the IDAT bodies: 2500 bytes at 1000 make
    // chunks of 1000, 1000 and 500. idat_size must not be 0, or the loop would not advance.
    for (size_t at = 0; at < data.size(); at += idat_size)
        add_chunk(png, "IDAT", {data.begin() + long(at), data.begin() + long(std::min(data.size(), at + idat_size))});
    add_chunk(png, "IEND", {});
    return png;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace png_maker
