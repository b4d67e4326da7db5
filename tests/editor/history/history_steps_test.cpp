// Undo steps keep only what they changed, and still give back exactly the
// pattern, size and colours from either side of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/commands/grid_resize.h"
#include "editor/editor_screen_fixture.h"
#include "editor/files/document.h"
#include "editor/history/history.h"
#include "editor/history/pattern_state.h"
#include "editor/view/display_colours.h"

namespace {

// What a step can change, as a person sees it.
struct Seen {
    std::vector<std::string> rows;
    formats::palette6 colours;
    formats::palette8 file_colours;  // as a file of it would hold them
    bool operator==(const Seen& o) const {
        return rows == o.rows && colours == o.colours && file_colours == o.file_colours;
    }
};

class HistorySteps : public EditorScreen {
public:
    void SetUp() override {
        EditorScreen::SetUp();
        set_pattern({"1234", "5678", "9012"});
        forget_history();
    }
    void TearDown() override {
        forget_history();
        set_history_limit(size_t(64) << 20);
    }

    static Seen seen() { return {pattern_rows(), display_colours(), document_colours()}; }

    static void step(const std::function<void()>& act) {
        begin_step();
        act();
        end_step();
    }

    static void colour_one(uint8_t index, uint8_t red) {
        formats::palette6 colours = display_colours();
        colours[size_t(index) * 3] = red;
        show_colours(colours);
    }
};

struct StepCase {
    const char* name;
    std::function<void()> act;
};

// Each kind of change, undone and redone after two steps around it, so that
// a step's rectangle must be put back into a pattern others changed too.
TEST_F(HistorySteps, EachKindOfStepUndoesAndRedoesExactly) {
    const StepCase cases[] = {
        {"one pixel", [] { put_pattern(2, 1, 9); }},
        {"two far pixels", [] { put_pattern(0, 0, 7), put_pattern(3, 2, 7); }},
        {"every pixel", [] { fill_pattern(4); }},
        {"grown", [] { change_grid_size(6, 5, 8); }},
        {"shrunk", [] { change_grid_size(2, 2, 8); }},
        {"colours only", [] { colour_one(5, 63); }},
        {"pixels and colours", [] { put_pattern(1, 1, 3), colour_one(200, 1); }},
        {"a file's own 8-bit colours", [] {
             formats::palette8 own{};
             own[0] = 203, own[4] = 2;  // neither a widened 6-bit value
             show_file_colours(own, 2);
         }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        step([] { put_pattern(1, 0, 8); });
        const Seen before = seen();
        step(c.act);
        const Seen after = seen();
        step([] { put_pattern(0, 1, 6); });
        const Seen last = seen();
        ASSERT_FALSE(after == before);

        ASSERT_TRUE(undo_step());
        ASSERT_TRUE(undo_step());
        EXPECT_EQ(seen(), before);
        EXPECT_TRUE(grid_matches_pattern());
        ASSERT_TRUE(redo_step());
        EXPECT_EQ(seen(), after);
        EXPECT_TRUE(grid_matches_pattern());
        ASSERT_TRUE(redo_step());
        EXPECT_EQ(seen(), last);
        EXPECT_EQ(steps_to_undo(), 3u);
        TearDown();
    }
}

TEST_F(HistorySteps, ALongRunUndoneAndRedoneGivesBackEveryStage) {
    std::vector<Seen> stages{seen()};
    for (int n = 0; n < 24; n++) {
        step([n] {
            if (n % 7 == 6)
                change_grid_size(int16_t(3 + n % 5), int16_t(2 + n % 3), 8);
            else
                put_pattern(n % xgridsize, (n / 3) % ygridsize, uint8_t(n + 10));
        });
        stages.push_back(seen());
    }
    for (size_t n = stages.size() - 1; n > 0; n--) {
        ASSERT_TRUE(undo_step());
        ASSERT_EQ(seen(), stages[n - 1]) << "undone back to stage " << n - 1;
    }
    EXPECT_FALSE(undo_step());
    for (size_t n = 1; n < stages.size(); n++) {
        ASSERT_TRUE(redo_step());
        ASSERT_EQ(seen(), stages[n]) << "redone to stage " << n;
    }
}

TEST_F(HistorySteps, AStepThatChangedNothingIsNotKept) {
    step([] {
        put_pattern(0, 0, 9);
        put_pattern(0, 0, 1);
        colour_one(3, 0), colour_one(3, display_colours()[9]);  // written, and back
    });
    EXPECT_EQ(steps_to_undo(), 0u);
    EXPECT_EQ(history_bytes(), 0u);
}

// A pencil dot costs the same few bytes whatever the pattern's size, so a
// thousand of them fit beside a set of 64 tiles of 100 x 100 many times over.
TEST_F(HistorySteps, APencilStepHoldsAFewBytesWhateverThePatternSize) {
    size_t per_step[2] = {};
    for (int size : {24, 100}) {
        SetUp();
        change_grid_size(int16_t(size), int16_t(size), 8);
        forget_history();
        for (int n = 0; n < 1000; n++)
            step([n] { put_pattern(n % xgridsize, (n / xgridsize) % ygridsize, uint8_t(100 + n % 100)); });
        EXPECT_EQ(steps_to_undo(), 1000u);
        per_step[size == 100] = history_bytes() / 1000;
        TearDown();
    }
    EXPECT_EQ(per_step[0], per_step[1]);
    EXPECT_LE(per_step[1], 128u);
    // The memory bound holds the set itself and a thousand of these.
    EXPECT_LE(64u * 100 * 100 + 1000 * per_step[1], size_t(64) << 20);
}

TEST_F(HistorySteps, AStepOverTheWholePatternHoldsOneCopyOfIt) {
    change_grid_size(100, 100, 8);
    forget_history();
    step([] { fill_pattern(5); });
    EXPECT_GE(history_bytes(), 100u * 100);
    EXPECT_LT(history_bytes(), 100u * 100 + 256);
    ASSERT_TRUE(undo_step());
    EXPECT_EQ(pattern(99, 99), 0);
    EXPECT_LT(history_bytes(), 100u * 100 + 256);
}

// A picture loaded outside a step (as at start-up) is where the first step
// goes back to, not the pattern before it.
TEST_F(HistorySteps, WhatWasLoadedOutsideAStepIsWhereUndoStops) {
    set_pattern({"77", "77"});
    mark_saved();
    step([] { put_pattern(0, 0, 1); });
    ASSERT_TRUE(undo_step());
    EXPECT_EQ(pattern_rows(), (std::vector<std::string>{"77", "77"}));
    EXPECT_FALSE(pattern_unsaved());
}

}  // namespace
