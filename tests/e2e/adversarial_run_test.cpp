// Whole runs aimed at the editor's edges: the largest and smallest patterns,
// grids that reach the screen's last row or the strip's rows, odd picture
// files, crowded menu files and overlong names.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pattern_run.h"
#include "e2e/session_checks.h"
#include "platform/pc/alloc.h"

namespace {

struct EdgeRun : PatternRun {
    long live = platform::blocks_live();
    // Fails the test with what broke, checked while the editor idles.
    session_checks::Tolerance tolerance;
    EdgeRun& check_idle() {
        check([this] { EXPECT_EQ(session_checks::idle_faults(tolerance), ""); });
        return *this;
    }
    EdgeRun& check_strictly() {
        check([] { EXPECT_EQ(session_checks::idle_faults_strict(), ""); });
        return *this;
    }
    void finish() {
        run();
        EXPECT_EQ(platform::pc().mode_history().back(), platform::text_mode);
        EXPECT_EQ(platform::pc().mouse_hide_counter(), -1);
        EXPECT_EQ(platform::blocks_live(), live);
    }
};

// A wide, short grid ends above the strip's last row (89 x 29 ends at row
// 73): the tiling below and right of it must still leave the strip alone.
TEST_F(EdgeRun, TilingLeavesTheStripAloneUnderAShortGrid) {
    pick("Resize Grid").answer("89").answer("29");
    draw(0, 0);
    check_strictly();
    pick("Resize Grid").answer("74").answer("20");
    draw(3, 3);
    check_strictly();
    finish();
}

// A grid ending at row 199 (23 x 23) has its bottom line tiled over there, as
// the layout rules say; everything else stays.
TEST_F(EdgeRun, GridEndingOnTheLastRowLosesOnlyThatRow) {
    pick("Resize Grid").answer("23").answer("23");
    draw(0, 0);
    check_idle();
    check([] { EXPECT_EQ(gridy + ygridsize * scale, 199); });
    finish();
}

// 100 x 100 without lines (scale 1): the line tool dragged onto the frame
// column and row and past them stays inside the pattern.
TEST_F(EdgeRun, LargestPatternWithoutLinesLineToTheFrame) {
    pick("Resize Grid").answer("100").answer("100");
    pick("Show Grid");
    pick("Line");
    pick_colour(40);
    host.move(50, 50).wait_ms(5).press().wait_ms(10);
    host.move(5, 50).wait_ms(10).move(106, 50).wait_ms(10).move(106, 116).wait_ms(10);
    host.move(0, 199).wait_ms(10).move(319, 199).wait_ms(10).release().wait_ms(20);
    check_idle();
    check([] {
        EXPECT_EQ(scale, 1);
        // The band followed the pointer; the line ends where the pointer was
        // held at the confined corner, the last cell the pointer can reach.
        EXPECT_EQ(pattern(44, 34), 40);
        EXPECT_EQ(pattern(98, 98), 40);
        for (int n = 0; n < 100; n++) {
            EXPECT_EQ(pattern(99, n), 0) << n;
            EXPECT_EQ(pattern(n, 99), 0) << n;
        }
    });
    finish();
}

// A 1 x 1 pattern (scale 184, the grid reaching the last row) under every tool.
TEST_F(EdgeRun, OnePixelPatternUnderEveryTool) {
    pick("Resize Grid").answer("1").answer("1");
    for (const char* tool : {"Pencil", "Paintbrush", "Airbrush", "Line", "Full Box", "Empty Box",
                             "Spill", "Replace", "Envelop", "Highlight"}) {
        pick(tool);
        if (std::string(tool) == "Highlight") press_key(77);
        pick_colour(7 + int(std::string(tool).size()));
        host.move(100, 100).wait_ms(5).press(2).wait_ms(70).move(190, 190).wait_ms(70);
        host.move(5, 15).wait_ms(70).release().wait_ms(70);
        draw(0, 0);
        check_idle();
    }
    pick("Show Grid");
    draw(0, 0);
    check_idle();
    pick("Optimize Grid");
    check_idle();
    finish();
}

// Pictures with a zero size byte, or cut short, change nothing harmful.
TEST_F(EdgeRun, DegeneratePicturesLoad) {
    folder.write("zero5.pic", std::string("\x00\x05", 2));
    folder.write("five0.pic", std::string("\x05\x00", 2));
    folder.write("wide0.pic", std::string("\xc8\x00", 2));
    folder.write("cut.pic", std::string("\x02\x02\x01", 3));
    pick("Load").answer("zero5.pic");
    check_idle();
    pick("Load").answer("wide0.pic").press_key(13).press_key(13);  // Yes, then the range message
    check_idle();
    pick("Load").answer("five0.pic");
    pick("Load").answer("cut.pic").press_key(13);
    check_idle();
    check([] {
        EXPECT_EQ(xgridsize, 24);
        EXPECT_EQ(ygridsize, 20);
    });
    finish();
}

// Names longer than any buffer behind them, in every dialog that takes one.
TEST_F(EdgeRun, OverlongNamesEverywhere) {
    const std::string longest(1100, 'q');
    pick("Load").answer(longest).press_key(13);
    pick("Save as...").answer(longest).press_key(13);
    pick("Load Palette").answer(longest).press_key(13);
    draw(1, 1);
    pick("Save").answer(longest).press_key(13);
    pick("Resize Grid").answer(longest).answer("5").press_key(13);
    check_idle();
    check([this] {
        EXPECT_EQ(picname[0], '\0');
        EXPECT_EQ(listing().size(), 2u);  // the font and the menu file only
    });
    finish();
}

// A menu file at the table's limits: 4 menus, 20 entries each, every text 19
// characters; the later titles and boxes lie partly or wholly off the screen.
struct CrowdedMenus : ::testing::Test {
    static std::string menu_file() {
        std::string text = "4\n";
        for (int m = 0; m < 4; m++) {
            text += std::string(19, char('A' + m)) + "\n20\n";
            for (int n = 0; n < 20; n++) text += std::string(18, char('a' + n)) + char('0' + m) + "\n";
        }
        return text;
    }
};

TEST_F(CrowdedMenus, EveryReachableTitleAndEntry) {
    RunFolder folder({"6X6.BLF"});
    folder.write("MOSAK.MNU", menu_file());
    platform::ScriptedHost host;
    const long live = platform::blocks_live();
    // Titles are 20 cells wide: 3-122, 123-242, 243-362 (cut at 319), the last off screen.
    for (int x : {10, 130, 250, 318, 130, 10}) {
        tap(host, x, 5);
        for (int y = 6; y < 140; y += 7) {
            tap(host, x, 5);
            tap(host, x + 1, y);
        }
        tap(host, x, 5).move(x - 2, 60).wait_ms(5).press().wait_ms(10).move(300, 150).wait_ms(10).release().wait_ms(10);
    }
    session_checks::Tolerance tolerance;
    host.wait_ms(20).then([&] { EXPECT_EQ(session_checks::idle_faults(tolerance), ""); });
    host.key(27);
    ASSERT_TRUE(host.run([] { mosak::main(); })) << host.error();
    EXPECT_EQ(platform::pc().mode_history().back(), platform::text_mode);
    EXPECT_EQ(platform::pc().mouse_hide_counter(), -1);
    EXPECT_EQ(platform::blocks_live(), live);
}

}  // namespace
