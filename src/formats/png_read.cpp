// Any PNG in, all through libpng, from memory. The size limits are libpng's
// own, so a huge image is refused from its header, before any pixel memory.
// The file is handed to libpng's progressive reader a chunk at a time, and
// reading stops with the chunk that holds the last row: what follows (more
// compressed data, chunks, IEND) is never looked at, so no file takes longer
// than its own length, and one that lacks its IEND still reads.
#include <png.h>

#include <cstring>
#include <utility>

#include "formats/formats.h"

namespace formats {

namespace {

// Larger ancillary chunks (profiles, compressed text) are refused: nothing
// here reads them, and their compressed form can inflate without bound.
constexpr png_alloc_size_t largest_chunk = 1 << 20;

struct decoded {
    png_uint_32 width = 0, height = 0;
    bool indexed = false;
    int last_pass = 0;
    std::vector<uint8_t> pixels;  // one index, or red, green, blue, alpha, a pixel
    std::vector<png_bytep> rows;
    png_color palette[256] = {};
    int colours = 0;
    std::vector<uint8_t> alpha;  // tRNS of an indexed image
    std::string tiles_text;      // a tile set's sheet's own chunk
    bool complete = false;  // the last row of the last pass is in
    bool ended = false;     // IEND came
    bool over_limit = false;
    const char* damage = nullptr;  // what a warning said was wrong with the data
    char message[128] = "";
};

void on_error(png_structp png, png_const_charp message) {
    decoded* out = static_cast<decoded*>(png_get_error_ptr(png));
    std::strncpy(out->message, message, sizeof out->message - 1);
    png_longjmp(png, 1);
}

// Warnings are silent but for three: the size limit, which libpng reports
// as a warning before it refuses the header, and bad compressed data, which
// the progressive reader only warns of.
void on_warning(png_structp png, png_const_charp message) {
    decoded* out = static_cast<decoded*>(png_get_error_ptr(png));
    if (std::strstr(message, "exceeds user limit")) out->over_limit = true;
    if (std::strstr(message, "Truncated compressed data")) out->damage = "IDAT: bad compressed data";
    if (std::strstr(message, "ADLER32")) out->damage = "IDAT: incorrect data check";
}

void on_info(png_structp png, png_infop info) {
    decoded* out = static_cast<decoded*>(png_get_progressive_ptr(png));
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    png_textp texts = nullptr;
    int count = 0;
    if (png_get_text(png, info, &texts, &count) > 0)
        for (int n = 0; n < count; n++)
            if (std::strcmp(texts[n].key, tiles_keyword) == 0 && texts[n].text)
                out->tiles_text.assign(texts[n].text, std::min<size_t>(texts[n].text_length, 32));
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
    out->last_pass = png_set_interlace_handling(png) - 1;
    png_read_update_info(png, info);

    const size_t row_bytes = png_get_rowbytes(png, info);
    out->pixels.resize(row_bytes * out->height);
    out->rows.resize(out->height);
    for (png_uint_32 y = 0; y < out->height; y++) out->rows[y] = out->pixels.data() + row_bytes * y;
}

// Every pass hands over every row of the picture, with no data for the rows
// it does not touch.
void on_row(png_structp png, png_bytep row, png_uint_32 y, int pass) {
    decoded* out = static_cast<decoded*>(png_get_progressive_ptr(png));
    if (y >= out->height) return;
    png_progressive_combine_row(png, out->rows[y], row);
    if (pass == out->last_pass && y + 1 == out->height) out->complete = true;
}

void on_end(png_structp png, png_infop) { static_cast<decoded*>(png_get_progressive_ptr(png))->ended = true; }

// Where the chunk starting at `at` ends (its CRC included), or the end of
// the file when its length runs past it.
size_t chunk_end(const std::vector<uint8_t>& bytes, size_t at) {
    if (at >= bytes.size() || bytes.size() - at < 4) return bytes.size();
    const size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 |
                          bytes[at + 3];
    const size_t left = bytes.size() - at;
    return length > left || left - length < 12 ? bytes.size() : at + 12 + length;
}

// Every object that outlives a long jump lives in the caller's frame.
bool decode(const std::vector<uint8_t>& bytes, decoded* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, out, on_error, on_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, largest_png_side, largest_png_side);
    png_set_chunk_malloc_max(png, largest_chunk);
    png_set_progressive_read_fn(png, out, on_info, on_row, on_end);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Mutated bytes would almost all stop at the checksum, short of the
    // decoding behind it.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    // The signature, then one whole chunk at a time.
    for (size_t at = 0, end = 8; at < bytes.size() && !out->complete && !out->ended;
         at = end, end = chunk_end(bytes, at)) {
        uint8_t* from = const_cast<uint8_t*>(bytes.data()) + at;
        png_process_data(png, info, from, (end < bytes.size() ? end : bytes.size()) - at);
    }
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
    decoded d;
    const bool read = decode(bytes, &d);
    if (!read || !d.complete || d.damage) {
        // A file that stops before its last row is incomplete, unless it said
        // it ended there (IEND) or its data was found damaged.
        const bool cut_short = read && !d.complete && !d.ended && !d.damage;
        result.error = d.over_limit ? fault::too_large : cut_short ? fault::incomplete : fault::damaged;
        result.detail = !read ? d.message : d.damage ? d.damage : "Not enough image data";
        return result;
    }
    picture& pic = result.pic;
    pic.tiles_text = std::move(d.tiles_text);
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
