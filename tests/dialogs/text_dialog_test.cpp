/*
 * Plays scripted keys, clicks and pauses into taketext, then checks the pixels it draws, the
 * string it returns and the button index it stores. In most tests the steps are queued on the host
 * first, with the checks slipped between them by then, and the dialog is called last inside run,
 * so the checks execute while the dialog is open although they are written before the call.
 * okay_cancel makes the usual two-button call; tests that need other buttons call taketext
 * directly. A test that opens a further dialog calls restart before it queues the next script.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/frame_check.h"
#include "dialog_fixture.h"

namespace {
using platform::ScriptedHost;
// These are scan codes, sent with extended(). As plain characters the same numbers are capital
// letters (71 is 'G', 79 is 'O'), so they must not be passed to key().
constexpr uint8_t home = 71, left = 75, right = 77, end = 79, ins = 82, del = 83;
// The cursor is expected as the glyph's colour XOR yellow. Over a black cell that is 0 ^ 14 = 14,
// which is why column() can compare with yellow itself there.
constexpr uint8_t yellow = 14, enter = 13, escape = 27, backspace = 8;

const char* const call_it = "What would you like to call it?";

struct Answer {
    // A copy, because taketext reuses its buffer on the next call.
    std::string text;
    // No button has the index -99, so a call that fails to store its result cannot pass for a
    // choice.
    int8_t used = -99;
};

// Buttons are numbered in the order given, so used is 0 for Okay and 1 for Cancel. The count 2 has
// to match the label and key pairs after it.
Answer okay_cancel(ScriptedHost& host, const char* title = call_it) {
    Answer a;
    const char* text = nullptr;
    EXPECT_TRUE(host.run([&] { text = taketext(title, &a.used, 2, "Okay", 13, "Cancel", 27); }))
        << host.error();
    // Building a std::string from a null pointer is undefined, so a run that failed before the
    // assignment leaves the text empty.
    if (text) a.text = text;
    return a;
}

// The alphabet and then some, for texts longer than the field.
std::string letters(size_t n) {
    // The 62 characters are all different, so up to that length a field scrolled by the wrong
    // amount cannot match by accident. Longer texts start over at 'a'.
    const std::string pool = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (size_t i = 0; i < n; ++i) s += pool[i % pool.size()];
    return s;
}
}  // namespace

// The coordinates hold for the call_it title with Okay and Cancel; other titles and buttons move
// the field. Cells are 6 pixels wide, so character n starts at 70 + 6 * n while nothing is
// scrolled.
class TextDialog : public DialogTest {
protected:
    // The field of the worked example: cells from x = 70, text row 98.
    static constexpr int textx1 = 70, texty = 98;

    // Column x of the field in rows 98..103 all `colour`.
    static ::testing::AssertionResult column(int x, uint8_t colour) { return filled(x, texty, x, texty + 5, colour); }
};

TEST_F(TextDialog, DrawsTheFileNameQuestionWhereTheLayoutPutsIt) {
    host().wait_ms(5).then([&] {
        // The last two arguments are the colours expected at the top right and bottom left
        // corners. The background shows there for the box, while the buttons lie on the box and
        // have face in the same places.
        EXPECT_TRUE(raised_panel(61, 82, 258, 117, pattern_at(258, 82), pattern_at(61, 117)));
        // One pixel beyond each side must still be background, which catches a box that is drawn
        // too large.
        EXPECT_EQ(at(60, 100), pattern_at(60, 100));
        EXPECT_EQ(at(259, 100), pattern_at(259, 100));
        EXPECT_EQ(at(150, 81), pattern_at(150, 81));
        EXPECT_EQ(at(150, 118), pattern_at(150, 118));
        EXPECT_TRUE(text_at(67, 85, call_it, white, face));
        EXPECT_TRUE(raised_panel(125, 107, 153, 115, face, face));
        EXPECT_TRUE(text_at(127, 108, "Okay", white, face));
        EXPECT_TRUE(raised_panel(155, 107, 195, 115, face, face));
        EXPECT_TRUE(text_at(157, 108, "Cancel", white, face));
        // The well around textx1 70 .. textx2 250, texty 98; empty, no cursor yet.
        EXPECT_TRUE(sunken_well(69, 97, 251, 105));
        EXPECT_TRUE(filled(69, 97, 251, 105, 0));
        EXPECT_TRUE(pc.mouse_visible());
    });
    host().type("hello.pat").wait_ms(100).then([&] {
        EXPECT_TRUE(text_at(textx1, texty, "hello.pat", white, 0));
        // Nine characters of 6 pixels put the bar at 70 + 54 = 124. The next check wants black
        // from 125 on, so the bar is one pixel wide.
        EXPECT_TRUE(column(textx1 + 9 * 6, yellow)) << "the insert bar after the text";
        EXPECT_TRUE(filled(textx1 + 9 * 6 + 1, texty, 251, texty + 5, 0));
        EXPECT_TRUE(sunken_well(69, 97, 251, 105));
        frame_check::write_png("dialog-taketext.png");
    });
    host().extended(ins).wait_ms(100).then([&] {
        // In overwrite mode the block covers 124 to 128 and leaves the cell's sixth column, 129,
        // black.
        for (int x = 0; x < 5; ++x) EXPECT_TRUE(column(textx1 + 9 * 6 + x, yellow)) << x;
        EXPECT_TRUE(column(textx1 + 9 * 6 + 5, 0)) << "the block is F - 1 wide";
    });
    host().extended(ins).wait_ms(100).then([&] {
        EXPECT_TRUE(column(textx1 + 9 * 6, yellow));
        EXPECT_TRUE(column(textx1 + 9 * 6 + 1, 0));
    });
    host().key(enter);
    Answer a = okay_cancel(host());
    EXPECT_EQ(a.text, "hello.pat");
    EXPECT_EQ(a.used, 0);
    EXPECT_TRUE(screen_untouched());
    // The pointer was visible inside the dialog, so -1 shows that it has been hidden again, as it
    // was before the call.
    EXPECT_EQ(pc.mouse_hide_counter(), -1);
    EXPECT_EQ(blocks_left(), 0);
}

TEST_F(TextDialog, EditingKeys) {
    using Keys = std::function<void(ScriptedHost&)>;
    struct Case {
        const char* name;
        Keys keys;
        const char* expected;
    };
    // Two lefts after "abc" put the cursor at index 1. Inserting x there gives "axbc" and moves
    // the cursor to 2, so a following ! gives "ax!bc"; overwriting replaces b and then c, giving
    // "ax!".
    const Case cases[] = {
        {"insert after two lefts", [](ScriptedHost& h) { h.type("abc").extended(left).extended(left).type("x"); }, "axbc"},
        {"the cursor stands after the x", [](ScriptedHost& h) { h.type("abc").extended(left).extended(left).type("x!"); }, "ax!bc"},
        {"overwrite after two lefts", [](ScriptedHost& h) { h.extended(ins).type("abc").extended(left).extended(left).type("x"); }, "axc"},
        {"the cursor stands before the c", [](ScriptedHost& h) { h.extended(ins).type("abc").extended(left).extended(left).type("x!"); }, "ax!"},
        {"overwrite at the end appends", [](ScriptedHost& h) { h.extended(ins).type("abc").extended(left).type("xy"); }, "abxy"},
        {"Insert twice is insert again", [](ScriptedHost& h) { h.extended(ins).extended(ins).type("abc").extended(left).type("x"); }, "abxc"},
        {"Home then Delete", [](ScriptedHost& h) { h.type("abc").extended(home).extended(del); }, "bc"},
        {"End then Backspace", [](ScriptedHost& h) { h.type("abc").extended(home).extended(end).key(backspace); }, "ab"},
        {"Backspace at the start", [](ScriptedHost& h) { h.type("abc").extended(home).key(backspace); }, "abc"},
        {"Delete at the end", [](ScriptedHost& h) { h.type("abc").extended(del); }, "abc"},
        {"Backspace moves left with the text", [](ScriptedHost& h) { h.type("abc").extended(left).key(backspace).type("x"); }, "axc"},
        {"Delete keeps the cursor index", [](ScriptedHost& h) { h.type("abcd").extended(home).extended(right).extended(del).type("x"); }, "axcd"},
        {"Right at the end", [](ScriptedHost& h) { h.type("ab").extended(right).type("c"); }, "abc"},
        {"Left at the start", [](ScriptedHost& h) { h.type("ab").extended(home).extended(left).type("x"); }, "xab"},
        {"other extended keys", [](ScriptedHost& h) { h.type("ab").extended(72).extended(80).extended(59).type("c"); }, "abc"},
        {"ignored codes", [](ScriptedHost& h) { h.type("a").key(9).key(127).key(200).key(1).key(255).key(escape + 1).type("b"); }, "ab"},
        {"space and tilde are printable", [](ScriptedHost& h) { h.type(" ~"); }, " ~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        c.keys(host());
        host().key(enter);
        Answer a;
        const char* text = nullptr;
        // Enter belongs to no button here and so counts as button 0. A case must not type a
        // capital O, which would end the dialog; the End key has the same number, 79, but scan
        // codes are not matched against buttons.
        ASSERT_TRUE(host().run([&] { text = taketext("Edit:", &a.used, 1, "Okay", 'O'); })) << host().error();
        EXPECT_STREQ(text, c.expected);
        EXPECT_EQ(a.used, 0);
        // An ignored key that ended the dialog early would leave the rest of the script unplayed.
        EXPECT_TRUE(host().script_done());
        EXPECT_TRUE(screen_untouched());
    }
}

// The field holds 180 / 6 = 30 cells. In insert mode the bar may stand at 70 + 180 = 250, just
// past the last cell, so 35 characters scroll by 35 - 30 = 5.
TEST_F(TextDialog, TheFieldScrollsToKeepTheCursorInSight) {
    const std::string s = letters(35);
    host().type(s).wait_ms(100).then([&] {
        // 30 cells: characters 5..34, the bar just right of the last cell.
        EXPECT_TRUE(text_at(textx1, texty, s.substr(5), white, 0));
        EXPECT_TRUE(column(250, yellow));
    });
    host().extended(home).wait_ms(100).then([&] {
        // The first cell is left out because the bar crosses it; the loop below checks that column
        // by itself.
        EXPECT_TRUE(text_at(textx1 + 6, texty, s.substr(1, 29), white, 0));
        // A glyph's pixels start at offset 2, six to a row, so 2 + 6 * r is the leftmost pixel of
        // row r.
        const uint8_t* a = font[uint8_t(s[0])];
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(at(textx1, texty + r), (a[2 + 6 * r] ? white : 0) ^ yellow) << "bar over the a, row " << r;
        EXPECT_TRUE(column(250, 0)) << "the old bar is gone";
    });
    host().extended(end).wait_ms(100).then([&] { EXPECT_TRUE(text_at(textx1, texty, s.substr(5), white, 0)); });
    host().key(enter);
    EXPECT_EQ(okay_cancel(host()).text, s);
}

TEST_F(TextDialog, OverwriteKeepsItsBlockOnAVisibleCell) {
    const std::string s = letters(30);
    host().type(s).wait_ms(100).then([&] {
        EXPECT_TRUE(text_at(textx1, texty, s, white, 0)) << "insert mode: 30 characters fill the field";
        EXPECT_TRUE(column(250, yellow));
    });
    // The block needs a whole cell where the bar needs none. With the cursor at index 30 the field
    // therefore starts at character 1, and the block fills the thirtieth cell from 70 + 29 * 6 =
    // 244 to 248.
    host().extended(home).extended(ins).extended(end).wait_ms(100).then([&] {
        EXPECT_TRUE(text_at(textx1, texty, s.substr(1), white, 0)) << "overwrite: scrolled by one";
        for (int x = 244; x < 249; ++x) EXPECT_TRUE(column(x, yellow)) << x;
        EXPECT_TRUE(column(249, 0));
    });
    host().key(enter);
    EXPECT_EQ(okay_cancel(host()).text, s);
}

// A key draws again only what changed: the cells a moving block or bar left,
// and the cells whose characters moved, show their glyphs whole again.
TEST_F(TextDialog, CellsTheCursorLeftAreWholeAgain) {
    // Compares a full 6 by 6 cell: the first five columns are inverted by the block, the sixth
    // shows the plain glyph.
    const auto block_on = [&](int cell, char c) {
        const uint8_t* g = font[uint8_t(c)];
        for (int r = 0; r < 6; ++r)
            for (int x = 0; x < 6; ++x)
                if (at(textx1 + 6 * cell + x, texty + r) != ((g[2 + 6 * r + x] ? white : 0) ^ (x < 5 ? yellow : 0)))
                    return false;
        return true;
    };
    host().type("abcdef").extended(ins).extended(home).extended(right).extended(right).wait_ms(100).then([&] {
        EXPECT_TRUE(text_at(textx1, texty, "ab", white, 0));
        EXPECT_TRUE(block_on(2, 'c'));
        EXPECT_TRUE(text_at(textx1 + 18, texty, "def", white, 0));
    });
    // Backspace at index 2 removes the b, and Left then puts the bar on the a, so the check starts
    // at the second cell. The trailing space proves that the cell the f moved out of was cleared.
    host().extended(ins).key(backspace).extended(left).wait_ms(100).then([&] {
        EXPECT_TRUE(text_at(textx1 + 6, texty, "cdef ", white, 0)) << "the text moved left, the bar with it";
    });
    host().type("xy").extended(end).wait_ms(100).then([&] {
        EXPECT_TRUE(text_at(textx1, texty, "xyacdef", white, 0));
        EXPECT_TRUE(column(textx1 + 42, yellow));
    });
    host().key(enter);
    EXPECT_EQ(okay_cancel(host()).text, "xyacdef");
}

// The last 77 of the 1100 characters are dropped. The ! typed at the start is refused as well: a
// full text takes no insertion and does not push out its last character.
TEST_F(TextDialog, TheTextStopsAt1023Characters) {
    const std::string s = letters(1100);
    host().type(s).extended(home).type("!").key(enter);
    Answer a = okay_cancel(host());
    EXPECT_EQ(a.text, s.substr(0, 1023));
    EXPECT_EQ(a.used, 0);
}

TEST_F(TextDialog, ButtonsEndTheDialogAndTheTextIsReturnedAlways) {
    using Keys = std::function<void(ScriptedHost&)>;
    struct Case {
        const char* name;
        Keys end;
        int8_t used;
    };
    // The first two clicks hit the outermost corners of Okay and Cancel, so a button's edge
    // belongs to it. Column 154 is the gap between them and (100, 100) lies in the field; neither
    // ends the dialog.
    const Case cases[] = {
        {"Enter", [](ScriptedHost& h) { h.key(enter); }, 0},
        {"Escape", [](ScriptedHost& h) { h.key(escape); }, 1},
        {"click on Okay", [](ScriptedHost& h) { h.click(125, 107); }, 0},
        {"click on Cancel", [](ScriptedHost& h) { h.click(195, 115); }, 1},
        {"click beside, then Cancel", [](ScriptedHost& h) { h.click(154, 110).click(100, 100).click(160, 110); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        host().type("picture").wait_ms(100);
        c.end(host());
        Answer a = okay_cancel(host());
        // The text comes back after Cancel too, so a caller has to look at used before taking it.
        EXPECT_EQ(a.text, "picture");
        EXPECT_EQ(a.used, c.used);
        EXPECT_TRUE(screen_untouched());
    }
}

TEST_F(TextDialog, ButtonKeysAreMatchedBeforeEditingButScanCodesNever) {
    host().type("aqb");
    int8_t used = -99;
    const char* text = nullptr;
    ASSERT_TRUE(host().run([&] { text = taketext("Go?", &used, 2, "Okay", 13, "Quit", 'q'); }));
    EXPECT_STREQ(text, "a");
    EXPECT_EQ(used, 1);
    EXPECT_EQ(pc.keys_buffered(), 1u) << "the b is left unread";

    // 'G' is 71, the scan code of Home.
    restart();
    host().type("ab").extended(home).type("xG");
    ASSERT_TRUE(host().run([&] { text = taketext("Go?", &used, 2, "Okay", 13, "Go", 'G'); }));
    EXPECT_STREQ(text, "xab");
    EXPECT_EQ(used, 1);

    // Enter chooses a button that has it, else counts as button 0.
    restart();
    host().type("z").key(enter);
    ASSERT_TRUE(host().run([&] { text = taketext("Go?", &used, 2, "Cancel", 27, "Okay", 13); }));
    EXPECT_EQ(used, 1);
    restart();
    // No button has Enter's code, so the answer is 0 even though that button is labelled Cancel.
    host().type("z").key(enter);
    ASSERT_TRUE(host().run([&] { text = taketext("Go?", &used, 1, "Cancel", 27); }));
    EXPECT_EQ(used, 0);
    EXPECT_STREQ(text, "z");
}

// An extended key arrives as a zero byte followed by its scan code. The zero already matches the
// button, so Home neither moves the cursor nor has its second byte read.
TEST_F(TextDialog, AButtonWithKeyCodeZeroTakesAnExtendedKeysFirstByte) {
    host().type("ab").extended(home);
    int8_t used = -99;
    const char* text = nullptr;
    ASSERT_TRUE(host().run([&] { text = taketext("Go?", &used, 2, "Okay", 13, "Nil", 0); })) << host().error();
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(used, 1);
    EXPECT_EQ(pc.keys_buffered(), 1u) << "the scan code is left unread";
}

TEST_F(TextDialog, AClickAfterAKeyInTheSamePassHasTheLastWord) {
    // Set directly on the machine instead of scripted, so that key and click are both waiting when
    // the dialog first looks. Enter alone would answer 0.
    pc.host_key(enter);
    pc.host_mouse_move_to(2 * 170, 110);  // on "Cancel"
    pc.host_mouse_buttons(1);
    Answer a = okay_cancel(host());
    EXPECT_EQ(a.used, 1);
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(pc.keys_buffered(), 0u);
    EXPECT_TRUE(screen_untouched());
}

TEST_F(TextDialog, WithoutButtonsOnlyEnterEnds) {
    // "Name:": box (139, 88)-(180, 111); a field of 4 cells from 148, text row 102.
    host().wait_ms(5).then([&] {
        EXPECT_TRUE(raised_panel(139, 88, 180, 111, pattern_at(180, 88), pattern_at(139, 111)));
        EXPECT_TRUE(text_at(145, 91, "Name:", white, face));
        EXPECT_TRUE(sunken_well(147, 101, 173, 109));
    });
    // With no buttons Escape neither ends the dialog nor adds a character, and clicks on the field
    // and the title do nothing.
    host().type("ab").key(escape).click(160, 105).click(150, 95).wait_ms(100).then([&] {
        EXPECT_TRUE(text_at(148, 102, "ab", white, 0));
    });
    host().key(enter);
    int8_t used = -99;
    const char* text = nullptr;
    ASSERT_TRUE(host().run([&] { text = taketext("Name:", &used, 0); })) << host().error();
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(used, 0);
    EXPECT_TRUE(host().script_done());
    EXPECT_TRUE(screen_untouched());
}

TEST_F(TextDialog, TheTextLastsUntilTheNextCall) {
    host().type("first").key(enter);
    int8_t used = -99;
    char* first = nullptr;
    ASSERT_TRUE(host().run([&] { first = taketext("One", &used, 0); }));
    ASSERT_STREQ(first, "first");

    // The previous text may even be the next title: it is drawn before it is cleared.
    restart();
    host().wait_ms(5).then([&] { EXPECT_TRUE(text_at(145, 85, "first", white, face)); }).key(enter);
    char* second = nullptr;
    ASSERT_TRUE(host().run([&] { second = taketext(first, &used, 2, "Okay", 13, "Cancel", 27); }));
    // Both calls return the same buffer, so the pointer kept from the first call now reads as
    // empty too.
    EXPECT_EQ(second, first);
    EXPECT_STREQ(second, "");
}

TEST_F(TextDialog, WithoutMemoryNothingIsDrawnOrReadAndNoButtonIsReported) {
    // A text left by an earlier call must not come back as the answer.
    host().type("old").key(enter);
    // Fills the shared buffer first; otherwise the empty text expected below would prove nothing.
    okay_cancel(host());
    // The table, two label copies, the save-under, the field's line.
    for (int skip = 0; skip < 5; ++skip) {
        SCOPED_TRACE(::testing::Message() << "allocation " << skip << " fails");
        restart();
        host().type("x").key(enter);
        const uint64_t polls = host().polls();
        // Lets skip allocations succeed and fails the one after them, so each round stops the
        // dialog at a later stage with more to give back.
        platform::fail_allocations(skip, 1);
        Answer a = okay_cancel(host());
        platform::allow_allocations();
        EXPECT_EQ(a.text, "");
        // The number of buttons, one past the last index, stands for no choice.
        EXPECT_EQ(a.used, 2);
        EXPECT_EQ(host().polls(), polls) << "no input read";
        EXPECT_TRUE(screen_untouched());
        EXPECT_EQ(pc.mouse_hide_counter(), -1);
        EXPECT_EQ(blocks_left(), 0);
    }
    restart();
    platform::fail_allocations(0);
    int8_t used = 0;
    const char* text = nullptr;
    ASSERT_TRUE(host().run([&] { text = taketext("Name:", &used, 0); }));
    EXPECT_STREQ(text, "");
    // Without buttons 0 is what Enter reports, so a failure must store something else.
    EXPECT_NE(used, 0);
}

TEST_F(TextDialog, ClosingTheWindowAnswersAsEscape) {
    host().type("abc").wait_ms(100).close_window();
    Answer a = okay_cancel(host());
    // Closing counts as the Escape key, which is Cancel's code here, hence index 1.
    EXPECT_EQ(a.used, 1);
    EXPECT_EQ(a.text, "abc");
    EXPECT_TRUE(screen_untouched());
}
