/*
 * Builds undo steps by comparing the screen and the editor's globals with the history's kept
 * state, and plays them back by swapping. follow_screen moves what differs out of `present` into
 * the step and lets `present` take the new values; exchange_with then swaps those same fields, so
 * one step serves both undo and redo. A step fits only the states directly on either side of it,
 * since its rectangle is measured in that pattern, so steps must be exchanged in order.
 */
#include "editor/history/pattern_change.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "editor/editor.h"
#include "editor/files/document.h"
#include "editor/view/display_colours.h"
#include "graphics/graphics.h"

namespace {

// The frame buffer has 320 bytes to a row, one byte a pixel: row 0 of the pattern starts at 95 *
// 320 + 220 = 30620.
const uint8_t* shown_row(int16_t y) { return vmem + (pattern_y + y) * 320 + pattern_x; }

// The pattern area as it is on the screen, row by row.
std::vector<uint8_t> shown_pattern() {
    const size_t w = size_t(xgridsize);
    std::vector<uint8_t> pixels(w * size_t(ygridsize));
    for (int16_t y = 0; y < ygridsize; y++) std::memcpy(pixels.data() + size_t(y) * w, shown_row(y), w);
    return pixels;
}

struct area {
    int16_t x1, y1, x2, y2;  // inclusive; y1 > y2 when nothing differs
};

// Where the pattern area differs from `kept` (a pattern of the same size).
// The first and last differing rows are found from either end; between them
// each row only widens the columns, and a full width ends the search, so a
// change over everything costs two rows.
area differing_area(const uint8_t* kept) {
    const int16_t w = xgridsize, h = ygridsize;
    auto kept_row = [&](int16_t y) { return kept + size_t(y) * size_t(w); };
    auto row_differs = [&](int16_t y) { return std::memcmp(shown_row(y), kept_row(y), size_t(w)) != 0; };
    // Starts as an empty rectangle, x1 past the right edge and x2 before the left, so the first
    // differing row sets both. With no difference y2 stays -1, which the caller's y1 <= y2 test
    // turns down.
    area a{w, 0, -1, -1};
    while (a.y1 < h && !row_differs(a.y1)) a.y1++;
    if (a.y1 == h) return a;
    // Row y1 is known to differ, so the search upwards stops there at the latest and needs no
    // bound.
    a.y2 = int16_t(h - 1);
    while (!row_differs(a.y2)) a.y2--;
    for (int16_t y = a.y1; y <= a.y2 && (a.x1 > 0 || a.x2 < w - 1); y++) {
        const uint8_t* shown = shown_row(y);
        const uint8_t* old = kept_row(y);
        // Only columns outside the span found so far are compared: with x1 = 7 and x2 = 9, a row
        // differing at 3 and 8 moves x1 to 3 and leaves x2.
        for (int16_t x = 0; x < a.x1; x++)
            if (shown[x] != old[x]) {
                a.x1 = x;
                break;
            }
        for (int16_t x = int16_t(w - 1); x > a.x2; x--)
            if (shown[x] != old[x]) {
                a.x2 = x;
                break;
            }
    }
    return a;
}

}  // namespace

pattern_change pattern_change::follow_screen(pattern_state& present, uint64_t& colours_seen) {
    pattern_change change;
    if (present.xsize != xgridsize || present.ysize != ygridsize) {
        change.resized_ = true;
        change.xsize_ = present.xsize;
        change.ysize_ = present.ysize;
        change.scale_ = present.scale;
        change.pixels_ = std::move(present.pixels);
        present.xsize = xgridsize;
        present.ysize = ygridsize;
        present.pixels = shown_pattern();
    } else {
        const area a = differing_area(present.pixels.data());
        if (a.y1 <= a.y2) {
            // Inclusive corners become a width and height: columns 3 to 9 give w = 7. Without a
            // resize, a w above 0 marks the step as holding pixels.
            change.area_ = {a.x1, a.y1, int16_t(a.x2 - a.x1 + 1), int16_t(a.y2 - a.y1 + 1)};
            if (change.area_.w == xgridsize && change.area_.h == ygridsize) {
                // All of it: the old pattern moves into the step uncopied.
                change.pixels_ = std::move(present.pixels);
                present.pixels = shown_pattern();
            } else {
                const size_t w = size_t(xgridsize), aw = size_t(change.area_.w);
                change.pixels_.resize(aw * size_t(change.area_.h));
                for (int16_t y = a.y1; y <= a.y2; y++) {
                    uint8_t* kept = present.pixels.data() + size_t(y) * w + size_t(a.x1);
                    // The old bytes must reach the step before the screen's overwrite them.
                    std::memcpy(change.pixels_.data() + size_t(y - a.y1) * aw, kept, aw);
                    std::memcpy(kept, shown_row(y) + a.x1, aw);
                }
            }
        }
    }
    // Taken without a record: only a step that resized the pattern keeps the old scale.
    present.scale = scale;

    // The DAC is written whenever the colours or their kept 8-bit values
    // change, so an unmoved generation saves reading them back.
    if (display_colours_generation() != colours_seen) {
        pattern_state now;
        now.dac = display_colours();
        now.doc.kept = current_document().kept;
        colours_seen = display_colours_generation();
        // A moved generation may still bring equal colours; then nothing is recorded, though
        // `present` takes the values just read.
        if (!now.same_colours(present))
            change.colours_.reset(new colours{present.dac, present.doc.kept});
        present.dac = now.dac;
        present.doc.kept = now.doc.kept;
    }
    if (present.gridcolour != gridcolour) {
        change.grid_colour_changed_ = true;
        change.grid_colour_ = present.gridcolour;
        present.gridcolour = gridcolour;
    }
    if (present.tiles.generation != tile_set_generation()) {
        change.tiles_ = std::make_unique<tile_set_state>(std::move(present.tiles));
        present.tiles = kept_tiles();
    }
    // The tile before the action comes from the old set if that changed; otherwise both sides name
    // the same tile.
    change.held_tile_ = change.tiles_ ? change.tiles_->current : present.tiles.current;
    change.present_tile_ = present.tiles.current;
    const document& doc = current_document();
    if (present.file_name != picname || !present.doc.same_file(doc)) {
        change.file_.reset(new file{std::move(present.file_name), present.doc});
        present.file_name = picname;
        present.doc = doc;
    }
    return change;
}

void pattern_change::exchange_area(pattern_state& present) {
    if (area_.w == present.xsize && area_.h == present.ysize) {
        std::swap(pixels_, present.pixels);
        return;
    }
    const size_t aw = size_t(area_.w);
    for (int16_t y = 0; y < area_.h; y++) {
        uint8_t* kept = present.pixels.data() + size_t(area_.y + y) * size_t(present.xsize) + size_t(area_.x);
        std::swap_ranges(kept, kept + aw, pixels_.data() + size_t(y) * aw);
    }
}

void pattern_change::exchange_with(pattern_state& present) {
    if (resized_) {
        std::swap(xsize_, present.xsize);
        std::swap(ysize_, present.ysize);
        std::swap(scale_, present.scale);
        std::swap(pixels_, present.pixels);
    } else if (area_.w > 0) {
        exchange_area(present);
    }
    if (colours_) {
        std::swap(colours_->shown, present.dac);
        std::swap(colours_->kept, present.doc.kept);
    }
    if (grid_colour_changed_) std::swap(grid_colour_, present.gridcolour);
    if (tiles_) std::swap(*tiles_, present.tiles);
    // Swapped even when the set did not change, so that present_tile() names the tile on the side
    // `present` is now on.
    std::swap(present_tile_, held_tile_);
    if (file_) {
        std::swap(file_->name, present.file_name);
        // Two swaps of `kept` cancel out: with A in `present` and B in the step, this one gives B
        // and A, and the whole-document swap below gives A and B again.
        std::swap(file_->doc.kept, present.doc.kept);  // the kept colours stay
        std::swap(file_->doc, present.doc);
    }
}

size_t pattern_change::bytes() const {
    return sizeof *this + pixels_.capacity() + (colours_ ? sizeof *colours_ : 0) +
           (file_ ? sizeof *file_ + file_->name.size() + file_->doc.alpha.size() : 0) +
           (tiles_ ? tiles_->bytes() : 0);
}
