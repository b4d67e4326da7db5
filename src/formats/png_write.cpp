// Indexed PNG out, all through libpng, into memory: the caller saves the
// bytes with the one file writer.
#include <png.h>

#include "formats/formats.h"

namespace formats {

namespace {

void append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void no_flush(png_structp) {}

// Everything libpng touches lives in the caller's frame: a long jump out of
// this one skips no destructor.
bool encode(const picture& pic, std::vector<uint8_t>* out, const png_color* colours) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, append, no_flush);
    png_set_IHDR(png, info, png_uint_32(pic.width), png_uint_32(pic.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < pic.height; y++)
        png_write_row(png, pic.indices.data() + size_t(y) * size_t(pic.width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> write_png(const picture& pic) {
    std::vector<uint8_t> out;
    if (pic.width < 1 || pic.height < 1 || pic.indices.size() != size_t(pic.width) * size_t(pic.height))
        return out;
    png_color colours[256];
    for (int n = 0; n < 256; n++) {
        colours[n].red = widen6(pic.palette[size_t(3 * n)] & 63);
        colours[n].green = widen6(pic.palette[size_t(3 * n + 1)] & 63);
        colours[n].blue = widen6(pic.palette[size_t(3 * n + 2)] & 63);
    }
    if (!encode(pic, &out, colours)) out.clear();
    return out;
}

}  // namespace formats
