// The tile tools: shifts with wrap-around, flips, the quarter turn and the
// spill that joins an area across the pattern's edges.
#include <cstring>
#include <utility>

#include "editor/editor_screen_fixture.h"
#include "support/tiled_background.h"

namespace {

using Rows = std::vector<std::string>;

class TileTools : public EditorScreen {
public:
    // "Shift..." asks with value dialogs, which write with the font.
    void SetUp() override {
        EditorScreen::SetUp();
        ASSERT_EQ(load_font("6X6.BLF"), 1) << "6X6.BLF must lie in the build folder";
    }
    void TearDown() override { unload_font(); }

    // Chooses the menu entry `text` while `keys` are waiting for its dialogs.
    Rows choose(const char* text, const std::string& keys = "") {
        std::strcpy(reinterpret_cast<char*>(menu[2][5]), text);
        for (char k : keys) {
            if (k == '>') host.extended(77);
            else if (k == '<') host.extended(75);
            else host.key(uint8_t(k));
        }
        host.wait_ms(5);
        EXPECT_TRUE(host.run([] { handle_option(2, 5); })) << host.error();
        EXPECT_TRUE(views_show_pattern()) << text;
        EXPECT_TRUE(platform::pc().mouse_visible()) << text;
        return pattern_rows();
    }

    // "Shift..." answered with dx steps up for X and dy for Y.
    Rows shift_by(int dx, int dy) {
        return choose("Shift...", std::string(size_t(dx), '>') + "\r" + std::string(size_t(dy), '>') + "\r");
    }

    // Runs the current tool with a press on pattern pixel (px, py).
    Rows spill_at(int px, int py, uint8_t buttons = 1) {
        host.move(cell_x(px), cell_y(py)).press(buttons).wait_ms(5).release();
        EXPECT_TRUE(host.run([] { click_through_dispatcher(); })) << host.error();
        EXPECT_TRUE(views_show_pattern());
        return pattern_rows();
    }

    // The grid and every free part of the screen show the pattern as it is:
    // all but the menu bar, the strip and the grid tile it in phase with the
    // pattern area.
    static ::testing::AssertionResult views_show_pattern() {
        if (auto cells = grid_matches_pattern(); !cells) return cells;
        return background_shows_pattern();
    }
};

struct MoveCase {
    const char* entry;
    Rows start, result;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.entry << " on " << c.start[0]; }

class PatternMoves : public TileTools, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PatternMoves, GiveThePatternMoved) {
    set_pattern(GetParam().start);
    EXPECT_EQ(choose(GetParam().entry), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PatternMoves,
    ::testing::Values(MoveCase{"Shift Half", {"1200", "3400"}, {"0034", "0012"}},
                      MoveCase{"Shift Half", {"1000", "0000", "0000", "0002"}, {"0000", "0200", "0010", "0000"}},
                      // Odd sizes move by the half rounded down.
                      MoveCase{"Shift Half", {"123", "456", "789"}, {"978", "312", "645"}},
                      MoveCase{"Shift Half", {"12345"}, {"45123"}},
                      MoveCase{"Shift Half", {"7"}, {"7"}},
                      MoveCase{"Flip Across", {"123", "456"}, {"321", "654"}},
                      MoveCase{"Flip Down", {"123", "456", "789"}, {"789", "456", "123"}},
                      MoveCase{"Turn Right", {"12", "34", "56"}, {"531", "642"}},
                      MoveCase{"Turn Right", {"1234"}, {"1", "2", "3", "4"}},
                      MoveCase{"Turn Right", {"12", "34"}, {"31", "42"}}));

// Patterns of even, odd and mixed sizes; some digits repeat so that a wrong
// mapping cannot pass by chance only on distinct values.
const Rows identity_patterns[] = {
    {"1234", "5678"}, {"123", "456", "789"}, {"12345", "67890", "11223"}, {"9"}, {"1020", "0304", "5060"},
};

TEST_F(TileTools, ShiftHalfTwiceRestoresEvenSizes) {
    for (const Rows& start : identity_patterns) {
        set_pattern(start);
        choose("Shift Half");
        const bool even = xgridsize % 2 == 0 && ygridsize % 2 == 0;
        if (even) {
            EXPECT_EQ(choose("Shift Half"), start) << start[0];
        }
    }
}

TEST_F(TileTools, ShiftHalfTwiceOnOddSizesMovesOnePixelLeftAndUp) {
    set_pattern({"123", "456", "789"});
    choose("Shift Half");
    EXPECT_EQ(choose("Shift Half"), (Rows{"564", "897", "231"}));
    // Odd only across: only the columns move on.
    set_pattern({"123", "456"});
    choose("Shift Half");
    EXPECT_EQ(choose("Shift Half"), (Rows{"231", "564"}));
}

TEST_F(TileTools, ShiftThenTheRestOfTheSizeIsTheIdentity) {
    const std::pair<int, int> shifts[] = {{0, 0}, {1, 0}, {0, 1}, {2, 1}, {4, 2}};
    for (const Rows& start : identity_patterns)
        for (auto [dx, dy] : shifts) {
            set_pattern(start);
            dx %= xgridsize;
            dy %= ygridsize;
            shift_by(dx, dy);
            EXPECT_EQ(shift_by(xgridsize - dx, ygridsize - dy), start)
                << start[0] << " by " << dx << ", " << dy;
        }
}

TEST_F(TileTools, ShiftMovesRightAndDown) {
    set_pattern({"1000", "0000", "0000"});
    EXPECT_EQ(shift_by(3, 2), (Rows{"0000", "0000", "0001"}));
}

TEST_F(TileTools, ShiftAnswersRangeFromZeroToTheSizeLessOne) {
    // From 0 one step down wraps to the size - 1; Escape keeps 0.
    set_pattern({"1000", "0000", "0000"});
    EXPECT_EQ(choose("Shift...", "<\r<\r"), (Rows{"0000", "0000", "0001"}));
    set_pattern({"1000", "0000", "0000"});
    EXPECT_EQ(choose("Shift...", ">>>>\r>>>\r"), (Rows{"1000", "0000", "0000"}));
    set_pattern({"1000", "0000", "0000"});
    EXPECT_EQ(choose("Shift...", ">\x1b>\r"), (Rows{"0000", "1000", "0000"}));
}

TEST_F(TileTools, FourTurnsAndTwoFlipsAreIdentities) {
    for (const Rows& start : identity_patterns) {
        set_pattern(start);
        for (int n = 0; n < 3; n++) choose("Turn Right");
        EXPECT_EQ(choose("Turn Right"), start);
        for (const char* flip : {"Flip Across", "Flip Down"}) {
            choose(flip);
            EXPECT_EQ(choose(flip), start) << flip;
        }
    }
}

TEST_F(TileTools, TiledBackgroundFollowsTheShift) {
    set_pattern({"12300", "45600", "00000", "00000"});
    EXPECT_EQ(choose("Shift Half"), (Rows{"00000", "00000", "00123", "00456"}));
    EXPECT_TRUE(views_show_pattern());
    // Worked out by hand: columns 0, 5, ... and rows 3, 7, ... start a copy.
    EXPECT_EQ(at(2, 197), 1);
    EXPECT_EQ(at(4, 198), 6);
    EXPECT_EQ(at(2, 195), 0);
}

TEST_F(TileTools, TurnRightTakesTheScaleOfTheNewSize) {
    set_pattern({"1234567890", "1234567890"});  // 10 x 2, scale 21
    gridcolour = 9;
    draw_grid();
    EXPECT_EQ(choose("Turn Right").size(), 10u);
    EXPECT_EQ(xgridsize, 2);
    EXPECT_EQ(ygridsize, 10);
    EXPECT_EQ(scale, 18);  // (199 - 15) / 10
    EXPECT_EQ(gridcolour, 9);  // only a resize sets the colour back
    for (int n = 0; n <= 2; n++) EXPECT_EQ(at(gridx + n * scale, gridy + 100), 9) << n;
    for (int n = 0; n <= 10; n++) EXPECT_EQ(at(gridx + 10, gridy + n * scale), 9) << n;
    // The old cells right of the new grid and the old area are background now.
    for (auto [x, y] : {std::pair{100, 30}, {200, 40}, {225, 96}, {229, 95}})
        EXPECT_EQ(at(x, y), tile_at(x, y)) << x << ", " << y;
}

TEST_F(TileTools, TurnRightOfTheLargestPatternsStaysOnTheScreen) {
    set_pattern({std::string(100, '3')});
    put_pattern(99, 0, 5);
    choose("Turn Right");
    EXPECT_EQ(xgridsize, 1);
    EXPECT_EQ(ygridsize, 100);
    EXPECT_EQ(scale, 1);
    EXPECT_EQ(pattern(0, 99), 5);
    EXPECT_EQ(pattern(0, 0), 3);
}

struct SpillCase {
    const char* what;
    Rows start;
    int x, y;
    Rows result;
};

void PrintTo(const SpillCase& c, std::ostream* os) { *os << c.what; }

class WrapSpill : public TileTools, public ::testing::WithParamInterface<SpillCase> {};

TEST_P(WrapSpill, FillsTheAreaAcrossTheEdges) {
    choose("Wrap Spill");
    EXPECT_EQ(drawmode, WRAP_SPILL);
    set_pattern(GetParam().start);
    colour = 7;
    EXPECT_EQ(spill_at(GetParam().x, GetParam().y), GetParam().result) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Areas, WrapSpill,
    ::testing::Values(
        SpillCase{"left and right", {"21112", "21112", "21112"}, 0, 1, {"71117", "71117", "71117"}},
        SpillCase{"right to left", {"21112", "21112", "21112"}, 4, 0, {"71117", "71117", "71117"}},
        SpillCase{"top and bottom", {"222", "111", "111", "222"}, 1, 3, {"777", "111", "111", "777"}},
        SpillCase{"four corners", {"2112", "1111", "2112"}, 3, 2, {"7117", "1111", "7117"}},
        SpillCase{"corners meeting only diagonally", {"2113", "1111", "3112"}, 0, 0, {"7113", "1111", "3112"}},
        // A closed border stops it where a plain spill stops.
        SpillCase{"closed border", {"00000", "01110", "01210", "01110", "00000"}, 2, 2,
                  {"00000", "01110", "01710", "01110", "00000"}},
        SpillCase{"outside a ring", {"00000", "01110", "01210", "01110", "00000"}, 0, 0,
                  {"77777", "71117", "71217", "71117", "77777"}}));

TEST_F(TileTools, WrapSpillInsideAClosedBorderMatchesSpill) {
    const Rows start = {"111111", "122221", "120021", "122221", "111111"};
    drawmode = SPILL;
    colour = 4;
    set_pattern(start);
    const Rows plain = spill_at(2, 2);
    drawmode = WRAP_SPILL;
    set_pattern(start);
    EXPECT_EQ(spill_at(2, 2), plain);
    set_pattern(start);
    drawmode = SPILL;
    const Rows plain_border = spill_at(1, 1);
    set_pattern(start);
    drawmode = WRAP_SPILL;
    EXPECT_EQ(spill_at(1, 1), plain_border);
}

TEST_F(TileTools, WrapSpillRightButtonFillsWithColourZero) {
    drawmode = WRAP_SPILL;
    colour = 7;
    set_pattern({"3113", "1111"});
    EXPECT_EQ(spill_at(0, 0, 2), (Rows{"0110", "1111"}));
}

TEST_F(TileTools, WrapSpillOnTheToolColourDrawsNothing) {
    drawmode = WRAP_SPILL;
    colour = 3;
    set_pattern({"3113", "1111"});
    update_pattern();
    const std::vector<uint8_t> before = screen();
    EXPECT_EQ(spill_at(0, 0), (Rows{"3113", "1111"}));
    EXPECT_EQ(screen(), before);
}

TEST_F(TileTools, WrapSpillFillsTheWholeLargestPattern) {
    set_pattern(Rows(100, std::string(100, '0')));
    put_pattern(50, 50, 1);
    drawmode = WRAP_SPILL;
    colour = 2;
    const Rows rows = spill_at(0, 0);
    EXPECT_EQ(rows[50], std::string(50, '2') + "1" + std::string(49, '2'));
    EXPECT_EQ(rows[99], std::string(100, '2'));
}

}  // namespace
