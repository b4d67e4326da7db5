#include <functional>

#include "editor/editor_screen_fixture.h"
#include "editor/files/tile_set.h"
#include "platform/pc/alloc.h"

namespace {

constexpr uint8_t untouched = 250;

class Tiling : public EditorScreen {
protected:
    // Fills the screen with a marker, then the pattern with distinct colours.
    void prepare(int16_t w, int16_t h, int16_t lines) {
        xgridsize = w;
        ygridsize = h;
        grid_showing = lines;
        apply_scale_rule();
        std::fill(platform::pc().vram, platform::pc().vram + 64000, untouched);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) put_pattern(x, y, uint8_t((x * 11 + y * 29) % 240));
    }

    static bool in_titles(int x, int y) { return x <= maxmenux && y < maxmenuy; }
    static bool in_strip(int x, int y) { return x >= 220 && x <= 300 && y >= 5 && y <= 85; }
    static bool in_grid(int x, int y) {
        const int maxgx = gridx + xgridsize * scale + 2 - grid_showing;
        const int maxgy = gridy + ygridsize * scale + 2 - grid_showing;
        // A grid reaching the bottom row loses that row to the last rectangle,
        // which then runs from maxgy up to row 199.
        const int last_row = maxgy >= 200 ? 198 : maxgy - 1;
        return x >= gridx && x < maxgx && y >= gridy && y <= last_row;
    }

    // Counts pixels that break the rule: the background shows `shown` (the
    // pattern in phase, unless told otherwise) everywhere but the titles, the
    // strip and the grid, which keep the marker.
    static int pixels_off_rule(const std::function<uint8_t(int, int)>& shown = tile_at) {
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool kept = in_titles(x, y) || in_strip(x, y) || in_grid(x, y);
                const uint8_t want = kept ? untouched : shown(x, y);
                if (at(x, y) != want) {
                    if (wrong < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(at(x, y))
                                                 << ", want " << int(want);
                    ++wrong;
                }
            }
        return wrong;
    }
};

TEST_F(Tiling, InitialPatternPhaseAndBounds) {
    prepare(24, 20, 1);
    EXPECT_EQ(24 - 220 % 24, 20);
    EXPECT_EQ(20 - 95 % 20, 5);
    update_pattern();
    EXPECT_EQ(pixels_off_rule(), 0);
    // The first tile column left of the pattern area ends at 219.
    EXPECT_EQ(at(219, 95), pattern(23, 0));
    EXPECT_EQ(at(244, 95), pattern(0, 0));
    EXPECT_EQ(at(0, 12), pattern(20, 17));
    EXPECT_EQ(at(198, 100), tile_at(198, 100));  // maxgx 198 is background
    EXPECT_EQ(at(197, 100), untouched);
    EXPECT_EQ(at(100, 176), tile_at(100, 176));  // maxgy 176 too
    EXPECT_EQ(at(60, 5), untouched);             // column maxmenux is not redrawn
    EXPECT_EQ(at(61, 5), tile_at(61, 5));
}

struct TilingCase {
    int16_t w, h, lines;
};

class TilingSizes : public Tiling, public ::testing::WithParamInterface<TilingCase> {};

TEST_P(TilingSizes, BackgroundRepeatsThePatternInPhase) {
    prepare(GetParam().w, GetParam().h, GetParam().lines);
    update_pattern();
    EXPECT_EQ(pixels_off_rule(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TilingSizes,
                         ::testing::Values(TilingCase{24, 20, 0}, TilingCase{7, 3, 1}, TilingCase{1, 1, 1},
                                           TilingCase{1, 1, 0}, TilingCase{100, 100, 1},
                                           TilingCase{100, 100, 0}, TilingCase{32, 32, 1},
                                           TilingCase{3, 2, 0}, TilingCase{3, 1, 0}, TilingCase{23, 17, 1}));

TEST_F(Tiling, TwentyThreeSquareOverwritesTheGridsBottomLine) {
    prepare(23, 23, 1);
    ASSERT_EQ(scale, 8);
    draw_grid();
    EXPECT_EQ(at(100, 199), 8);
    update_pattern();
    for (int x = 0; x < 320; ++x) EXPECT_EQ(at(x, 199), tile_at(x, 199)) << x;
    EXPECT_EQ(at(101, 198), 8);  // a vertical grid line just above stays
    EXPECT_EQ(at(4, 198), tile_at(4, 198));
}

TEST_F(Tiling, NoPictureNoBackground) {
    prepare(24, 20, 1);
    const long live = platform::blocks_live();
    platform::fail_allocations(0, 1);
    update_pattern();
    platform::allow_allocations();
    EXPECT_EQ(at(0, 199), untouched);
    EXPECT_EQ(at(319, 0), untouched);
    update_pattern();
    EXPECT_EQ(at(0, 199), tile_at(0, 199));
    EXPECT_EQ(platform::blocks_live(), live);
}

}  // namespace

namespace {

// A set of n tiles of w x h, tile t's pixel (x, y) in colour set_colour(t, x, y).
struct SetCase {
    int16_t w, h, lines, n, current;
};

uint8_t set_colour(int t, int x, int y) { return uint8_t((x * 11 + y * 29 + t * 97) % 240); }
int wrap(int v, int n) { return ((v % n) + n) % n; }

class SetTiling : public Tiling, public ::testing::WithParamInterface<SetCase> {
protected:
    void TearDown() override {
        show_set = false;
        reset_tiles();
    }
    void prepare_set(const SetCase& c) {
        prepare(c.w, c.h, c.lines);
        reset_tiles();
        for (int t = 1; t < c.n; t++) {
            ASSERT_TRUE(add_tile());
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x) put_pattern(x, y, set_colour(t, x, y));
        }
        for (int y = 0; y < c.h && c.n > 1; ++y)
            for (int x = 0; x < c.w; ++x) ASSERT_EQ(kept_tile(0)[y * c.w + x], set_colour(0, x, y));
        make_tile_current(c.current);
        show_set = true;
    }
};

// The copy i tiles right and j down from the pattern area's own shows tile
// (current + i + j) mod n, each in its own phase.
TEST_P(SetTiling, TheBackgroundLaysOutTheSet) {
    const SetCase c = GetParam();
    prepare_set(c);
    update_pattern();
    EXPECT_EQ(pixels_off_rule([c](int x, int y) {
                  const int dx = x - 220, dy = y - 95;
                  const int i = (dx - wrap(dx, c.w)) / c.w, j = (dy - wrap(dy, c.h)) / c.h;
                  return set_colour(wrap(c.current + i + j, c.n), wrap(dx, c.w), wrap(dy, c.h));
              }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Sets, SetTiling,
                         ::testing::Values(SetCase{24, 20, 1, 2, 0}, SetCase{24, 20, 0, 2, 1},
                                           SetCase{5, 4, 1, 3, 2}, SetCase{1, 1, 1, 5, 3},
                                           SetCase{100, 100, 1, 2, 1}, SetCase{3, 100, 0, 64, 40},
                                           SetCase{100, 7, 1, 3, 0}, SetCase{23, 17, 1, 7, 6}));

TEST_F(SetTiling, OneTileOrTheSetHiddenIsTheTileRepeated) {
    prepare_set({24, 20, 1, 1, 0});
    update_pattern();
    EXPECT_EQ(pixels_off_rule(), 0);
    prepare_set({24, 20, 1, 3, 1});
    show_set = false;
    update_pattern();
    EXPECT_EQ(pixels_off_rule(), 0);
}

}  // namespace
