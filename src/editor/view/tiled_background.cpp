// The tiled background: every free part of the screen repeats the pattern,
// in phase with the pattern area so that its seams show. With "Show Set" on
// it lays out the tile set instead: the copy i tiles right and j tiles down
// from the pattern area's own shows tile (current + i + j) mod n.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/editor.h"
#include "editor/files/tile_set.h"
#include "graphics/copy_bytes.h"
#include "graphics/graphics.h"
#include "platform/pc/alloc.h"

namespace {

// The background's rectangles, each handed to paint(x1, y1, x2, y2) with its
// corners as erase takes them (in either order, clamped into the screen).
template <class Paint>
void for_each_rectangle(Paint paint) {
    const int16_t gs = grid_showing;
    const int16_t maxgx = static_cast<int16_t>(gridx + xgridsize * scale + 2 - gs);
    const int16_t maxgy = static_cast<int16_t>(gridy + ygridsize * scale + 2 - gs);

    // A rectangle from the top of the screen, but never over the menu titles
    // (columns 0 to maxmenux of the bar): where it meets them it starts below
    // the bar, and right of them it keeps the bar's rows.
    auto beside_titles = [&](int16_t x1, int16_t x2, int16_t y2) {
        if (x1 > maxmenux) {
            paint(x1, 0, x2, y2);
            return;
        }
        const int16_t bar_bottom = static_cast<int16_t>(maxmenuy - 1 < y2 ? maxmenuy - 1 : y2);
        if (maxmenux < x2) paint(static_cast<int16_t>(maxmenux + 1), 0, x2, bar_bottom);
        if (maxmenuy <= y2) paint(x1, maxmenuy, x2, y2);
    };

    // Titles reaching past column 217 leave nothing to tile right of them; a
    // reversed rectangle would tile over the titles and the strip instead.
    if (maxmenux + 1 <= 218)
        paint(static_cast<int16_t>(maxmenux + 1), 0, 218, static_cast<int16_t>(maxmenuy - 1));
    beside_titles(220, 300, 4);
    paint(0, gridy, static_cast<int16_t>(gridx - 1), static_cast<int16_t>(maxgy - 1));
    // Only a 213-pixel grid without lines reaches column 220, the strip's frame.
    const int16_t left_of_strip = maxgx < 219 ? maxgx : 219;
    paint(0, maxmenuy, left_of_strip, static_cast<int16_t>(gridy - 1));
    if (maxgy >= 86) {
        paint(maxgx, 86, 319, maxgy);
        paint(0, maxgy, 319, 199);
    } else {
        // A wide, short grid ends above the strip's last row: the piece right
        // of it would turn upside down and, like the band below the grid,
        // tile over the strip. Below the grid, stop left of the strip until
        // row 86.
        paint(0, maxgy, 219, 85);
        paint(0, 86, 319, 199);
    }
    beside_titles(301, 319, 86);
    // A grid frame ending at column 219 leaves only that column above the grid.
    if (maxgx <= 219)
        beside_titles(maxgx, 219, 86);
    else
        beside_titles(219, 219, static_cast<int16_t>(gridy - 1));
}

int32_t floor_div(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The tiles every screen row needs, side by side. Along a row of copies
// (fixed j) the tile index rises by one a copy, and each row of copies starts
// one tile further on, so one strip of the tiles k_min..k_max after the
// current one serves every row: screen column x of copy row j is strip column
// (x - pattern_x) + (j - k_min) * w, and a rectangle's row is one copy.
class set_strip {
public:
    set_strip() : pixels_(buffer()) {
        const int32_t w = xgridsize, h = ygridsize, n = tile_count();
        const int32_t i_min = floor_div(-pattern_x, w), j_min = floor_div(-pattern_y, h);
        const int32_t i_max = floor_div(319 - pattern_x, w), j_max = floor_div(199 - pattern_y, h);
        k_min_ = i_min + j_min;
        const int32_t tiles = i_max + j_max - k_min_ + 1;
        width_ = tiles * w;
        if (pixels_.size() < size_t(width_) * size_t(h)) pixels_.resize(size_t(width_) * size_t(h));
        // The first n tiles (or fewer) from the set; the rest of each row
        // repeats them, one doubling at a time.
        const int32_t distinct = n < tiles ? n : tiles;
        for (int32_t t = 0; t < distinct; t++) {
            const int16_t k = tile_in_layout(int16_t(n), tile_on_view(), k_min_ + t, 0);
            const uint8_t* kept = kept_tile(k);
            for (int32_t y = 0; y < h; y++) {
                const uint8_t* from = kept ? kept + y * w : vmem + (pattern_y + y) * 320 + pattern_x;
                std::memcpy(&pixels_[size_t(y * width_ + t * w)], from, size_t(w));
            }
        }
        for (int32_t y = 0; y < h; y++) {
            uint8_t* row = &pixels_[size_t(y * width_)];
            for (int32_t done = distinct * w; done < width_;) {
                const int32_t n_bytes = std::min(done, width_ - done);
                std::memcpy(row + done, row, size_t(n_bytes));
                done += n_bytes;
            }
        }
    }

    void paint(int16_t x1, int16_t y1, int16_t x2, int16_t y2) const {
        const int32_t w = xgridsize, h = ygridsize;
        const int32_t left = std::clamp<int32_t>(std::min(x1, x2), 0, 319);
        const int32_t right = std::clamp<int32_t>(std::max(x1, x2), 0, 319);
        const int32_t top = std::clamp<int32_t>(std::min(y1, y2), 0, 199);
        const int32_t bottom = std::clamp<int32_t>(std::max(y1, y2), 0, 199);
        const int32_t run = right - left + 1;
        int32_t j = floor_div(top - pattern_y, h);
        int32_t py = top - pattern_y - j * h;
        for (int32_t y = top; y <= bottom; y++) {
            const int32_t column = (left - pattern_x) + (j - k_min_) * w;
            graphics::copy_bytes(vmem + y * 320 + left, &pixels_[size_t(py * width_ + column)], run);
            if (++py == h) py = 0, j++;
        }
    }

private:
    // One buffer for every redraw: it is never smaller than the last strip,
    // and what it held is all written over before it is read.
    static std::vector<uint8_t>& buffer() {
        static std::vector<uint8_t> kept;
        return kept;
    }

    int32_t k_min_ = 0, width_ = 0;
    std::vector<uint8_t>& pixels_;
};

bool drawn = false;

}  // namespace

bool tiled_background_drawn() { return drawn; }
void tiled_background_cleared() { drawn = false; }

void update_pattern() {
    if (show_set && tile_count() > 1) {
        const set_strip strip;
        // While the view keeps to another tile, the pattern area holds the
        // current one, which its copy in the layout would paint over.
        std::vector<uint8_t> own;
        const size_t w = size_t(xgridsize);
        if (tile_on_view() != current_tile())
            for (int16_t y = 0; y < ygridsize; y++) {
                const uint8_t* row = vmem + (pattern_y + y) * 320 + pattern_x;
                own.insert(own.end(), row, row + w);
            }
        for_each_rectangle(
            [&](int16_t x1, int16_t y1, int16_t x2, int16_t y2) { strip.paint(x1, y1, x2, y2); });
        for (size_t y = 0; y * w < own.size(); y++)
            std::memcpy(vmem + (pattern_y + y) * 320 + pattern_x, &own[y * w], w);
        drawn = true;
        return;
    }
    auto* picture = static_cast<uint8_t*>(
        platform::allocate(static_cast<std::size_t>(xgridsize) * static_cast<std::size_t>(ygridsize) + 2));
    if (!picture) return;
    get(pattern_x, pattern_y, static_cast<int16_t>(pattern_x - 1 + xgridsize),
        static_cast<int16_t>(pattern_y - 1 + ygridsize), picture);
    const int16_t xoff = static_cast<int16_t>(xgridsize - (pattern_x % xgridsize));
    const int16_t yoff = static_cast<int16_t>(ygridsize - (pattern_y % ygridsize));
    for_each_rectangle([&](int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        erase(x1, y1, x2, y2, xoff, yoff, picture);
    });
    drawn = true;
    platform::release(picture);
}
