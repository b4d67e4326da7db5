// Private: the line and boxes drawn on the pattern as a tile, for Wrap
// Drawing. Corners are pattern positions that may lie past the edges; each
// pixel lands on the wrap of its position, and a pattern pixel that the
// shape covers more than once is drawn once, so an xor band still shows.
// With `in_grid` the grid cells of the pixels drawn show them too.
#pragma once
#include <cstdint>

enum class shape_kind : uint8_t { line, full_box, empty_box };

void draw_wrapped_shape(shape_kind kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                        uint8_t colour, int8_t mode, bool in_grid = false);
