// Writes a screenshot of the editor for the README: the showcase session run
// on the scripted host, its last screen with the arrow over it, enlarged by
// a whole factor with every emulated pixel a square block.
//
//   make_screenshot <output.png> [scale 1-8] [folder with MOSAK.MNU and 6X6.BLF]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "make_screenshot_session.h"
#include "platform/pc/pointer_image.h"

namespace {

// The arrow as the window draws it: black outline (colour 0), white fill (15).
void add_arrow(showcase::Screen& screen) {
    for (int row = 0; row < platform::cursor_height; row++)
        for (int col = 0; col < platform::cursor_width; col++) {
            const char c = platform::cursor_shape[row][col];
            const int x = screen.pointer_x + col, y = screen.pointer_y + row;
            if (c != ' ' && x < 320 && y < 200) screen.pixels[x + 320 * y] = c == 'X' ? 0 : 15;
        }
}

std::vector<uint8_t> enlarged(const uint8_t* pixels, int scale) {
    std::vector<uint8_t> out(size_t(320 * scale) * size_t(200 * scale));
    for (int y = 0; y < 200 * scale; y++)
        for (int x = 0; x < 320 * scale; x++)
            out[size_t(y) * size_t(320 * scale) + size_t(x)] = pixels[x / scale + 320 * (y / scale)];
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: make_screenshot <output.png> [scale 1-8] [data folder]\n");
        return 2;
    }
    const int scale = argc > 2 ? std::atoi(argv[2]) : 3;
    if (scale < 1 || scale > 8) {
        std::fprintf(stderr, "make_screenshot: the scale must be 1 to 8\n");
        return 2;
    }
    // The session runs in the data folder; the output is named from here.
    const std::string output = std::filesystem::absolute(argv[1]).string();
    static showcase::Screen screen;
    if (!showcase::run("make_screenshot", argc > 3 ? argv[3] : ".", screen)) return 1;
    add_arrow(screen);
    return showcase::write_png("make_screenshot", output, enlarged(screen.pixels, scale), 320 * scale,
                               200 * scale, screen)
               ? 0
               : 1;
}
