// Any PNG in, all through libpng, from memory. The size limits are libpng's
// own, so a huge image is refused from its header, before any pixel memory.
#include <png.h>

#include <cstring>
#include <utility>

#include "formats/formats.h"

namespace formats {

namespace {

// Larger ancillary chunks (profiles, compressed text) are refused: nothing
// here reads them, and their compressed form can inflate without bound.
constexpr png_alloc_size_t largest_chunk = 1 << 20;

struct source {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
    bool ran_out = false;
    bool over_limit = false;
    char message[128] = "";
};

struct decoded {
    png_uint_32 width = 0, height = 0;
    bool indexed = false;
    std::vector<uint8_t> pixels;  // one index, or red, green, blue, alpha, a pixel
    std::vector<png_bytep> rows;
    png_color palette[256] = {};
    int colours = 0;
    std::vector<uint8_t> alpha;  // tRNS of an indexed image
};

void take(png_structp png, png_bytep data, size_t length) {
    source* in = static_cast<source*>(png_get_io_ptr(png));
    if (in->bytes->size() - in->at < length) {
        in->ran_out = true;
        png_error(png, "the file ends early");
    }
    std::memcpy(data, in->bytes->data() + in->at, length);
    in->at += length;
}

void on_error(png_structp png, png_const_charp message) {
    source* in = static_cast<source*>(png_get_error_ptr(png));
    std::strncpy(in->message, message, sizeof in->message - 1);
    png_longjmp(png, 1);
}

// Warnings are silent; the one that matters is the size limit, which
// libpng reports as a warning before it refuses the header.
void on_warning(png_structp png, png_const_charp message) {
    source* in = static_cast<source*>(png_get_error_ptr(png));
    if (std::strstr(message, "exceeds user limit")) in->over_limit = true;
}

// Every object that outlives a long jump lives in the caller's frame.
bool decode(source* in, decoded* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, in, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, largest_side, largest_side);
    png_set_chunk_malloc_max(png, largest_chunk);
    png_set_read_fn(png, in, take);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Mutated bytes would almost all stop at the checksum, short of the
    // decoding behind it.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    png_read_info(png, info);

    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (out->indexed) {
        png_set_packing(png);
        png_colorp colours = nullptr;
        if (png_get_PLTE(png, info, &colours, &out->colours) != 0)
            std::memcpy(out->palette, colours, sizeof(png_color) * size_t(out->colours));
        png_bytep alpha = nullptr;
        int alphas = 0;
        if (png_get_tRNS(png, info, &alpha, &alphas, nullptr) != 0 && alpha)
            out->alpha.assign(alpha, alpha + alphas);
    } else {
        png_set_expand(png);  // grey below 8 bits to 8; a transparent colour to alpha
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const size_t row_bytes = png_get_rowbytes(png, info);
    out->pixels.resize(row_bytes * out->height);
    out->rows.resize(out->height);
    for (png_uint_32 y = 0; y < out->height; y++) out->rows[y] = out->pixels.data() + row_bytes * y;
    png_read_image(png, out->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The first colour of `current` closest to (r, g, b), by squared distance
// in 8 bits a component.
uint8_t nearest(const int (&current)[256][3], int r, int g, int b) {
    int best = 0;
    long best_distance = -1;
    for (int n = 0; n < 256; n++) {
        const long dr = r - current[n][0], dg = g - current[n][1], db = b - current[n][2];
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) best = n, best_distance = distance;
    }
    return uint8_t(best);
}

void map_colours(const decoded& d, const palette6& current, picture* pic) {
    int widened[256][3];
    for (int n = 0; n < 256; n++)
        for (int c = 0; c < 3; c++) widened[n][c] = widen6(current[size_t(3 * n + c)] & 63);
    // Pictures repeat their colours: the last one answered is kept.
    uint32_t last = 0;
    uint8_t last_index = nearest(widened, 0, 0, 0);
    for (size_t n = 0; n < pic->indices.size(); n++) {
        const uint8_t* p = d.pixels.data() + 4 * n;
        if (p[3] == 0) {
            pic->indices[n] = 0;
            continue;
        }
        const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        if (rgb != last) last = rgb, last_index = nearest(widened, p[0], p[1], p[2]);
        pic->indices[n] = last_index;
    }
}

}  // namespace

read_result read_png(const std::vector<uint8_t>& bytes, const palette6& current) {
    read_result result;
    const size_t signature = bytes.size() < 8 ? bytes.size() : 8;
    if (bytes.empty() || png_sig_cmp(bytes.data(), 0, signature) != 0) {
        result.error = fault::not_png;
        return result;
    }
    source in;
    in.bytes = &bytes;
    decoded d;
    if (!decode(&in, &d)) {
        result.error = in.ran_out ? fault::incomplete : in.over_limit ? fault::too_large : fault::damaged;
        result.detail = in.message;
        return result;
    }
    picture& pic = result.pic;
    pic.width = int(d.width);
    pic.height = int(d.height);
    pic.palette = current;
    pic.colours8 = widened(current);
    result.indexed = d.indexed;
    if (d.indexed) {
        pic.indices = std::move(d.pixels);  // one byte a pixel once unpacked
        pic.colours = d.colours;
        pic.alpha = std::move(d.alpha);
        for (int n = 0; n < d.colours; n++) {
            const uint8_t rgb[3] = {d.palette[n].red, d.palette[n].green, d.palette[n].blue};
            for (size_t c = 0; c < 3; c++) {
                pic.colours8[size_t(3 * n) + c] = rgb[c];
                pic.palette[size_t(3 * n) + c] = narrow8(rgb[c]);
            }
        }
    } else {
        pic.indices.resize(size_t(pic.width) * size_t(pic.height));
        map_colours(d, current, &pic);
    }
    return result;
}

}  // namespace formats
