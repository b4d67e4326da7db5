/*
 * Keeps a document's tiles as pixel arrays while the current one lives in video memory, its own
 * entry left empty. Switching, adding and deleting copy pixels between the two, so the pattern
 * area must be stored before another tile is drawn over it. Those copies use the grid size of the
 * moment, so after a resize or turn the kept tiles must be converted before one is shown. Edits to
 * the set move a generation counter; switching tiles does not.
 */
#include "editor/files/tile_set.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"

bool show_set = false;

namespace {

// One entry a tile; the current one's is left empty while it is on the screen.
std::vector<std::vector<uint8_t>> tiles(1);
int16_t current = 0;
uint64_t generation = 0;
int16_t viewed = -1;

// The screen holds one byte a pixel, 320 to a row, so the pattern's rows are not contiguous and
// are copied one by one.
uint8_t* area_row(int16_t y) { return vmem + (pattern_y + y) * 320 + pattern_x; }

std::vector<uint8_t> pattern_area() {
    const size_t w = size_t(xgridsize);
    std::vector<uint8_t> pixels(w * size_t(ygridsize));
    for (int16_t y = 0; y < ygridsize; y++) std::memcpy(pixels.data() + size_t(y) * w, area_row(y), w);
    return pixels;
}

void into_pattern_area(const std::vector<uint8_t>& pixels) {
    const size_t w = size_t(xgridsize);
    for (int16_t y = 0; y < ygridsize; y++) std::memcpy(area_row(y), pixels.data() + size_t(y) * w, w);
}

}  // namespace

int16_t tile_count() { return int16_t(tiles.size()); }
int16_t current_tile() { return current; }

// The pointer goes into the set's own storage: making tile k current or refitting it ends its use.
const uint8_t* kept_tile(int16_t k) {
    if (k < 0 || k >= tile_count() || k == current) return nullptr;
    return tiles[size_t(k)].data();
}

void reset_tiles() {
    if (tiles.size() > 1) generation++;
    tiles.assign(1, {});
    current = 0;
}

// With 3 tiles and tile 1 current, the copy goes into entry 1, an empty entry is inserted at 2,
// and 2 becomes current.
bool add_tile() {
    if (tile_count() >= tile_limit) return false;
    tiles[size_t(current)] = pattern_area();  // the copy stays on the screen
    tiles.insert(tiles.begin() + current + 1, std::vector<uint8_t>{});
    current++;
    generation++;
    return true;
}

bool delete_tile() {
    if (tile_count() <= 1) return false;
    tiles.erase(tiles.begin() + current);
    // After the erase the same index already names the next tile; only a deleted last tile needs
    // the step back, as 2 of 3 becomes 1 of 2.
    if (current == tile_count()) current--;
    generation++;
    into_pattern_area(tiles[size_t(current)]);
    tiles[size_t(current)] = {};
    return true;
}

void make_tile_current(int16_t k) {
    if (k < 0 || k >= tile_count() || k == current) return;
    tiles[size_t(current)] = pattern_area();
    into_pattern_area(tiles[size_t(k)]);
    tiles[size_t(k)] = {};
    current = k;
}

int16_t tile_on_view() { return viewed < 0 ? current : viewed; }
void keep_view_on_tile(int16_t k) { viewed = k; }

size_t tile_set_state::bytes() const {
    size_t n = sizeof *this;
    for (const auto& t : tiles) n += sizeof t + t.size();
    return n;
}

tile_set_state kept_tiles() { return {tiles, current, generation}; }
uint64_t tile_set_generation() { return generation; }

// The generation goes back with the tiles, so it can fall as well as rise.
void put_back_tiles(const tile_set_state& state) {
    tiles = state.tiles;
    current = state.current;
    generation = state.generation;
}

void fit_kept_tiles(int16_t old_w, int16_t old_h) {
    if (tile_count() == 1) return;
    for (int16_t k = 0; k < tile_count(); k++) {
        if (k == current) continue;
        const std::vector<uint8_t>& old = tiles[size_t(k)];
        std::vector<uint8_t> fitted(size_t(xgridsize) * size_t(ygridsize));
        for (int16_t y = 0; y < ygridsize; y++)
            for (int16_t x = 0; x < xgridsize; x++)
                fitted[size_t(y) * size_t(xgridsize) + size_t(x)] = old[size_t(y % old_h) * size_t(old_w) + size_t(x % old_w)];
        tiles[size_t(k)] = std::move(fitted);
    }
    generation++;
}

void turn_kept_tiles_right(int16_t old_w, int16_t old_h) {
    if (tile_count() == 1) return;
    for (int16_t k = 0; k < tile_count(); k++) {
        if (k == current) continue;
        const std::vector<uint8_t>& old = tiles[size_t(k)];
        std::vector<uint8_t> turned(old.size());
        // Turned right: the new pixel (x, y) of an old_h x old_w tile is old (y, old_h - 1 - x).
        for (int16_t y = 0; y < old_w; y++)
            for (int16_t x = 0; x < old_h; x++)
                turned[size_t(y) * size_t(old_h) + size_t(x)] = old[size_t(old_h - 1 - x) * size_t(old_w) + size_t(y)];
        tiles[size_t(k)] = std::move(turned);
    }
    generation++;
}

// The caller sets the starting bounds, since they are only ever widened; they stay untouched when
// the result is false.
bool kept_tiles_bounds(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
    bool any = false;
    for (int16_t k = 0; k < tile_count(); k++) {
        if (k == current) continue;
        const std::vector<uint8_t>& t = tiles[size_t(k)];
        for (int16_t y = 0; y < ygridsize; y++)
            for (int16_t x = 0; x < xgridsize; x++) {
                if (t[size_t(y) * size_t(xgridsize) + size_t(x)] == 0) continue;
                any = true;
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
    }
    return any;
}

int16_t tile_in_layout(int16_t n, int16_t current_index, int32_t i, int32_t j) {
    if (n < 1) return 0;
    // The remainder keeps the sign of a negative sum: with n 3, current 0, i -1 and j 0 it is -1,
    // which becomes tile 2.
    const int32_t k = (int32_t(current_index) + i % n + j % n) % n;
    return int16_t(k < 0 ? k + n : k);
}
