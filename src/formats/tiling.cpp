// A sheet of copies of a picture, as the tiled background shows it.
#include "formats/formats.h"

namespace formats {

picture tiled(const picture& pic, int across, int down) {
    picture sheet;
    if (across < 1 || down < 1) return sheet;
    sheet.width = pic.width * across;
    sheet.height = pic.height * down;
    sheet.palette = pic.palette;
    sheet.colours8 = pic.colours8;
    sheet.colours = pic.colours;
    sheet.alpha = pic.alpha;
    sheet.indices.resize(size_t(sheet.width) * size_t(sheet.height));
    for (int y = 0; y < sheet.height; y++)
        for (int x = 0; x < sheet.width; x++)
            sheet.indices[size_t(y) * size_t(sheet.width) + size_t(x)] =
                pic.indices[size_t(y % pic.height) * size_t(pic.width) + size_t(x % pic.width)];
    return sheet;
}

}  // namespace formats
