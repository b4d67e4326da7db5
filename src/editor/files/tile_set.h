// The document's tiles: 1 to 64 of the pattern's size, one of them current.
// The current tile is the pattern itself, in the pattern area on the screen;
// the others wait here, row by row, xgridsize x ygridsize bytes each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int16_t tile_limit = 64;

int16_t tile_count();
int16_t current_tile();
// Tile k's pixels; null for the current tile, which is the pattern area's.
const uint8_t* kept_tile(int16_t k);

// A set of one tile, the pattern (start-up, "New", opening a single tile).
void reset_tiles();
// A copy of the current tile after it, made current. False at the limit.
bool add_tile();
// The current tile leaves the set; the one after it (or, for the last, the
// one before) becomes current. False for the only tile.
bool delete_tile();
// Tile k becomes the pattern: the pattern is kept as its tile, tile k's
// pixels go into the pattern area. The caller redraws the views.
void make_tile_current(int16_t k);
// The tile the grid and the background are laid out from: the current one,
// except while a stroke on the background draws into the tile a copy shows
// and the views stay on the tile they showed (`keep_view_on_tile`).
int16_t tile_on_view();
// k: the views keep to tile k while another is current; -1: they follow the
// current tile again.
void keep_view_on_tile(int16_t k);

// The kept tiles as they stand, for the undo history: the current one's entry
// is empty (its pixels are the pattern's). `generation` moves with every
// change of the set other than moving between tiles.
struct tile_set_state {
    std::vector<std::vector<uint8_t>> tiles{1};
    int16_t current = 0;
    uint64_t generation = 0;
    size_t bytes() const;
};
tile_set_state kept_tiles();
uint64_t tile_set_generation();
// The set as `state` holds it; the pattern area is the caller's.
void put_back_tiles(const tile_set_state& state);

// After the pattern went from old_w x old_h to its size now: every kept tile
// likewise, keeping its top-left corner; what a tile grows by repeats it.
void fit_kept_tiles(int16_t old_w, int16_t old_h);
// After the pattern was turned right from old_w x old_h: every kept tile too.
void turn_kept_tiles_right(int16_t old_w, int16_t old_h);
// Widens x1..x2, y1..y2 (pattern pixels) to the non-zero pixels of every kept
// tile; false when they have none.
bool kept_tiles_bounds(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);

// "Show Set": the tiled background lays out the set instead of repeating the
// current tile. Off at start.
extern bool show_set;

// Which tile of n the copy i tiles right and j tiles down from the pattern
// area's own copy shows (negative i and j to the left and up).
int16_t tile_in_layout(int16_t n, int16_t current, int32_t i, int32_t j);
