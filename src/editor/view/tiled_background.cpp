// The tiled background: every free part of the screen repeats the pattern,
// in phase with the pattern area so that its seams show.
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

namespace {

// A rectangle from the top of the screen, but never over the menu titles
// (columns 0 to maxmenux of the bar): where it meets them it starts below the
// bar, and right of them it keeps the bar's rows.
void erase_beside_titles(int16_t x1, int16_t x2, int16_t y2, int16_t xoff, int16_t yoff,
                         uint8_t* picture) {
    if (x1 > maxmenux) {
        erase(x1, 0, x2, y2, xoff, yoff, picture);
        return;
    }
    const int16_t bar_bottom = static_cast<int16_t>(maxmenuy - 1 < y2 ? maxmenuy - 1 : y2);
    if (maxmenux < x2) erase(static_cast<int16_t>(maxmenux + 1), 0, x2, bar_bottom, xoff, yoff, picture);
    if (maxmenuy <= y2) erase(x1, maxmenuy, x2, y2, xoff, yoff, picture);
}

bool drawn = false;

}  // namespace

bool tiled_background_drawn() { return drawn; }
void tiled_background_cleared() { drawn = false; }

void update_pattern() {
    auto* picture = static_cast<uint8_t*>(
        platform::allocate(static_cast<std::size_t>(xgridsize) * static_cast<std::size_t>(ygridsize) + 2));
    if (!picture) return;
    get(pattern_x, pattern_y, static_cast<int16_t>(pattern_x - 1 + xgridsize),
        static_cast<int16_t>(pattern_y - 1 + ygridsize), picture);

    const int16_t gs = grid_showing;
    const int16_t maxgx = static_cast<int16_t>(gridx + xgridsize * scale + 2 - gs);
    const int16_t maxgy = static_cast<int16_t>(gridy + ygridsize * scale + 2 - gs);
    const int16_t xoff = static_cast<int16_t>(xgridsize - (pattern_x % xgridsize));
    const int16_t yoff = static_cast<int16_t>(ygridsize - (pattern_y % ygridsize));

    // Titles reaching past column 217 leave nothing to tile right of them; a
    // reversed rectangle would tile over the titles and the strip instead.
    if (maxmenux + 1 <= 218)
        erase(static_cast<int16_t>(maxmenux + 1), 0, 218, static_cast<int16_t>(maxmenuy - 1), xoff, yoff,
              picture);
    erase_beside_titles(220, 300, 4, xoff, yoff, picture);
    erase(0, gridy, static_cast<int16_t>(gridx - 1), static_cast<int16_t>(maxgy - 1), xoff, yoff, picture);
    // Only a 213-pixel grid without lines reaches column 220, the strip's frame.
    const int16_t left_of_strip = maxgx < 219 ? maxgx : 219;
    erase(0, maxmenuy, left_of_strip, static_cast<int16_t>(gridy - 1), xoff, yoff, picture);
    if (maxgy >= 86) {
        erase(maxgx, 86, 319, maxgy, xoff, yoff, picture);
        erase(0, maxgy, 319, 199, xoff, yoff, picture);
    } else {
        // A wide, short grid ends above the strip's last row: the piece right
        // of it would turn upside down and, like the band below the grid,
        // tile over the strip. Below the grid, stop left of the strip until
        // row 86.
        erase(0, maxgy, 219, 85, xoff, yoff, picture);
        erase(0, 86, 319, 199, xoff, yoff, picture);
    }
    erase_beside_titles(301, 319, 86, xoff, yoff, picture);
    // A grid frame ending at column 219 leaves only that column above the grid.
    if (maxgx <= 219)
        erase_beside_titles(maxgx, 219, 86, xoff, yoff, picture);
    else
        erase_beside_titles(219, 219, static_cast<int16_t>(gridy - 1), xoff, yoff, picture);

    platform::release(picture);
    drawn = true;
}
