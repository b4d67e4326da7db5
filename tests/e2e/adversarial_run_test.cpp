// Whole runs aimed at the editor's edges: the largest and smallest patterns,
// grids that reach the screen's last row or the strip's rows, odd picture
// files, crowded menu files and overlong names.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pattern_run.h"
#include "e2e/session_checks.h"
#include "platform/alloc.h"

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

// The tiling must not reach the strip or the grid. Fails today: a grid whose
// frame ends above row 86 (89 x 29 ends at row 73) turns the rectangle right
// of the grid and below the strip upside down and the band below the grid
// starts above the strip's last row, so both tile over the strip; a grid
// ending at row 199 (23 x 23, 1 x 1) has its last line tiled over.
TEST_F(EdgeRun, DISABLED_TilingLeavesStripAndGridAlone) {
    pick("Resize Grid").answer("89").answer("29");
    draw(0, 0);
    check_strictly();
    pick("Resize Grid").answer("23").answer("23");
    draw(0, 0);
    check_strictly();
    finish();
}
}  // namespace
