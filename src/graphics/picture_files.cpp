// Picture files: the picture's bytes as they lie in memory.
#include <cstdio>

#include "graphics/graphics.h"
#include "platform/files/named_files.h"
#include "platform/files/safe_file.h"

namespace {

int32_t picture_bytes(const uint8_t* image) { return int32_t(image[0]) * int32_t(image[1]) + 2; }

}  // namespace

bool savepic(const uint8_t* image, int32_t arraysize, const char* filename) {
    int32_t n = picture_bytes(image);
    if (arraysize < n) n = arraysize;
    if (n < 0) n = 0;
    return platform::save_file(filename, image, size_t(n));
}

bool loadpic(uint8_t* image, int32_t arraysize, const char* filename) {
    if (!filename || arraysize < 2) return false;
    FILE* in = platform::open_named_file(filename);
    if (!in) return false;
    // At end of file the header bytes read as 255, the low byte of EOF.
    const int w = std::fgetc(in);
    const int h = std::fgetc(in);
    image[0] = uint8_t(w);
    image[1] = uint8_t(h);
    bool ok = w != EOF && h != EOF;
    int32_t size = picture_bytes(image);
    if (size > arraysize) size = arraysize;
    const size_t want = size_t(size - 2);
    ok = std::fread(image + 2, 1, want, in) == want && ok;
    std::fclose(in);
    return ok;
}
