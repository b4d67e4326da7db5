/*
 * Plays scripted keys, mouse motion and clicks into adjust_value, then checks the number shown in
 * its well and the number left in the caller's variable. The two can differ, because the variable
 * is written when the number is kept and not at each step. Most tests queue a script and then call
 * adjust, which runs the dialog and also checks that screen, pointer and memory are as before.
 * Tests that look at the variable while the box is open, or pass a function to be told of the
 * numbers, call adjust_value themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "support/frame_check.h"
#include "dialog_fixture.h"

namespace {
using platform::ScriptedHost;
// Scan codes for extended(); the codes below are plain characters for key().
constexpr uint8_t up = 72, down = 80, left = 75, right = 77;
constexpr uint8_t enter = 13, escape = 27, space = 32;
}  // namespace

// The pointer is shown before each dialog, so a hide counter of 0 afterwards proves that the
// dialog's hiding and showing balance.
class ValueDialog : public DialogTest {
protected:
    // The editor calls it with the cursor showing.
    void restart_visible() {
        // The pointer has to be shown after the restart, on the machine the next dialog will use.
        restart();
        showmouse(1);
    }
    void SetUp() override {
        // The base class sets up first, since showmouse needs the machine to be ready.
        DialogTest::SetUp();
        showmouse(1);
    }

    // Returns what the caller's variable holds afterwards: start itself if the dialog stored
    // nothing. The expectations do not stop the test, so a loop goes on to its next case.
    int16_t adjust(const char* title, int16_t start, int16_t min, int16_t max) {
        int16_t value = start;
        EXPECT_TRUE(host().run([&] { adjust_value(title, &value, min, max); })) << host().error();
        EXPECT_TRUE(screen_untouched());
        EXPECT_EQ(pc.mouse_hide_counter(), 0) << "shown again at the end";
        EXPECT_EQ(blocks_left(), 0);
        return value;
    }
};

TEST_F(ValueDialog, DrawsTheColourSettingWhereTheLayoutPutsIt) {
    host().wait_ms(5).then([&] {
        // Box (129, 86)-(191, 110); title at (139, 88); number at (148, 98),
        // the well's black inside (146, 96)-(174, 106).
        EXPECT_TRUE(raised_panel(129, 86, 191, 110, pattern_at(191, 86), pattern_at(129, 110)));
        EXPECT_EQ(at(128, 100), pattern_at(128, 100));
        EXPECT_EQ(at(192, 100), pattern_at(192, 100));
        EXPECT_EQ(at(160, 85), pattern_at(160, 85));
        EXPECT_EQ(at(160, 111), pattern_at(160, 111));
        EXPECT_TRUE(text_at(139, 88, "Colour:", white, face));
        EXPECT_TRUE(sunken_well(146, 96, 174, 106));
        EXPECT_TRUE(text_at(148, 98, "200", white, 0));
        // Three digits of 6 pixels end at 148 + 18 = 166 and the glyphs are six rows high, so the
        // rest of the well must be black from column 166 and from row 104.
        EXPECT_TRUE(filled(166, 98, 174, 106, 0));
        EXPECT_TRUE(filled(146, 104, 174, 106, 0));
        EXPECT_FALSE(pc.mouse_visible()) << "hidden while the dialog is open";
        frame_check::write_png("dialog-adjust-value.png");
    });
    host().extended(up).wait_ms(20).then([&] { EXPECT_TRUE(text_at(148, 98, "201", white, 0)); });
    host().extended(left).extended(left).wait_ms(20).then([&] {
        EXPECT_TRUE(text_at(148, 98, "199", white, 0));
    });
    host().key(enter);
    EXPECT_EQ(adjust("Colour:", 200, 0, 255), 199);
}

// The titles differ in length, yet the number must stand in the same place for both.
TEST_F(ValueDialog, SpeedAndSpreadShareTheWell) {
    for (const char* title : {"Speed:", "Spread:"}) {
        SCOPED_TRACE(title);
        restart_visible();
        host().wait_ms(5).then([&] {
            EXPECT_TRUE(sunken_well(146, 96, 174, 106));
            EXPECT_TRUE(text_at(148, 98, "7", white, 0));
        }).key(escape);
        EXPECT_EQ(adjust(title, 7, 1, 100), 7);
    }
}

TEST_F(ValueDialog, MotionStepsPastTenMickeysRightOrUpFirst) {
    struct Case {
        const char* name;
        std::function<void(ScriptedHost&)> moves;
        int16_t expected;
    };
    // A step needs more than 10 in one direction, and right or up is tested first, so 11 left with
    // 11 up gives 51. Motion too small for a step is kept: 10 and later 1 make 11. A step clears
    // the count: if 21 only lost 10, the 11 left over would step again and give 52.
    const Case cases[] = {
        {"10 right", [](ScriptedHost& h) { h.motion(10, 0); }, 50},
        {"11 right", [](ScriptedHost& h) { h.motion(11, 0); }, 51},
        {"11 up", [](ScriptedHost& h) { h.motion(0, -11); }, 51},
        {"11 left", [](ScriptedHost& h) { h.motion(-11, 0); }, 49},
        {"11 down", [](ScriptedHost& h) { h.motion(0, 11); }, 49},
        {"11 right and 11 down", [](ScriptedHost& h) { h.motion(11, 11); }, 51},
        {"11 left and 11 up", [](ScriptedHost& h) { h.motion(-11, -11); }, 51},
        {"10 left and 10 down", [](ScriptedHost& h) { h.motion(-10, 10); }, 50},
        {"10 then 1 more", [](ScriptedHost& h) { h.motion(10, 0).wait_ms(20).motion(1, 0); }, 51},
        {"a step forgets the rest", [](ScriptedHost& h) { h.motion(21, 0); }, 51},
        {"two steps down", [](ScriptedHost& h) { h.motion(0, 11).wait_ms(20).motion(0, 11); }, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart_visible();
        // Waits until the box is open, as motion from before that is dropped.
        host().wait_ms(5);
        c.moves(host());
        // Gives the dialog time to read the motion before Enter closes it.
        host().wait_ms(20).key(enter);
        EXPECT_EQ(adjust("Speed:", 50, 1, 100), c.expected);
    }
}

// The counters hold what the mouse did before the box opened: none of it
// counts, however far it went, and what comes after counts from nothing.
TEST_F(ValueDialog, MotionFromBeforeTheDialogIsDropped) {
    struct Case {
        int before_x, before_y, after_x;
        int16_t expected;
    };
    // In the first case 6 and 5 would add up to a step if the earlier motion counted. In the last,
    // -9 would eat into the 11 and leave 2, but the full 11 counts and gives 51.
    const Case cases[] = {{6, 0, 5, 50}, {400, 0, 0, 50}, {0, -300, 0, 50}, {-9, 0, 11, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.before_x << ", " << c.before_y << " then " << c.after_x);
        restart_visible();
        // Goes straight into the machine's counters before run, so it is there when the dialog
        // opens.
        pc.host_mouse_motion(int16_t(c.before_x), int16_t(c.before_y));
        host().wait_ms(5).motion(c.after_x, 0).wait_ms(20).key(enter);
        EXPECT_EQ(adjust("Speed:", 50, 1, 100), c.expected);
    }
}

// Digits set the number: the first replaces it, the next are appended while
// the number stays within the range, else they start a new one; Backspace
// takes back the last digit typed, and at the first gives back the old number.
TEST_F(ValueDialog, TypedDigitsSetTheNumber) {
    struct Case {
        const char* keys;  // '<' is Backspace, '^' the Up arrow
        int16_t start, min, max;
        // shown is the number in the well before Enter, kept the one stored by it. They differ
        // when the digits typed so far lie outside the range.
        int16_t shown, kept;
    };
    // A single digit is accepted even below the range, because more may follow: in 20..50 the 3
    // shows as 3 and is kept as 20. From the second digit on the whole number must fit, so 35
    // stands, but 15 does not and leaves 5.
    const Case cases[] = {
        {"7", 200, 0, 255, 7, 7},
        {"42", 200, 0, 255, 42, 42},
        {"255", 8, 0, 255, 255, 255},
        {"256", 8, 0, 255, 6, 6},        // 256 is past the end: the 6 starts anew
        {"1000", 10, 1, 100, 0, 1},      // 100, then 0 anew: kept as the range's first
        {"70", 3, 0, 63, 0, 0},          // red 70 is past 63
        {"63", 3, 0, 63, 63, 63},
        {"12<", 50, 1, 100, 1, 1},
        {"12<<", 50, 1, 100, 50, 50},    // every digit taken back
        {"<", 50, 1, 100, 50, 50},       // nothing typed: nothing to take back
        {"3", 40, 20, 50, 3, 20},        // on the way to 35
        {"35", 40, 20, 50, 35, 35},
        {"15", 40, 20, 50, 5, 20},       // 15 is below 20: the 5 starts anew
        {"9^", 50, 1, 100, 10, 10},      // a step moves on from the digits
        {"9^4", 50, 1, 100, 4, 4},       // and the next digit starts anew
        {"32767", 0, 0, 32767, 32767, 32767},
        {"0", 23, 0, 23, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "\"" << c.keys << "\" in " << c.min << ".." << c.max);
        restart_visible();
        host().wait_ms(5);
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '<')
                host().key(8);
            else if (*k == '^')
                host().extended(up);
            else
                host().key(uint8_t(*k));
        }
        // The well has to be read before Enter, which may store another number than the one shown.
        host().wait_ms(20).then([&] {
            // Room for any int16_t: "-32768" takes seven characters with its terminator.
            char text[8];
            std::snprintf(text, sizeof text, "%d", int(c.shown));
            EXPECT_TRUE(text_at(148, 98, text, white, 0)) << "the well shows " << c.shown;
        });
        host().key(enter);
        EXPECT_EQ(adjust("Speed:", c.start, c.min, c.max), c.kept);
    }
}

TEST_F(ValueDialog, EscapeAfterDigitsKeepsTheOldValue) {
    host().type("42").key(escape);
    EXPECT_EQ(adjust("Speed:", 50, 1, 100), 50);
}

TEST_F(ValueDialog, StepsWrapAtTheEndsOfTheRangeGivenInEitherOrder) {
    struct Case {
        int16_t min, max, start;
        uint8_t key;
        int16_t expected;
    };
    // Only the end the step moves towards is checked, so a start outside the range is not pulled
    // in first: from 150 in 1..100 Down gives 149 but Up wraps to 1. The order of the two limits
    // does not turn the arrows round. At 32767 and -32768 the wrap must be decided before the step
    // overflows 16 bits.
    const Case cases[] = {
        {0, 255, 255, up, 0},      {0, 255, 0, down, 255},     {255, 0, 255, right, 0},
        {255, 0, 0, left, 255},    {0, 255, 200, up, 201},     {1, 100, 150, up, 1},
        {1, 100, 150, down, 149},  {1, 100, -5, down, 100},    {1, 100, -5, right, -4},
        {0, 32767, 32767, up, 0},  {-32768, 32767, -32768, down, 32767},
        {-32768, 0, -32768, left, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << " from " << c.start << " key "
                                          << int(c.key));
        restart_visible();
        host().extended(c.key).key(enter);
        EXPECT_EQ(adjust("Colour:", c.start, c.min, c.max), c.expected);
    }
}

TEST_F(ValueDialog, EscapeKeepsTheCallersValueEnterAndSpaceStoreTheShownOne) {
    struct Case {
        uint8_t key;
        int16_t expected;
    };
    for (const Case& c : {Case{escape, 50}, Case{enter, 53}, Case{space, 53}}) {
        SCOPED_TRACE(int(c.key));
        restart_visible();
        // Three steps raise 50 to 53; the letter, the tab and the extended key 71 must change
        // nothing.
        host().extended(up).extended(up).extended(right).type("a\t").extended(71).key(c.key);
        EXPECT_EQ(adjust("Speed:", 50, 1, 100), c.expected);
        EXPECT_TRUE(host().script_done());
    }
}

TEST_F(ValueDialog, AClickKeepsTheNumberAndEndsOnRelease) {
    int16_t value = 50;
    host().extended(up).wait_ms(20).press().wait_ms(20).then([&] {
        // The press stores 51 at once, but the box stays until the release. value is captured by
        // reference, so this reads it while the dialog is still running.
        EXPECT_EQ(value, 51) << "stored while the button is down";
        EXPECT_NE(at(160, 90), pattern_at(160, 90)) << "the box is still up";
    });
    // With the button down a motion of 11 still makes a step and stores 52; the release then ends
    // the dialog.
    host().motion(11, 0).wait_ms(20).release();
    ASSERT_TRUE(host().run([&] { adjust_value("Speed:", &value, 1, 100); })) << host().error();
    EXPECT_EQ(value, 52) << "dragging with the button held goes on stepping";
    EXPECT_TRUE(host().script_done());
    EXPECT_TRUE(screen_untouched());
}

TEST_F(ValueDialog, KeysWaitWhileAButtonIsHeldAndAreReadAfterTheStore) {
    // The Up arrow comes while the button is down: the number was stored
    // by then, so the step it makes after the release is not kept.
    int16_t value = 50;
    host().wait_ms(5).press().wait_ms(20).extended(up).wait_ms(20).then([&] {
        // One Up arrow is two bytes, the zero and the scan code.
        EXPECT_EQ(pc.keys_buffered(), 2u) << "no key read while the button is held";
    });
    host().release().wait_ms(20);
    ASSERT_TRUE(host().run([&] { adjust_value("Speed:", &value, 1, 100); })) << host().error();
    // The press stored 50. The step to 51 after the release changes only the dialog's own number,
    // not the caller's.
    EXPECT_EQ(value, 50);
    EXPECT_EQ(pc.keys_buffered(), 0u) << "read once the button is up";
    EXPECT_TRUE(screen_untouched());
}

TEST_F(ValueDialog, AButtonHeldWhenItOpensDoesNotEndIt) {
    // The button is down before the box opens. Neither holding it nor letting it go may count as
    // the closing click, so Up and Enter still work and 51 is kept.
    pc.host_mouse_buttons(1);
    host().wait_ms(20).release().wait_ms(20).extended(up).wait_ms(20).key(enter);
    EXPECT_EQ(adjust("Speed:", 50, 1, 100), 51);
    EXPECT_TRUE(host().script_done());
}

TEST_F(ValueDialog, WithoutMemoryNothingIsDrawnAndTheValueStays) {
    host().extended(up).key(enter);
    const uint64_t polls = host().polls();
    platform::fail_allocations(0, 1);
    EXPECT_EQ(adjust("Speed:", 50, 1, 100), 50);
    EXPECT_EQ(host().polls(), polls) << "no input read";
    // The queued Up and Enter were not consumed, so the dialog gave up before taking input.
    EXPECT_FALSE(host().script_done());
}

TEST_F(ValueDialog, ClosingTheWindowActsAsEscape) {
    host().extended(up).wait_ms(20).close_window();
    EXPECT_EQ(adjust("Speed:", 50, 1, 100), 50);
}

namespace {
// Kept outside the test because the dialog's function receives only the number and has no way to
// carry a test's own list. It must be cleared before each case.
std::vector<int16_t> numbers_shown;
void note_shown(int16_t v) { numbers_shown.push_back(v); }
}  // namespace

// The caller hears every number the well shows, then the value kept: the
// number left with Enter, the old one with Escape.
TEST_F(ValueDialog, TellsTheCallerEveryNumberShownAndTheValueKept) {
    struct Case {
        uint8_t closing_key;
        int16_t kept;
        std::vector<int16_t> heard;
    };
    // The opening number is heard first, then 63, the wrap to 0, and 1. The last entry repeats the
    // number kept, so Enter reports 1 twice, while Escape ends with 62 and lets a caller that
    // previews the numbers return to the old one.
    const Case cases[] = {
        {enter, 1, {62, 63, 0, 1, 1}},
        {escape, 62, {62, 63, 0, 1, 62}},
    };
    for (const Case& c : cases) {
        restart_visible();
        numbers_shown.clear();
        host().wait_ms(5).extended(up).extended(up).extended(right).wait_ms(20).key(c.closing_key);
        int16_t value = 62;
        ASSERT_TRUE(host().run([&] { adjust_value("Red:", &value, 0, 63, note_shown); })) << host().error();
        EXPECT_EQ(value, c.kept);
        EXPECT_EQ(numbers_shown, c.heard);
        EXPECT_TRUE(screen_untouched());
    }
}
