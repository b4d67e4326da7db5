// Tile sets in whole runs with the shipped menus: adding and deleting tiles
// at the limits, moving with PageDown and PageUp, undo across tiles, every
// tile resized alike, the set laid out in the background, the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/pattern_run.h"
#include "editor/files/tile_set.h"
#include "formats/formats.h"
#include "support/png_maker.h"

namespace {

using dialog_on_screen::asks;

constexpr uint8_t ctrl_y = 25;
constexpr uint8_t page_up = 73, page_down = 81;
const std::string dash = " \xE2\x80\x94 ";

struct TileSetRun : PatternRun {
    TileSetRun& page(uint8_t scan) {
        host.extended(scan).wait_ms(20);
        return *this;
    }
    TileSetRun& key(uint8_t code) {
        host.key(code).wait_ms(20);
        return *this;
    }
    // Tile k's pixel (x, y), on the screen for the current one.
    static int tile_pixel(int16_t k, int x, int y) {
        if (k == current_tile()) return pattern(x, y);
        return kept_tile(k)[y * xgridsize + x];
    }
};

TEST_F(TileSetRun, AddAndDeleteAtTheLimits) {
    pick("Delete Tile").check([] { EXPECT_TRUE(asks("A set needs one tile.")); });
    press_key(13);
    for (int n = 1; n < 64; n++) pick("Add Tile");
    check([] { EXPECT_EQ(tile_count(), 64); });
    pick("Add Tile").check([] {
        EXPECT_TRUE(asks("A set holds at most 64 tiles."));
        EXPECT_EQ(tile_count(), 64);
    });
    press_key(13);
    pick("Delete Tile").check([] { EXPECT_TRUE(asks("Delete this tile?")); });
    press_key(27).check([] { EXPECT_EQ(tile_count(), 64); });  // "No"
    pick("Delete Tile").press_key(13).check([] {
        EXPECT_EQ(tile_count(), 63);
        EXPECT_EQ(current_tile(), 62);  // the last went: the one before it
    });
    run();
}

// A step remembers its tile: undoing it shows that tile again. Adding a tile
// is a step; moving between tiles is not.
TEST_F(TileSetRun, UndoAndRedoGoAcrossTiles) {
    pick_colour(4).draw(0, 0);         // tile 1: a dot at (0, 0)
    pick("Add Tile").draw(1, 0);       // tile 2: its copy, and a dot at (1, 0)
    page(page_up).check([this] {       // back on tile 1, which has no second dot
        EXPECT_EQ(current_tile(), 0);
        EXPECT_EQ(pattern(1, 0), 0);
        EXPECT_EQ(host.title(), "mosak *" + dash + "tile 1 of 2" + dash + "Pencil");
    });
    key(ctrl_z).check([] {  // the second dot: tile 2 comes back without it
        EXPECT_EQ(tile_count(), 2);
        EXPECT_EQ(current_tile(), 1);
        EXPECT_EQ(pattern(0, 0), 4);
        EXPECT_EQ(pattern(1, 0), 0);
        EXPECT_TRUE(cells_show_pattern());
    });
    key(ctrl_z).check([] {  // the added tile
        EXPECT_EQ(tile_count(), 1);
        EXPECT_EQ(pattern(0, 0), 4);
    });
    key(ctrl_z).check([] { EXPECT_EQ(pattern(0, 0), 0); });
    key(ctrl_y).key(ctrl_y).key(ctrl_y).check([this] {
        EXPECT_EQ(tile_count(), 2);
        EXPECT_EQ(current_tile(), 1);
        EXPECT_EQ(pattern(1, 0), 4);
        EXPECT_EQ(tile_pixel(0, 1, 0), 0);
        EXPECT_EQ(host.title(), "mosak *" + dash + "tile 2 of 2" + dash + "Pencil");
    });
    page(page_down).check([] { EXPECT_EQ(current_tile(), 0); });  // round to the first
    run();
}

// Every tile takes the new size, keeping its top-left corner; what it grows
// by repeats it. The bounding box fits all tiles; a turn turns them all.
TEST_F(TileSetRun, EveryTileIsResizedAlike) {
    pick_colour(4).draw(0, 0).draw(23, 19);
    pick("Add Tile");
    pick_colour(9).draw(2, 3);
    page(page_up).check([] { EXPECT_EQ(current_tile(), 0); });
    pick("Resize Grid").answer("30").answer("25").check([] {
        EXPECT_EQ(xgridsize, 30);
        for (int16_t k : {0, 1}) {
            EXPECT_EQ(tile_pixel(k, 24, 20), 4) << k;  // (0, 0) repeated
            EXPECT_EQ(tile_pixel(k, 23, 19), 4) << k;
        }
        EXPECT_EQ(tile_pixel(1, 2, 3), 9);
        EXPECT_EQ(tile_pixel(1, 26, 23), 9);
        EXPECT_EQ(tile_pixel(0, 26, 23), 0);
    });
    pick("New").check([] { EXPECT_EQ(tile_count(), 1); });  // a new document: one tile
    key(ctrl_z).check([] {
        EXPECT_EQ(tile_count(), 2);
        EXPECT_EQ(xgridsize, 30);
        EXPECT_EQ(tile_pixel(1, 26, 23), 9);
        EXPECT_EQ(tile_pixel(0, 24, 20), 4);
    });
    run();
}

TEST_F(TileSetRun, OptimizeFitsEveryTileAndTurnRightTurnsThemAll) {
    pick_colour(4).draw(1, 0);
    pick("Add Tile");
    pick_colour(0).draw(1, 0);
    pick_colour(9).draw(0, 2);  // tile 2: only (0, 2)
    pick("Optimize Grid").check([] {
        EXPECT_EQ(xgridsize, 2);  // columns 0-1 of both tiles
        EXPECT_EQ(ygridsize, 3);  // rows 0-2 of both tiles
        EXPECT_EQ(tile_pixel(0, 1, 0), 4);
        EXPECT_EQ(tile_pixel(1, 0, 2), 9);
    });
    pick("Turn Right").check([] {
        EXPECT_EQ(xgridsize, 3);
        EXPECT_EQ(ygridsize, 2);
        // Turned right: old (x, y) of a 2 x 3 tile lands on (2 - y, x).
        EXPECT_EQ(tile_pixel(0, 2, 1), 4);
        EXPECT_EQ(tile_pixel(1, 0, 0), 9);
        EXPECT_EQ(tile_pixel(1, 0, 1), 0);
    });
    run();
}

// With Show Set on and two tiles the background is a checkerboard: every
// copy beside the pattern area's own shows the other tile.
TEST_F(TileSetRun, ShowSetLaysTheTilesSideBySide) {
    pick_colour(4).draw(0, 0);
    pick("Add Tile");
    pick_colour(9).draw(0, 0);
    // Pattern pixel (0, 0) of the copy i right and j down is at
    // (220 + 24 i, 95 + 20 j); these copies lie clear of the grid and strip.
    struct Copy {
        int i, j;
        bool other;  // i + j odd: the other tile
    };
    const Copy copies[] = {{1, 0, true}, {4, 0, false}, {0, 5, true}, {1, 5, false}, {-9, 5, false}, {-8, 5, true}};
    pick("Show Set").check([copies] {
        EXPECT_TRUE(show_set);
        for (const Copy& c : copies)
            EXPECT_EQ(pixel(220 + 24 * c.i, 95 + 20 * c.j), c.other ? 4 : 9) << c.i << ", " << c.j;
    });
    page(page_down).check([copies] {  // tile 1 is the pattern now: the copies swap
        EXPECT_EQ(current_tile(), 0);
        for (const Copy& c : copies)
            EXPECT_EQ(pixel(220 + 24 * c.i, 95 + 20 * c.j), c.other ? 9 : 4) << c.i << ", " << c.j;
    });
    pick("Show Set").check([] { EXPECT_EQ(pixel(220 + 24, 95), 4); });  // the tile repeated again
    run();
}

// Three tiles of 5 x 4, tile t's pixel (x, y) in colour 10 t + x + y, as a
// sheet of 15 x 4; colours whose 8-bit values no 6-bit colour widens to.
formats::picture three_tile_sheet(const std::string& chunk) {
    formats::picture pic;
    pic.width = 15;
    pic.height = 4;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 15; x++) pic.indices.push_back(uint8_t(10 * (x / 5) + x % 5 + y));
    for (int n = 0; n < 256; n++)
        for (int c = 0; c < 3; c++) pic.colours8[size_t(3 * n + c)] = uint8_t((n * 7 + c * 3 + 1) % 256);
    pic.palette = formats::narrowed(pic.colours8);
    pic.colours = 64;
    pic.tiles_text = chunk;
    return pic;
}

::testing::AssertionResult holds_three_tiles() {
    if (tile_count() != 3 || xgridsize != 5 || ygridsize != 4)
        return ::testing::AssertionFailure() << tile_count() << " tiles of " << xgridsize << " x " << ygridsize;
    for (int16_t k = 0; k < 3; k++)
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 5; x++)
                if (TileSetRun::tile_pixel(k, x, y) != 10 * k + x + y)
                    return ::testing::AssertionFailure() << "tile " << k << " pixel (" << x << ", " << y << ")";
    return ::testing::AssertionSuccess();
}

// Opened and saved again, the sheet comes back in indices, colours and chunk;
// opened once more it is the same set.
TEST_F(TileSetRun, ASheetOpensAsItsSetAndSavesBackTheSame) {
    const formats::picture sheet = three_tile_sheet("5x4 3");
    folder.write("set.png", formats::write_png(sheet));
    pick("Open...").answer("set.png").check([this] {
        EXPECT_TRUE(holds_three_tiles());
        EXPECT_EQ(current_tile(), 0);
        EXPECT_EQ(host.title(), "mosak" + dash + "set.png" + dash + "tile 1 of 3" + dash + "Pencil");
    });
    page(page_down);
    pick("Save").check([this, sheet] {
        const formats::read_result r =
            formats::read_png(png_maker::read_file(folder.path() + "/set.png"), formats::palette6{});
        ASSERT_EQ(r.error, formats::fault::none) << formats::describe(r);
        EXPECT_EQ(r.pic.indices, sheet.indices);
        EXPECT_EQ(r.pic.tiles_text, "5x4 3");
        EXPECT_EQ(r.pic.colours, 64);
        for (size_t n = 0; n < 3 * 64; n++) ASSERT_EQ(r.pic.colours8[n], sheet.colours8[n]) << n;
    });
    pick("New").pick("Open...").answer("set.png").check([] { EXPECT_TRUE(holds_three_tiles()); });
    run();
}

TEST_F(TileSetRun, ASetIsNotSavedAsAPictureFile) {
    pick("Add Tile").pick("Save as...").answer("two.pat").check([this] {
        EXPECT_TRUE(asks("A tile set is saved as PNG."));
        EXPECT_EQ(listing().count("two.pat"), 0u);
    });
    press_key(13);
    run();
}

// A PNG wider than a tile without the chunk asks for its tiles' size: one
// that does not divide it is refused, one that does opens every tile.
TEST_F(TileSetRun, ASheetWithoutTheChunkAsksForTheTileSize) {
    formats::picture wide = three_tile_sheet("");  // 8 of its sheets side by side: 120 x 4
    wide.width = 120;
    wide.indices.clear();
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 120; x++) wide.indices.push_back(uint8_t(10 * (x / 5 % 3) + x % 5 + y));
    folder.write("wide.png", formats::write_png(wide));
    pick("Open...").answer("wide.png").check([] { EXPECT_TRUE(dialog_on_screen::asks_for_text("Tile width?")); });
    answer("7").check([] { EXPECT_TRUE(dialog_on_screen::asks_for_text("Tile height?")); });
    answer("4").check([] {
        EXPECT_TRUE(asks("The tiles do not fit the picture."));
        EXPECT_EQ(tile_count(), 1);
        EXPECT_EQ(xgridsize, 24);
    });
    press_key(13);
    pick("Open...").answer("wide.png").answer("5").answer("4").check([] {
        EXPECT_EQ(tile_count(), 24);
        EXPECT_EQ(xgridsize, 5);
        EXPECT_EQ(TileSetRun::tile_pixel(23, 4, 3), 20 + 4 + 3);  // tile 23 is the third kind
        EXPECT_EQ(TileSetRun::tile_pixel(4, 0, 0), 10);
    });
    run();
}

// Wrap Drawing on the background of a shown set draws into the tile the
// copy shows: the grid stays on the current tile, every copy of the tile drawn
// into shows the dot, and undo takes the dot back on its own tile.
TEST_F(TileSetRun, WrapDrawingUnderAShownSetDrawsIntoTheTileACopyShows) {
    pick("Add Tile").pick("Show Set").pick("Wrap Drawing").pick_colour(4);
    tap(host, 220 + 24 + 2, 95 + 3);  // copy (1, 0): the first tile, the second current
    check([] {
        EXPECT_EQ(current_tile(), 1);
        EXPECT_EQ(TileSetRun::tile_pixel(0, 2, 3), 4);
        EXPECT_EQ(TileSetRun::tile_pixel(1, 2, 3), 0);
        EXPECT_TRUE(cells_show_pattern());
        EXPECT_EQ(pixel(220 + 24 + 2, 95 + 3), 4);       // the copy clicked
        EXPECT_EQ(pixel(220 + 2, 95 + 20 + 3), 4);       // copy (0, 1): the first tile too
        EXPECT_EQ(pixel(220 + 48 + 2, 95 + 3), 0);       // copy (2, 0): the current tile
    });
    tap(host, 220 + 24 + 3, 95 + 20 * 5 + 1);  // copy (1, 5): the current tile
    check([] {
        EXPECT_EQ(TileSetRun::tile_pixel(1, 3, 1), 4);
        EXPECT_EQ(TileSetRun::tile_pixel(0, 3, 1), 0);
    });
    key(ctrl_z).check([] {
        EXPECT_EQ(current_tile(), 1);
        EXPECT_EQ(TileSetRun::tile_pixel(1, 3, 1), 0);
        EXPECT_EQ(TileSetRun::tile_pixel(0, 2, 3), 4);
    });
    key(ctrl_z).check([] {  // the first tile's dot: that tile comes back without it
        EXPECT_EQ(current_tile(), 0);
        EXPECT_EQ(TileSetRun::tile_pixel(0, 2, 3), 0);
        EXPECT_EQ(TileSetRun::tile_pixel(1, 2, 3), 0);
        EXPECT_TRUE(cells_show_pattern());
    });
    key(ctrl_y).check([] {
        EXPECT_EQ(current_tile(), 0);
        EXPECT_EQ(TileSetRun::tile_pixel(0, 2, 3), 4);
    });
    run();
}

// A stroke stays in the tile its press's copy shows: running on into a copy
// of another tile draws nothing there, and one undo takes the stroke back.
TEST_F(TileSetRun, AWrappedStrokeKeepsToTheTileItBeganIn) {
    pick("Add Tile").pick("Show Set").pick("Wrap Drawing").pick_colour(4);
    host.move(220 + 24 + 20, 95 + 10).wait_ms(5).press().wait_ms(20);  // copy (1, 0): the first tile
    for (int x = 21; x <= 24 + 3; x++) host.move(220 + 24 + x, 95 + 10).wait_ms(10);  // on into copy (2, 0)
    host.release().wait_ms(10);
    check([] {
        EXPECT_EQ(current_tile(), 1);
        for (int x = 20; x < 24; x++) EXPECT_EQ(TileSetRun::tile_pixel(0, x, 10), 4) << x;
        for (int x = 0; x < 24; x++) EXPECT_EQ(TileSetRun::tile_pixel(1, x, 10), 0) << x;
        EXPECT_EQ(TileSetRun::tile_pixel(0, 0, 10), 0);
    });
    key(ctrl_z).check([] {
        EXPECT_EQ(current_tile(), 0);
        for (int x = 0; x < 24; x++) EXPECT_EQ(TileSetRun::tile_pixel(0, x, 10), 0) << x;
    });
    run();
}

}  // namespace
