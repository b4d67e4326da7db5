// Undo and redo in whole runs of the editor with the shipped menus: every kind
// of step, undone, gives back the screen from before it, and redone, the
// screen from after it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "e2e/menu_clicks.h"
#include "e2e/pattern_run.h"
#include "e2e/screen_watch.h"
#include "e2e/script_steps.h"
#include "editor/editor.h"
#include "editor/history/history.h"
#include "platform/pc/emulated_pc.h"
#include "platform/replay/scripted_host.h"

namespace {

using platform::pc;
using platform::ScriptedHost;
using screen_watch::Snapshot;

// Control characters are the letter's place in the alphabet, and Y is the 25th.
constexpr uint8_t ctrl_y = 25;

// The screen and the colours it is shown in.
struct Shown {
    Snapshot screen;
    uint8_t dac[256][3] = {};
    static Shown take() {
        Shown s;
        s.screen = Snapshot::take();
        std::memcpy(s.dac, pc().dac, sizeof s.dac);
        return s;
    }
    // Compares with the DAC as it is at the moment of the call, not with a second Shown, so it has
    // to be called inside a queued step.
    bool same_colours() const { return std::memcmp(dac, pc().dac, sizeof dac) == 0; }
};

// Returns an empty string when the step did change something, either a pixel or a colour, so a
// step that alters just the palette passes too. Without this check a step that never took place
// would pass its undo and redo checks.
std::string changed_faults(const Shown& before) {
    const bool same = std::memcmp(pc().vram, before.screen.vram.data(), before.screen.vram.size()) == 0;
    return same && before.same_colours() ? "the step changed nothing" : "";
}

// One parameter of the UndoRun test: `act` queues the user's input for a single undoable step,
// starting from the picture of draw_start().
struct StepCase {
    const char* name;
    std::function<void(ScriptedHost&, const MenuClicks&)> act;
    bool retiles = true;  // the step leaves the tiled background fresh
};

// Queues a press at the first point, a stop halfway, the move to the end and the release. The
// waits give the program time to see the button and each position before the next one arrives. A
// `buttons` value of 1 is the left button and 2 the right.
void drag(ScriptedHost& host, int x1, int y1, int x2, int y2, uint8_t buttons = 1) {
    host.move(x1, y1).wait_ms(5).press(buttons).wait_ms(20);
    host.move((x1 + x2) / 2, (y1 + y2) / 2).wait_ms(20).move(x2, y2).wait_ms(20);
    host.release().wait_ms(30);
}

void choose(ScriptedHost& host, const MenuClicks& menus, const char* entry) {
    menus.choose(host, entry);
    host.wait_ms(20);
}

const StepCase step_cases[] = {
    {"pencil stroke",
     [](ScriptedHost& h, const MenuClicks&) { drag(h, cell_x(2), cell_y(2), cell_x(12), cell_y(9)); }},
    {"line", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Line");
         drag(h, cell_x(1), cell_y(18), cell_x(20), cell_y(4));
     }},
    {"full box", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Full Box");
         drag(h, cell_x(3), cell_y(3), cell_x(9), cell_y(14));
     }},
    {"airbrush", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Airbrush");
         h.move(cell_x(10), cell_y(10)).wait_ms(5).press().wait_ms(300).release().wait_ms(300);
     }},
    {"spill", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Spill");
         tap(h, cell_x(20), cell_y(17)).wait_ms(20);
     }},
    {"replace with the right button", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Replace");
         tap(h, cell_x(5), cell_y(5), 2).wait_ms(20);
     }},
    {"New", [](ScriptedHost& h, const MenuClicks& m) { choose(h, m, "New"); }},
    {"Resize Grid", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Resize Grid");
         h.type("37\n").wait_ms(20).type("9\n").wait_ms(30);
     }},
    {"Optimize Grid", [](ScriptedHost& h, const MenuClicks& m) { choose(h, m, "Optimize Grid"); },
     false},
    {"Shift Half", [](ScriptedHost& h, const MenuClicks& m) { choose(h, m, "Shift Half"); }},
    {"Shift...", [](ScriptedHost& h, const MenuClicks& m) {
         m.choose(h, "Shift...");
         h.extended(77).key(13).wait_ms(20).extended(75).key(13).wait_ms(30);
     }},
    {"Flip Across", [](ScriptedHost& h, const MenuClicks& m) { choose(h, m, "Flip Across"); }},
    {"Flip Down", [](ScriptedHost& h, const MenuClicks& m) { choose(h, m, "Flip Down"); }},
    {"Turn Right", [](ScriptedHost& h, const MenuClicks& m) { choose(h, m, "Turn Right"); }},
    // A grid this narrow lets the background run over the menu titles.
    {"Resize Grid narrow", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Resize Grid");
         h.type("3\n").wait_ms(20).type("5\n").wait_ms(30);
     }},
    {"wrap spill", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Wrap Spill");
         tap(h, cell_x(0), cell_y(0)).wait_ms(20);
     }},
    {"Load", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Load");
         h.type("wide.pic\n").wait_ms(30).key(13).wait_ms(30);
     }, false},
    {"Load Palette", [](ScriptedHost& h, const MenuClicks& m) {
         choose(h, m, "Load Palette");
         h.type("grey.pal\n").wait_ms(30);
     }, false},
};

class UndoRun : public PatternRun, public ::testing::WithParamInterface<StepCase> {
protected:
    void SetUp() override {
        // The braces make a string of two characters, the width 30 and the height 4. Parentheses
        // would call the count constructor and give thirty characters of value 4.
        std::string wide{char(30), char(4)};
        // One byte for each of the 120 pixels: every fifth is 0 and the others run from 40 to 48,
        // so i = 10 gives 0 and i = 13 gives 40 + 4 = 44.
        for (int i = 0; i < 30 * 4; i++) wide += char(i % 5 == 0 ? 0 : 40 + i % 9);
        folder.write("wide.pic", wide);
        std::string grey;
        // Three equal bytes for each of 256 colours, kept within the DAC's range of 0 to 63: bytes
        // 210 to 212 belong to colour 70 and hold 70 % 64 = 6.
        for (int i = 0; i < 768; i++) grey += char((i / 3) % 64);
        folder.write("grey.pal", grey);
    }
    // Two pencil dots in colour 15 and one in 16: the background is tiled and
    // the pattern has more than one colour.
    void draw_start() {
        tap(host, cell_x(5), cell_y(5));
        // The extended key after this tap moves the drawing colour from 15 to 16, and it stays 16
        // for whatever the test draws next.
        tap(host, cell_x(20), cell_y(17)).extended(77);
        tap(host, cell_x(6), cell_y(5)).wait_ms(20);
    }
};

TEST_P(UndoRun, UndoGivesTheScreenBeforeAndRedoTheScreenAfter) {
    const StepCase& c = GetParam();
    // The host calls below only queue steps, which are played in run(). The lambdas fill and read
    // these two by reference, so they must be declared out here and outlive that call.
    Shown before, after;
    draw_start();
    host.then([&] { before = Shown::take(); });
    c.act(host, menus);
    host.then([&] {
        EXPECT_EQ(changed_faults(before), "") << c.name;
        after = Shown::take();
        // New and Load are let through because they put another pattern in place instead of
        // editing the current one. The other steps, Load Palette among them, must leave the
        // pattern marked as unsaved.
        EXPECT_TRUE(pattern_unsaved() || std::string(c.name) == "New" || std::string(c.name) == "Load");
    });
    host.key(ctrl_z).wait_ms(20).then([&] {
        // The predicate picks the pixels to compare. Here it is true everywhere, so menus, grid
        // and background must all be back as they were.
        EXPECT_EQ(screen_watch::unchanged_faults(before.screen, [](int, int) { return true; }, "undo"),
                  "")
            << c.name;
        EXPECT_TRUE(before.same_colours()) << c.name;
    });
    host.key(ctrl_y).wait_ms(20).then([&] {
        const screen_watch::Geometry g = after.screen.geometry;
        // A step with `retiles` false may leave an old background behind which the redo does not
        // reproduce, so those pixels are left out of the comparison. The tiling check below still
        // covers the background.
        auto views = [&](int x, int y) { return c.retiles || !screen_watch::in_background(g, x, y); };
        EXPECT_EQ(screen_watch::unchanged_faults(after.screen, views, "redo"), "") << c.name;
        EXPECT_TRUE(after.same_colours()) << c.name;
        EXPECT_EQ(screen_watch::tiling_faults(), "") << c.name;
    });
    run();
}

INSTANTIATE_TEST_SUITE_P(EveryStep, UndoRun, ::testing::ValuesIn(step_cases),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "Turn Right" becomes "TurnRight".
                             std::string name;
                             for (const char* p = info.param.name; *p; p++)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

using HistoryRun = UndoRun;

// The HistoryRun tests borrow the fixture for its files and draw_start(), but run without a
// parameter: GetParam() must not be called in them.
TEST_F(HistoryRun, MenuEntriesUndoAndRedoSeveralStepsInOrder) {
    Snapshot start, one, two;
    draw_start();
    host.then([&] { start = Snapshot::take(); });
    tap(host, cell_x(1), cell_y(1)).then([&] { one = Snapshot::take(); });
    tap(host, cell_x(2), cell_y(1)).then([&] { two = Snapshot::take(); });
    // Takes a pointer because the snapshot is still empty when the check is queued; a copy made
    // now would stay empty. The inner lambda copies `s` and `what`, since these parameters are
    // gone by the time it runs.
    auto same_as = [](const Snapshot* s, const char* what) {
        return [s, what] {
            EXPECT_EQ(screen_watch::unchanged_faults(*s, [](int, int) { return true; }, what), "");
        };
    };
    choose(host, menus, "Undo");
    host.then(same_as(&one, "first undo"));
    choose(host, menus, "Undo");
    host.then(same_as(&start, "second undo"));
    choose(host, menus, "Redo");
    host.then(same_as(&one, "redo"));
    host.key(ctrl_y).wait_ms(20).then(same_as(&two, "second redo"));
    host.key(ctrl_y).wait_ms(20).then(same_as(&two, "redo with nothing undone"));
    run();
}

TEST_F(HistoryRun, NothingToUndoDoesNothingAndANewStepDropsTheRedoBranch) {
    Snapshot start, drawn;
    host.wait_ms(20).then([&] { start = Snapshot::take(); });
    host.key(ctrl_z).wait_ms(20).key(ctrl_y).wait_ms(20).then([&] {
        EXPECT_EQ(screen_watch::unchanged_faults(start, [](int, int) { return true; }, "empty undo"), "");
        // An undo or redo with nothing to do must be silent as well as leave the screen alone.
        EXPECT_EQ(host.tone_hz(), 0);
    });
    tap(host, cell_x(3), cell_y(3)).then([&] { drawn = Snapshot::take(); });
    host.key(ctrl_z).wait_ms(20);
    // This dot takes the place of the undone one at (3, 3). If the redo branch survived, the
    // Ctrl+Y below would change the screen from this snapshot.
    tap(host, cell_x(9), cell_y(9)).then([&] { drawn = Snapshot::take(); });
    host.key(ctrl_y).wait_ms(20).then([&] {
        EXPECT_EQ(screen_watch::unchanged_faults(drawn, [](int, int) { return true; }, "dropped redo"),
                  "");
    });
    run();
}

TEST_F(HistoryRun, AStepThatChangedNothingIsNotKept) {
    Snapshot start;
    draw_start();
    host.then([&] { start = Snapshot::take(); });
    tap(host, cell_x(1), cell_y(1));
    choose(host, menus, "Spill");
    tap(host, cell_x(1), cell_y(1));  // the pixel is the current colour already
    choose(host, menus, "Show Grid");  // a setting, not a change of the pattern
    // Choosing the entry twice puts the setting back, so the screen can be compared with `start`.
    choose(host, menus, "Show Grid");
    // A single undo must reach past the spill and the two settings to the dot. Had any of them
    // been kept as a step, the dot would still be there.
    host.key(ctrl_z).wait_ms(20).then([&] {
        EXPECT_EQ(screen_watch::unchanged_faults(start, [](int, int) { return true; }, "one undo"), "");
    });
    run();
}

TEST_F(HistoryRun, UndoAfterASaveMarksThePatternAsItReallyIs) {
    tap(host, cell_x(1), cell_y(1));
    choose(host, menus, "Save as...");
    host.type("one.pic\n").wait_ms(30).then([] { EXPECT_FALSE(pattern_unsaved()); });
    tap(host, cell_x(2), cell_y(2)).then([] { EXPECT_TRUE(pattern_unsaved()); });
    host.key(ctrl_z).wait_ms(20).then([] { EXPECT_FALSE(pattern_unsaved()); });
    // The second undo goes back past the save, to a pattern without the dot that is in the file,
    // so the mark has to come on again. A flag simply cleared by each undo would fail here.
    host.key(ctrl_z).wait_ms(20).then([] { EXPECT_TRUE(pattern_unsaved()); });
    run();
}

TEST_F(HistoryRun, TheOldestStepsGoFirstOverTheMemoryBound) {
    Snapshot kept;
    for (int n = 0; n < 6; n++) {
        if (n == 3) host.then([&] { kept = Snapshot::take(); });
        tap(host, cell_x(n), cell_y(0));
        // Every dot is a step of one size: room for three of them.
        if (n == 0) host.then([] { set_history_limit(3 * history_bytes()); });
    }
    for (int n = 0; n < 6; n++) host.key(ctrl_z).wait_ms(20);
    host.then([&] {
        EXPECT_EQ(screen_watch::unchanged_faults(kept, [](int, int) { return true; }, "oldest kept"), "");
        set_history_limit(size_t(64) << 20);
    });
    run();
}

}  // namespace

namespace {

TEST_F(HistoryRun, UndoWithAMenuOpenClosesTheMenuFirst) {
    Shown start;
    draw_start();
    host.then([&] { start = Shown::take(); });
    tap(host, cell_x(1), cell_y(1));
    tap(host, 10, 5).wait_ms(20);  // "File" opens over the grid
    host.key(ctrl_z).wait_ms(20).then([&] {
        // `start` was taken with no menu open, so this one key press must both remove the menu and
        // take back the dot.
        EXPECT_EQ(screen_watch::unchanged_faults(start.screen, [](int, int) { return true; }, "undo"),
                  "");
    });
    tap(host, cell_x(1), cell_y(1)).then([] {  // no menu left to close: the click draws
        // Video memory is indexed as x + 320 * y, so this is pixel (221, 96), which shows the
        // colour of cell (1, 1): 16 once drawn, 0 when empty.
        EXPECT_EQ(pc().vram[221 + 320 * 96], 16);
    });
    run();
}

}  // namespace

namespace {

// "Load" and "New" change the name "Save" writes to: taking them back gives
// the name back with the pattern, so a Save cannot put the earlier pattern
// into the file that was loaded.
TEST_F(HistoryRun, UndoOfALoadOrANewGivesBackTheFileName) {
    const std::string dash = " \xE2\x80\x94 ";
    const std::string bricks("\2\1\11\12", 4);
    folder.write("bricks.pic", bricks);
    tap(host, cell_x(0), cell_y(0));
    choose(host, menus, "Save as...");
    host.type("grass.pic\n").wait_ms(30);
    tap(host, cell_x(1), cell_y(0));
    choose(host, menus, "Load");
    host.type("bricks.pic\n").wait_ms(30).then([] { EXPECT_STREQ(picname, "bricks.pic"); });
    host.key(ctrl_z).wait_ms(20).then([&] {
        EXPECT_STREQ(picname, "grass.pic");
        EXPECT_EQ(host.title(), "mosak" + dash + "grass.pic *" + dash + "Pencil");
    });
    choose(host, menus, "Save");
    host.wait_ms(30).then([&] {
        EXPECT_EQ(file("bricks.pic"), bricks);
        EXPECT_EQ(file("grass.pic"), std::string("\2\1\17\17", 4));
    });
    host.key(ctrl_y).wait_ms(20).then([&] {
        EXPECT_STREQ(picname, "bricks.pic");
        EXPECT_EQ(host.title(), "mosak" + dash + "bricks.pic" + dash + "Pencil")
            << "the pattern is what bricks.pic holds";
    });
    choose(host, menus, "New");
    host.key(ctrl_z).wait_ms(20).then([&] {
        EXPECT_EQ(host.title(), "mosak" + dash + "bricks.pic" + dash + "Pencil");
    });
    host.key(ctrl_y).wait_ms(20).then([&] { EXPECT_EQ(host.title(), "mosak" + dash + "Pencil"); });
    run();
}

}  // namespace

namespace {

// The grid colour is a setting: an undo keeps the one chosen since the step,
// and gives back an earlier one only with a step that changed it (a resize
// sets it to 8).
TEST_F(HistoryRun, UndoKeepsTheGridColourChosenSinceTheStep) {
    auto line_colour = [] { return pc().vram[5 + 8 * 3 + 320 * 100]; };
    tap(host, cell_x(1), cell_y(1));
    menus.choose(host, "Grid Colour");
    host.extended(72).key(13).wait_ms(20).then([&] { EXPECT_EQ(line_colour(), 9); });
    host.key(ctrl_z).wait_ms(20).then([&] {
        EXPECT_EQ(pc().vram[221 + 320 * 96], 0) << "the dot is taken back";
        EXPECT_EQ(gridcolour, 9);
        EXPECT_EQ(line_colour(), 9);
    });
    host.key(ctrl_y).wait_ms(20).then([&] { EXPECT_EQ(line_colour(), 9); });
    choose(host, menus, "Resize Grid");
    host.type("30\n").wait_ms(20).type("20\n").wait_ms(30).then([&] { EXPECT_EQ(gridcolour, 8); });
    host.key(ctrl_z).wait_ms(20).then([&] {
        EXPECT_EQ(gridcolour, 9);
        EXPECT_EQ(line_colour(), 9);
    });
    host.key(ctrl_y).wait_ms(20).then([&] { EXPECT_EQ(gridcolour, 8); });
    run();
}

}  // namespace
