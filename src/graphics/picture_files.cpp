// Picture files: the picture's bytes as they lie in memory.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/graphics.h"

namespace {

int32_t picture_bytes(const uint8_t* image) { return int32_t(image[0]) * int32_t(image[1]) + 2; }

// Writes `n` bytes to a fresh file beside `filename` and returns its name, or
// an empty string (with nothing left behind) when any step fails.
std::string write_temporary(const char* filename, const uint8_t* bytes, int32_t n) {
    // A short name in the target's folder, so the rename stays on one file
    // system and a name near the length limit still fits.
    const std::string path(filename);
    const size_t slash = path.rfind('/');
    std::string name = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                       ".mosak-XXXXXX";
    const int fd = mkstemp(&name[0]);
    if (fd < 0) return {};
    // mkstemp makes the file private; give it the mode a plain create would.
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    FILE* out = fdopen(fd, "wb");
    if (!out) {
        close(fd);
        unlink(name.c_str());
        return {};
    }
    ok = ok && std::fwrite(bytes, 1, size_t(n), out) == size_t(n);
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        unlink(name.c_str());
        return {};
    }
    return name;
}

}  // namespace

bool savepic(const uint8_t* image, int32_t arraysize, const char* filename) {
    if (!filename || !*filename) return false;
    int32_t n = picture_bytes(image);
    if (arraysize < n) n = arraysize;
    if (n < 0) n = 0;
    // The old file stays in place until the new one is complete.
    const std::string temporary = write_temporary(filename, image, n);
    if (temporary.empty()) return false;
    if (std::rename(temporary.c_str(), filename) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool loadpic(uint8_t* image, int32_t arraysize, const char* filename) {
    if (!filename || arraysize < 2) return false;
    FILE* in = std::fopen(filename, "rb");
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
