// The document's tiles: 1 to 64 of the pattern's size, one of them current.
// The current tile is the pattern itself, in the pattern area on the screen;
// the others wait here, row by row, xgridsize x ygridsize bytes each.
#pragma once
#include <cstdint>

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

// "Show Set": the tiled background lays out the set instead of repeating the
// current tile. Off at start.
extern bool show_set;

// Which tile of n the copy i tiles right and j tiles down from the pattern
// area's own copy shows (negative i and j to the left and up).
int16_t tile_in_layout(int16_t n, int16_t current, int32_t i, int32_t j);
