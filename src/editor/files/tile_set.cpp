#include "editor/files/tile_set.h"

#include <cstring>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"

bool show_set = false;

namespace {

// One entry a tile; the current one's is left empty while it is on the screen.
std::vector<std::vector<uint8_t>> tiles(1);
int16_t current = 0;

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

const uint8_t* kept_tile(int16_t k) {
    if (k < 0 || k >= tile_count() || k == current) return nullptr;
    return tiles[size_t(k)].data();
}

void reset_tiles() {
    tiles.assign(1, {});
    current = 0;
}

bool add_tile() {
    if (tile_count() >= tile_limit) return false;
    tiles[size_t(current)] = pattern_area();  // the copy stays on the screen
    tiles.insert(tiles.begin() + current + 1, std::vector<uint8_t>{});
    current++;
    return true;
}

bool delete_tile() {
    if (tile_count() <= 1) return false;
    tiles.erase(tiles.begin() + current);
    if (current == tile_count()) current--;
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

int16_t tile_in_layout(int16_t n, int16_t current_index, int32_t i, int32_t j) {
    if (n < 1) return 0;
    const int32_t k = (int32_t(current_index) + i % n + j % n) % n;
    return int16_t(k < 0 ? k + n : k);
}
