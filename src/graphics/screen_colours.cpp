/*
 * Swaps palette entries through one 256-byte table, before drawing or in pixels already drawn.
 */
#include "graphics/screen_colours.h"

#include <cstring>

#include "graphics/graphics.h"

namespace {
uint8_t colour_map[256];
bool mapped = false;
}  // namespace

uint8_t screen_colour(uint8_t entry) { return mapped ? colour_map[entry] : entry; }

void set_screen_colour_map(const uint8_t* map) {
    mapped = false;
    if (!map) return;
    std::memcpy(colour_map, map, sizeof colour_map);
    // An identity table counts as no map.
    for (int n = 0; n < 256; n++) mapped = mapped || colour_map[n] != n;
}

bool screen_colours_mapped() { return mapped; }

// Overlapping calls compound: with 1 mapped to 2 and 2 to 3, a pixel of 1 ends as 3.
void map_screen_colours(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!mapped) return;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > 319) x2 = 319;
    if (y2 > 199) y2 = 199;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) vmem[x + 320 * y] = colour_map[vmem[x + 320 * y]];
}
