// Writes the program's icon: the showcase pattern, 16 x 16, laid three by
// three copies edge to edge, so the icon is the pattern tiled as the editor
// tiles it.
//
//   make_icon <output.png> [folder with MOSAK.MNU and 6X6.BLF]
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "make_screenshot_session.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_icon <output.png> [data folder]\n");
        return 2;
    }
    const std::string output = std::filesystem::absolute(argv[1]).string();
    static showcase::Screen screen;
    if (!showcase::run("make_icon", argc > 2 ? argv[2] : ".", screen)) return 1;
    constexpr int side = 48;
    std::vector<uint8_t> icon(side * side);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++)
            icon[size_t(x + side * y)] =
                screen.pixels[220 + x % screen.pattern_width + 320 * (95 + y % screen.pattern_height)];
    return showcase::write_png("make_icon", output, icon, side, side, screen) ? 0 : 1;
}
