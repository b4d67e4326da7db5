// Indexed PNG out, all through libpng, into memory: the caller saves the
// bytes with the one file writer.
#include "formats/formats.h"
#include "formats/png_encode.h"

namespace formats {

namespace {

// libpng hands over the file piece by piece; the io pointer is the vector given to
// png_set_write_fn, and each piece goes at its end.
void append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given a null flush function, libpng would use its own, which takes the io pointer for a FILE;
// here it is a vector.
void no_flush(png_structp) {}

// Everything libpng touches lives in the caller's frame: a long jump out of
// this one skips no destructor.
bool encode(int width, int height, int colour_type, int channels, const png_color* colours, int entries,
            const std::vector<uint8_t>& alpha, const std::string& tiles_text, const uint8_t* rows,
            std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, append, no_flush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colours) png_set_PLTE(png, info, colours, entries);
    if (colours && !alpha.empty())
        png_set_tRNS(png, info, alpha.data(), int(alpha.size() < size_t(entries) ? alpha.size() : size_t(entries)),
                     nullptr);
    std::string keyword = tiles_keyword, text = tiles_text;
    png_text chunk{};
    if (!text.empty()) {
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        chunk.key = keyword.data();
        chunk.text = text.data();
        chunk.text_length = text.size();
        png_set_text(png, info, &chunk, 1);
    }
    png_write_info(png, info);
    const size_t row_bytes = size_t(width) * size_t(channels);
    for (int y = 0; y < height; y++) png_write_row(png, rows + size_t(y) * row_bytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> encode_png(int width, int height, int colour_type, int channels,
                                const png_color* colours, const uint8_t* rows) {
    std::vector<uint8_t> out;
    if (!encode(width, height, colour_type, channels, colours, 256, {}, {}, rows, &out)) out.clear();
    return out;
}

std::vector<uint8_t> write_png(const picture& pic) {
    std::vector<uint8_t> out;
    if (pic.width < 1 || pic.height < 1 || pic.indices.size() != size_t(pic.width) * size_t(pic.height))
        return out;
    const palette8 written = kept_where_shown(pic.palette, pic.colours8);
    png_color colours[256];
    for (int n = 0; n < 256; n++)
        colours[n] = {written[size_t(3 * n)], written[size_t(3 * n + 1)], written[size_t(3 * n + 2)]};
    // As many entries as the file read had, so that it comes back the same,
    // but never too few for a pixel.
    int entries = pic.colours >= 1 && pic.colours <= 256 ? pic.colours : 256;
    for (uint8_t index : pic.indices)
        if (index >= entries) entries = index + 1;
    if (!encode(pic.width, pic.height, PNG_COLOR_TYPE_PALETTE, 1, colours, entries, pic.alpha, pic.tiles_text, pic.indices.data(),
                &out))
        out.clear();
    return out;
}

}  // namespace formats
