// Shared helpers for the font tests: the font source read independently of
// the build tool, small font files written on the spot, and a clean slate
// (no font loaded, allocations allowed) around every test.
#pragma once
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

namespace font_test {

// Glyph rows of '#' and '.', per code.
using SourceGlyph = std::vector<std::string>;

inline std::vector<SourceGlyph> read_source() {
    std::ifstream in(std::string(MOSAK_SOURCE_DIR) + "/data/6x6-font.txt");
    std::vector<SourceGlyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.rfind("//", 0) == 0) continue;
        if (line[0] == '#' || line[0] == '.') {
            if (!glyphs.empty()) glyphs.back().push_back(line);
        } else {
            EXPECT_EQ(std::stoi(line), int(glyphs.size())) << "header: " << line;
            glyphs.emplace_back();
        }
    }
    return glyphs;
}

inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::vector<uint8_t> read_bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
    std::fclose(f);
    return bytes;
}

// A font file of w x h glyphs whose bitmap is `bitmap_bytes` bytes of `fill`
// (the full bitmap is 32 * w * h bytes).
inline std::vector<uint8_t> font_file(uint8_t w, uint8_t h, long bitmap_bytes, uint8_t fill = 0) {
    std::vector<uint8_t> bytes{w, h};
    bytes.resize(size_t(2 + bitmap_bytes), fill);
    return bytes;
}

// Builds a font in memory as load_font would leave it, glyph n's pixel i
// being ink when pattern(n, i) is true.
template <class Pattern>
void make_font(uint8_t w, uint8_t h, Pattern pattern) {
    unload_font();
    font = static_cast<uint8_t**>(platform::allocate(256 * sizeof(uint8_t*)));
    xfontsize = w;
    yfontsize = h;
    for (int n = 0; n < 256; ++n) {
        font[n] = static_cast<uint8_t*>(platform::allocate(w * h + 2));
        font[n][0] = w;
        font[n][1] = h;
        for (int i = 0; i < w * h; ++i) font[n][2 + i] = pattern(n, i) ? 1 : 0;
    }
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::allow_allocations();
        unload_font();
        baseline_blocks = platform::blocks_live();
    }
    void TearDown() override {
        platform::allow_allocations();
        unload_font();
        for (const std::string& p : temp_files) std::remove(p.c_str());
    }
    // A file name in the working folder, removed after the test; the process
    // id keeps tests that ctest runs side by side apart.
    std::string temp(const std::string& name) {
        std::string path = "font-test-" + std::to_string(getpid()) + "-" + name;
        temp_files.push_back(path);
        return path;
    }
    long baseline_blocks = 0;
    std::vector<std::string> temp_files;
};

}  // namespace font_test
