/*
 * Runs choose on an emulated PC and checks the index it returns, the pixels it draws and what it
 * leaves behind. Input is queued on the scripted host, or set straight on the PC, before run calls
 * the dialog, since run comes back only once the dialog has ended. Checks of the drawn box
 * therefore sit in a then step placed ahead of the key that closes it. A test that asks more than
 * once calls restart in between, which replaces the host, so a reference to the old one must not
 * be kept.
 */
#include <gtest/gtest.h>

#include "support/frame_check.h"
#include "dialog_fixture.h"

namespace {
// Scan codes, which arrive as the second byte of an arrow key after a first byte of 0. The same
// numbers are also capital letters: 72 is 'H' and 77 is 'M'.
constexpr uint8_t up = 72, down = 80, left = 75, right = 77;

// Enter (13) answers 0 and Escape (27) answers 1, the last index, which is also the answer when
// memory runs out.
uint8_t resize_question() { return choose("Resize grid to fit picture?", 2, "Yes", 13, "No", 27); }
uint8_t direction_question() {
    return choose("Please choose a direction:", 4, "\x18", up, "\x19", down, "\x1b", left, "\x1a", right);
}
}  // namespace

using ButtonDialog = DialogTest;

TEST_F(ButtonDialog, DrawsTheYesNoQuestionWhereTheLayoutPutsIt) {
    // 99 is no button's index, so a result that was never assigned cannot pass for an answer.
    uint8_t result = 99;
    host().wait_ms(5).then([&] {
        // Box (73, 88)-(246, 111), its two outer corners left alone.
        EXPECT_TRUE(raised_panel(73, 88, 246, 111, pattern_at(246, 88), pattern_at(73, 111)));
        // One pixel beyond each side still shows the pattern. The box is 27 letters * 6 + 2 * 6 =
        // 174 wide, so it starts at (320 - 174) / 2 = 73 and ends at 246.
        EXPECT_EQ(at(72, 100), pattern_at(72, 100));
        EXPECT_EQ(at(247, 100), pattern_at(247, 100));
        EXPECT_EQ(at(150, 87), pattern_at(150, 87));
        EXPECT_EQ(at(150, 112), pattern_at(150, 112));
        EXPECT_TRUE(filled(74, 89, 245, 90, face));
        EXPECT_TRUE(text_at(79, 91, "Resize grid to fit picture?", white, face));
        // "Yes" (140, 101)-(162, 109) with its label at (142, 102); "No" (164, 101)-(180, 109).
        EXPECT_TRUE(raised_panel(140, 101, 162, 109, face, face));
        // A button reaches 2 pixels past its label on either side: 142 - 2 = 140 and 142 + 3 * 6 +
        // 2 = 162. The next one starts at 164, which leaves column 163 in the face colour.
        EXPECT_TRUE(text_at(142, 102, "Yes", white, face));
        EXPECT_TRUE(raised_panel(164, 101, 180, 109, face, face));
        EXPECT_TRUE(text_at(166, 102, "No", white, face));
        EXPECT_TRUE(filled(163, 101, 163, 109, face));
        EXPECT_TRUE(pc.mouse_visible()) << "the cursor shows while the dialog waits";
        frame_check::write_png("dialog-choose.png");
    }).key(13);
    ASSERT_TRUE(host().run([&] { result = resize_question(); })) << host().error();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(screen_untouched());
    EXPECT_EQ(pc.mouse_hide_counter(), -1) << "hidden again before the screen is put back";
    EXPECT_EQ(blocks_left(), 0);
}

TEST_F(ButtonDialog, TheWiderOfTitleAndButtonRowSetsTheBox) {
    // Buttons 6 + 4 * 6 * 6 = 150 wide against a title of 2 * 6: the box is
    // 150 wide, from 85 to 234.
    host().wait_ms(5).then([&] {
        // Each five-letter button takes (5 + 1) * 6 = 36 pixels. The left edge is (320 - 150) / 2
        // = 85 and the first label starts 6 further in, at 91.
        EXPECT_TRUE(raised_panel(85, 88, 234, 111, pattern_at(234, 88), pattern_at(85, 111)));
        EXPECT_EQ(at(84, 95), pattern_at(84, 95));
        EXPECT_EQ(at(235, 95), pattern_at(235, 95));
        EXPECT_TRUE(text_at(91, 102, "Alpha", white, face));
    }).key('d');
    uint8_t result = 99;
    ASSERT_TRUE(host().run([&] {
        result = choose("", 4, "Alpha", 'a', "Bravo", 'b', "Charl", 'c', "Delta", 'd');
    })) << host().error();
    EXPECT_EQ(result, 3);
    EXPECT_TRUE(screen_untouched());
}

TEST_F(ButtonDialog, KeysChooseTheLowestIndexWithThatCode) {
    struct Case {
        const char* name;
        bool extended;
        uint8_t code;
        uint8_t expected;
    };
    const Case cases[] = {
        {"Up", true, up, 0},       {"Down", true, down, 1},    {"Left", true, left, 2},
        {"Right", true, right, 3}, {"capital H", false, 'H', 0}, {"capital M", false, 'M', 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        platform::ScriptedHost& script = host();
        // An extended key is matched by its scan code, a plain key by its character, and both
        // against the same button codes. That is why a typed 'H' (72) picks the Up button.
        if (c.extended)
            script.extended(c.code);
        else
            script.key(c.code);
        uint8_t result = 99;
        ASSERT_TRUE(script.run([&] { result = direction_question(); })) << script.error();
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(ButtonDialog, OtherKeysAreIgnoredAndDuplicatesGoToTheFirst) {
    // Escape is ignored here as well, because the only button has code 13. The extended key must
    // be read as a whole, or its scan code would stay in the buffer.
    host().type("yq \x1b\t").extended(up).key(13);
    uint8_t result = 99;
    ASSERT_TRUE(host().run([&] { result = choose("Unable to open file.", 1, "Okay", 13); })) << host().error();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(host().script_done()) << "only Enter may end it";

    restart();
    platform::ScriptedHost& again = host();
    again.key('x');
    // 'x' belongs to buttons 1 and 2, and the search stops at 1.
    ASSERT_TRUE(again.run([&] { result = choose("Twins", 3, "A", 'z', "B", 'x', "C", 'x'); }));
    EXPECT_EQ(result, 1);
}

TEST_F(ButtonDialog, AButtonWithKeyCodeZeroTakesAnExtendedKeysFirstByte) {
    host().extended(up);
    uint8_t result = 99;
    // The leading 0 already matches "Nil", so the dialog ends before the scan code that would have
    // picked "Up" is read.
    ASSERT_TRUE(host().run([&] { result = choose("Zero?", 2, "Up", up, "Nil", 0); })) << host().error();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(pc.keys_buffered(), 1u) << "the scan code is left unread";
}

TEST_F(ButtonDialog, ClicksChooseOnlyInsideAButtonRectangle) {
    struct Case {
        int x, y;
        int chosen;  // -1: the click chooses nothing, Escape then gives 1
    };
    // Corners count as inside. The misses lie one pixel outside an edge, in the one-pixel gap at x
    // = 163, or up by the title.
    const Case cases[] = {
        {140, 101, 0}, {162, 109, 0}, {150, 105, 0}, {164, 101, 1}, {180, 109, 1},
        {163, 105, -1}, {139, 105, -1}, {181, 105, -1}, {150, 100, -1}, {150, 110, -1},
        {100, 95, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "click at (" << c.x << ", " << c.y << ")");
        restart();
        platform::ScriptedHost& script = host();
        script.click(c.x, c.y).key(27);
        uint8_t result = 99;
        ASSERT_TRUE(script.run([&] { result = resize_question(); })) << script.error();
        EXPECT_EQ(result, c.chosen < 0 ? 1 : c.chosen);
        // Escape and a click on "No" both give 1, so the result alone cannot tell them apart. An
        // Escape left unread proves that the click made the choice.
        EXPECT_EQ(script.script_done(), c.chosen < 0);
        EXPECT_TRUE(screen_untouched());
    }
}

TEST_F(ButtonDialog, RightAndMiddleButtonsClickToo) {
    host().click(170, 105, 2);
    uint8_t result = 99;
    ASSERT_TRUE(host().run([&] { result = resize_question(); })) << host().error();
    EXPECT_EQ(result, 1);
}

TEST_F(ButtonDialog, AClickHeldFromBeforeChoosesAtOnceAndStaysDown) {
    // The mouse driver counts 640 columns across the 320-pixel screen, so x is doubled here, while
    // the script's click takes screen pixels.
    pc.host_mouse_move_to(2 * 170, 105);
    pc.host_mouse_buttons(1);
    uint8_t result = 99;
    ASSERT_TRUE(host().run([&] { result = resize_question(); })) << host().error();
    EXPECT_EQ(result, 1);
    // The dialog acts on the button being down and does not wait for its release, so the caller
    // still sees it pressed.
    EXPECT_EQ(pc.mouse_buttons(), 1);
    EXPECT_TRUE(screen_untouched());
}

TEST_F(ButtonDialog, AClickBeatsAKeyInTheSamePass) {
    // Enter alone would answer 0, so a 1 shows that the held click on "No" won.
    pc.host_key(13);
    pc.host_mouse_move_to(2 * 170, 105);
    pc.host_mouse_buttons(1);
    uint8_t result = 99;
    ASSERT_TRUE(host().run([&] { result = resize_question(); })) << host().error();
    EXPECT_EQ(result, 1);
}

TEST_F(ButtonDialog, WithoutMemoryNothingIsDrawnOrReadAndTheLastButtonIsAnswered) {
    // The table, two label copies, the save-under.
    for (int skip = 0; skip < 4; ++skip) {
        SCOPED_TRACE(::testing::Message() << "allocation " << skip << " fails");
        restart();
        platform::ScriptedHost& script = host();
        script.key(13);
        const uint64_t polls = script.polls();
        // Lets the first skip allocations succeed and fails the next one, so each round stops at a
        // later stage with more blocks to give back.
        platform::fail_allocations(skip, 1);
        uint8_t result = 99;
        ASSERT_TRUE(script.run([&] { result = resize_question(); }));
        platform::allow_allocations();
        EXPECT_EQ(result, 1) << "No";
        EXPECT_EQ(script.polls(), polls) << "no input read";
        EXPECT_FALSE(script.script_done());
        EXPECT_TRUE(screen_untouched());
        EXPECT_EQ(pc.mouse_hide_counter(), -1);
        EXPECT_EQ(blocks_left(), 0);
    }
    restart();
    platform::ScriptedHost& script = host();
    script.key(13);
    // Stays in force until the fixture's TearDown lifts it. With a single button the failure
    // answer, 0, looks the same as a real choice.
    platform::fail_allocations(0);
    uint8_t result = 99;
    ASSERT_TRUE(script.run([&] { result = choose("Unable to open file.", 1, "Okay", 13); }));
    EXPECT_EQ(result, 0) << "one button: its index";
}

TEST_F(ButtonDialog, ClosingTheWindowAnswersAsEscape) {
    host().wait_ms(5).close_window();
    uint8_t result = 99;
    ASSERT_TRUE(host().run([&] { result = resize_question(); })) << host().error();
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(screen_untouched());
}
