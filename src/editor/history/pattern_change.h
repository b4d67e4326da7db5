// What one undo step changed, and nothing more. The history keeps the pattern
// as it now stands whole; a step keeps only the other side of what it changed
// (a rectangle of pixels, or the whole pattern when the size changed, and the
// colours, grid colour and file when those changed). Undo and redo are then
// the same exchange of a step's side with the present one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/history/pattern_state.h"

class pattern_change {
public:
    // What the screen and the editor now hold that `present` does not;
    // `present` takes it. `colours_seen` is the colours' generation `present`
    // was last compared at: the colours are read back only when it moved.
    static pattern_change follow_screen(pattern_state& present, uint64_t& colours_seen);

    // Whether the pattern or its colours changed (a step worth keeping).
    bool changes_pattern() const { return resized_ || area_.w > 0 || colours_ || tiles_; }
    bool changes_grid_colour() const { return grid_colour_changed_; }
    // The name and what else the document knows of its file.
    bool changes_file() const { return file_ != nullptr; }

    // The current tile on the side of `present` the step was taken from or
    // last put back: undo and redo start from it.
    int16_t present_tile() const { return present_tile_; }

    // Swaps this side of the step with `present`'s: afterwards `present` is
    // the state on the step's other side, and this holds what it was.
    void exchange_with(pattern_state& present);

    size_t bytes() const;

private:
    struct rect {
        int16_t x = 0, y = 0, w = 0, h = 0;
    };

    bool resized_ = false;  // pixels_ is a whole pattern of xsize_ x ysize_
    int16_t xsize_ = 0, ysize_ = 0, scale_ = 0;
    rect area_;  // otherwise the part that differs, pixels_ its rows
    std::vector<uint8_t> pixels_;
    struct colours {
        formats::palette6 shown;
        formats::palette8 kept;  // the document's 8-bit values
    };
    std::unique_ptr<colours> colours_;
    bool grid_colour_changed_ = false;
    int16_t grid_colour_ = 0;
    struct file {
        std::string name;
        document doc;  // all but its kept colours, which go with the colours
    };
    std::unique_ptr<file> file_;
    std::unique_ptr<tile_set_state> tiles_;  // when the set itself changed
    int16_t present_tile_ = 0, held_tile_ = 0;

    void exchange_area(pattern_state& present);
};
