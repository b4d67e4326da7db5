// The tile set: its layout rule, and adding, deleting and moving between tiles.
#include <gtest/gtest.h>

#include <vector>

#include "editor/editor_screen_fixture.h"
#include "editor/files/tile_set.h"

namespace {

TEST(TileLayout, TheCopyIRightAndJDownShowsCurrentPlusIPlusJ) {
    struct Case {
        int16_t n, current;
        int32_t i, j;
        int16_t tile;
    };
    // The sum current + i + j is taken modulo n, and a negative sum still gives a tile from 0 to n
    // - 1: in {64, 10, -150, 90} it is -50, and -50 + 64 is tile 14.
    const Case cases[] = {
        {1, 0, 0, 0, 0},   {1, 0, -7, 3, 0},   {2, 0, 0, 0, 0},   {2, 0, 1, 0, 1},
        {2, 0, 0, 1, 1},   {2, 0, 1, 1, 0},    {2, 1, -1, 0, 0},  {2, 1, -1, -1, 1},
        {3, 2, 1, 0, 0},   {3, 0, -1, 0, 2},   {3, 1, -4, -2, 1}, {5, 4, 2, 3, 4},
        {5, 0, -10, -10, 0}, {64, 63, 1, 0, 0}, {64, 0, -65, 0, 63}, {64, 10, -150, 90, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tile_in_layout(c.n, c.current, c.i, c.j), c.tile)
            << "n " << c.n << ", current " << c.current << ", i " << c.i << ", j " << c.j;
}

class TileSet : public EditorScreen {
protected:
    void TearDown() override { reset_tiles(); }
    // The stored pixels of tile k, or an empty vector where kept_tile gives null. The length comes
    // from the present grid size, so the stored tile must have that size.
    static std::vector<uint8_t> kept(int16_t k) {
        const uint8_t* p = kept_tile(k);
        return p ? std::vector<uint8_t>(p, p + xgridsize * ygridsize) : std::vector<uint8_t>{};
    }
};

TEST_F(TileSet, AddCopiesTheCurrentTileAfterItAndDeleteTakesTheNext) {
    reset_tiles();
    set_pattern({"12", "34"});
    ASSERT_TRUE(add_tile());  // 0: 1234, 1: 1234 (current)
    set_pattern({"55", "55"});
    make_tile_current(0);
    ASSERT_TRUE(add_tile());  // 0, 1 (copy of 0, current), 2: 5555
    EXPECT_EQ(tile_count(), 3);
    EXPECT_EQ(current_tile(), 1);
    EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"12", "34"}));
    EXPECT_EQ(kept(2), (std::vector<uint8_t>{5, 5, 5, 5}));
    // Marks the copy, so that the 1234 expected at the end can come only from tile 0.
    put_pattern(0, 0, 9);
    ASSERT_TRUE(delete_tile());  // the one after it comes in
    EXPECT_EQ(current_tile(), 1);
    EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"55", "55"}));
    ASSERT_TRUE(delete_tile());  // the last: the one before it
    EXPECT_EQ(current_tile(), 0);
    EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"12", "34"}));
    EXPECT_FALSE(delete_tile());
    EXPECT_EQ(tile_count(), 1);
}

TEST_F(TileSet, ASetHoldsAtMostSixtyFourTiles) {
    reset_tiles();
    set_pattern({"7"});
    // A reset set has one tile, so 63 additions fill it. Each new tile becomes current, which ends
    // at index 63.
    for (int n = 1; n < tile_limit; n++) ASSERT_TRUE(add_tile());
    EXPECT_EQ(tile_count(), 64);
    EXPECT_FALSE(add_tile());
    EXPECT_EQ(tile_count(), 64);
    EXPECT_EQ(current_tile(), 63);
}

TEST_F(TileSet, MovingBetweenTilesKeepsEachTilesPixels) {
    reset_tiles();
    set_pattern({"123"});
    add_tile();
    set_pattern({"456"});
    add_tile();
    set_pattern({"789"});
    // Tile 2 is current at the start. The order jumps both ways, and the repeated 1 makes the
    // current tile current again, which must not lose its pixels.
    for (int16_t k : {0, 2, 1, 1, 0, 2}) {
        make_tile_current(k);
        const char* want[] = {"123", "456", "789"};
        EXPECT_EQ(pattern_rows(), (std::vector<std::string>{want[k]})) << "tile " << k;
        // The current tile's pixels are in the pattern area, and kept_tile has none for it.
        EXPECT_EQ(kept(k), std::vector<uint8_t>{});
    }
}

}  // namespace
