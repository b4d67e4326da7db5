// Frames as RGB PNG files, for a person to look at.
#include "formats/frame_png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace formats {

namespace {

// Cut down as a VGA monitor shows it (the window does the same), not rounded
// as exported PNG palettes are: frames compare with the window.
uint8_t shown8(uint8_t v) { return uint8_t(((v & 63) * 255) / 63); }

}  // namespace


bool write_frame_png(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t palette[256][3]) {
    if (!pixels || width <= 0 || height <= 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return false;
    }
    std::vector<png_byte> row(size_t(width) * 3);
    // libpng reports errors by long jump; nothing here needs unwinding.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; y++) {
        const uint8_t* src = pixels + size_t(y) * size_t(width);
        for (int x = 0; x < width; x++) {
            const uint8_t* rgb = palette[src[x]];
            row[size_t(x) * 3 + 0] = shown8(rgb[0]);
            row[size_t(x) * 3 + 1] = shown8(rgb[1]);
            row[size_t(x) * 3 + 2] = shown8(rgb[2]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace formats
