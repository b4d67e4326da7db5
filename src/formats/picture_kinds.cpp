/*
 * Tells picture formats apart by leading bytes or by a name's ending, and gives the kind as a
 * string literal, so callers have nothing to free. The content tests check the length before they
 * read, so an empty or short vector is simply no match.
 */
#include "formats/picture_kinds.h"

#include <cctype>
#include <cstring>

namespace formats {

namespace {

bool begins_with(const std::vector<uint8_t>& bytes, size_t at, const char* text, size_t n) {
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

// The caller makes sure that at + 3 is in range. Each byte becomes unsigned before its shift, as a
// promoted int would overflow at << 24 from 128 up. Bytes 36 00 01 00 (hex) give 65590.
uint32_t little_endian32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// "BM" alone would also begin a 66 x 77 picture file: a bitmap is known by
// its header, whose file size is the file's own and whose second header has
// one of the sizes the format defines.
bool is_bitmap(const std::vector<uint8_t>& bytes) {
    // 18 bytes cover both fields read below, at 2 to 5 and at 14 to 17.
    if (!begins_with(bytes, 0, "BM", 2) || bytes.size() < 18) return false;
    const uint32_t header = little_endian32(bytes, 14);
    const bool known_header = header == 12 || header == 40 || header == 52 || header == 56 ||
                              header == 64 || header == 108 || header == 124;
    return known_header && little_endian32(bytes, 2) == bytes.size();
}

}  // namespace

bool has_png_signature(const std::vector<uint8_t>& bytes) {
    return begins_with(bytes, 0, "\x89PNG\r\n\x1a\n", 8);
}

const char* other_picture_kind(const std::vector<uint8_t>& bytes) {
    if (begins_with(bytes, 0, "\xFF\xD8\xFF", 3)) return "JPEG";
    if (begins_with(bytes, 0, "GIF87a", 6) || begins_with(bytes, 0, "GIF89a", 6)) return "GIF";
    if (is_bitmap(bytes)) return "BMP";
    // RIFF also wraps WAV and AVI, so the tag at byte 8, after the four size bytes, decides.
    if (begins_with(bytes, 0, "RIFF", 4) && begins_with(bytes, 8, "WEBP", 4)) return "WebP";
    // These marks contain a zero byte, so the length is passed and not measured with strlen.
    if (begins_with(bytes, 0, "II*\0", 4) || begins_with(bytes, 0, "MM\0*", 4)) return "TIFF";
    if (begins_with(bytes, 0, "qoif", 4)) return "QOI";
    return nullptr;
}

const char* other_picture_kind_of_name(const std::string& name) {
    static const struct {
        const char* ending;
        const char* kind;
    } endings[] = {{".jpg", "JPEG"}, {".jpeg", "JPEG"}, {".jpe", "JPEG"}, {".jfif", "JPEG"},
                   {".gif", "GIF"},  {".bmp", "BMP"},   {".dib", "BMP"},  {".webp", "WebP"},
                   {".tif", "TIFF"}, {".tiff", "TIFF"}, {".qoi", "QOI"}};
    for (const auto& e : endings) {
        const size_t n = std::strlen(e.ending);
        // Keeps the subtraction below from wrapping round. "Photo.JPG" is compared with ".jpg"
        // from 9 - 4 = 5; only the name is lowered, so the table's endings must be lower case.
        if (name.size() < n) continue;
        bool same = true;
        for (size_t i = 0; i < n && same; i++)
            same = std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) == e.ending[i];
        if (same) return e.kind;
    }
    return nullptr;
}

}  // namespace formats
