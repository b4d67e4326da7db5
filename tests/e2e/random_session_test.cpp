// Randomised but repeatable whole runs of the editor: clicks, drags and keys
// anywhere, every menu command with its dialogs answered, then the way out.
// A model of the main loop's menu state decides which dialog a click opens,
// so keys that would end the run (Escape) only go where a dialog takes them.
// After every action the idle editor's invariants are checked; after the run,
// the machine must be as the stop sequence leaves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_folder.h"
#include "e2e/session_checks.h"
#include "editor/editor.h"
#include "graphics/graphics.h"
#include "platform/alloc.h"
#include "platform/emulated_pc.h"
#include "platform/frame_png.h"
#include "platform/scripted_host.h"

namespace {

using platform::pc;
using platform::ScriptedHost;

// The text entry field as the user edits it: cursor, insert or overwrite.
struct FieldModel {
    std::string text;
    size_t cursor = 0;
    bool insert = true;
    void key(uint8_t k) {
        if (k == 8) {
            if (cursor > 0) text.erase(--cursor, 1);
        } else if (k >= 32 && k <= 126) {
            if (text.size() >= 1023) return;
            if (insert || cursor == text.size())
                text.insert(cursor, 1, char(k));
            else
                text[cursor] = char(k);
            cursor++;
        }
    }
    void extended(uint8_t scan) {
        switch (scan) {
        case 71: cursor = 0; break;
        case 75: if (cursor > 0) cursor--; break;
        case 77: if (cursor < text.size()) cursor++; break;
        case 79: cursor = text.size(); break;
        case 82: insert = !insert; break;
        case 83: if (cursor < text.size()) text.erase(cursor, 1); break;
        default: break;
        }
    }
};

// The shipped menus as the user sees them with the 6 x 6 font.
struct MenuModel {
    std::vector<std::string> titles;               // as stored, line feed kept
    std::vector<std::vector<std::string>> entries;

    MenuModel() {
        reset_editor_state();
        int16_t count = 0, lengths[4] = {0, 0, 0, 0};
        load_menus(reinterpret_cast<const uint8_t*>("MOSAK.MNU"), &count, lengths);
        for (int m = 0; m < count; m++) {
            titles.push_back(reinterpret_cast<const char*>(menu[m][0]));
            entries.emplace_back();
            for (int n = 1; n <= lengths[m]; n++)
                entries[m].push_back(reinterpret_cast<const char*>(menu[m][n]));
        }
    }
    int count() const { return int(titles.size()); }
    int left(int m) const {  // the title's first text column and its box's left edge
        int x = 3;
        for (int k = 0; k < m; k++) x += 6 * int(titles[k].size());
        return x;
    }
    int title_at(int x, int y) const {
        if (y > 12) return -1;
        int n = 0;
        for (int m = 0; m < count(); m++)
            if (left(m + 1) - 2 < x) n++;
        return n == count() ? -1 : n;
    }
    int box_width(int m) const {
        size_t longest = 0;
        for (const std::string& e : entries[m]) longest = e.size() > longest ? e.size() : longest;
        return 6 * int(longest) + 6;
    }
    int box_height(int m) const { return 6 * int(entries[m].size()) + 6; }
    bool in_box(int m, int x, int y) const {
        return left(m) <= x && x < left(m) + box_width(m) && 6 <= y && y < 6 + box_height(m);
    }
    // The text compared with the command names for a press at row y.
    std::string text_at(int m, int y) const {
        int n = 0, row = 8;
        while (n <= int(entries[m].size()) && row < y) {
            row += 6;
            n++;
        }
        if (n > int(entries[m].size()) || n == 0) return titles[m];
        return entries[m][size_t(n - 1)];
    }
};

const char* const file_names[] = {
    "a.pic", "b.pic", "c", "zero5.pic", "five0.pic", "wide.pic", "tall.pic", "big.pic",
    "tiny.pic", "short.pic", "empty.pic", "one.pic", "huge.pic", "nodir/x.pic", "missing.pic",
    "", "MOSAK.MNU", "6X6.BLF", "  spaced name "};
const char* const palette_names[] = {"missing.pal", "", "good.pal", "short.pal", "a.pic"};
const char* const size_answers[] = {"0", "101", "120", "abc", "-5", " 42", "99999999999",
                                    "7x", "", "1", "100", "+3", "65537"};

struct SessionWriter {
    std::mt19937 rng;
    ScriptedHost& host;
    const MenuModel& menus;
    int menu_open = -1;
    std::string picname;
    bool exited = false;
    int action = 0;
    session_checks::Tolerance tolerance;
    std::string* first_fault;
    std::string* last_actions;

    SessionWriter(unsigned seed, ScriptedHost& h, const MenuModel& m, std::string* fault,
                  std::string* log)
        : rng(seed), host(h), menus(m), first_fault(fault), last_actions(log) {}

    int pick(int n) { return int(rng() % unsigned(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    int between(int lo, int hi) { return lo + pick(hi - lo + 1); }

    void note(const std::string& what) {
        const std::string line = "#" + std::to_string(action) + " " + what;
        host.then([this, line] {
            if (!first_fault->empty()) return;  // the actions up to the fault tell the story
            *last_actions += line + "\n";
            if (last_actions->size() > 2500) last_actions->erase(0, last_actions->size() - 2500);
        });
    }
    void check_idle() {
        const int n = action;
        // The airbrush notices a release only at its next tick.
        host.wait_ms(60).then([this, n] {
            if (!first_fault->empty()) return;
            std::string fault = session_checks::idle_faults(tolerance);
            if (pc().keys_buffered() != 0) fault = "keys still waiting (the script ran ahead)";
            if (fault.empty()) return;
            *first_fault = "after action " + std::to_string(n) + ": " + fault + " [pattern " +
                           std::to_string(xgridsize) + " x " + std::to_string(ygridsize) +
                           ", scale " + std::to_string(scale) + ", lines " +
                           std::to_string(grid_showing) + ", tool " + std::to_string(drawmode) + "]";
            platform::write_frame_png(std::string(MOSAK_BUILD_DIR) + "/random-session-fault.png",
                                      pc().vram, 320, 200, pc().dac);
        });
    }

    void press_at(int x, int y, uint8_t buttons, int hold_ms) {
        host.move(x, y).wait_ms(5).press(buttons).wait_ms(uint32_t(hold_ms));
    }
    void tap_at(int x, int y, uint8_t buttons = 1) {
        press_at(x, y, buttons, 20);
        host.release().wait_ms(10);
    }
    uint8_t random_buttons() { return chance(75) ? 1 : chance(60) ? 2 : 3; }

    // --- dialogs ---------------------------------------------------------
    // Types an answer with some editing; Enter ends it, or Escape where the
    // dialog has a button on that key. Returns the text and whether Enter ended it.
    std::string answer_text(const std::string& wanted, bool has_cancel, bool* okay) {
        FieldModel field;
        std::vector<std::pair<int, uint8_t>> keys;  // (0 plain, 1 extended), code
        auto plain = [&](uint8_t k) { keys.push_back({0, k}); field.key(k); };
        auto ext = [&](uint8_t s) { keys.push_back({1, s}); field.extended(s); };
        if (chance(20)) {  // a slip, rubbed out
            plain(uint8_t('a' + pick(26)));
            plain(8);
        }
        for (char c : wanted) plain(uint8_t(c));
        if (chance(25)) {
            static const uint8_t edits[] = {71, 75, 77, 79, 82, 83, 72, 80};
            const int n = between(1, 6);
            for (int i = 0; i < n; i++) {
                if (chance(60)) ext(edits[pick(8)]);
                else if (chance(50)) plain(8);
                else plain(uint8_t(32 + pick(95)));
            }
        }
        if (!has_cancel && chance(10)) plain(27);  // no button on it: ignored
        // Paced as a typist would: the dialog repaints after every key.
        for (const auto& k : keys) {
            if (k.first) host.extended(k.second);
            else host.key(k.second);
            host.wait_ms(4);
        }
        *okay = !has_cancel || chance(80);
        host.key(*okay ? 13 : 27).wait_ms(uint32_t(10 + keys.size() / 4));
        return field.text;
    }
    // Enter keys for the messages and questions that may follow; the main
    // loop ignores the spare ones.
    void settle(int enters) {
        for (int i = 0; i < enters; i++) host.key(13).wait_ms(8);
        host.wait_ms(20);
    }
    std::string random_file_name() {
        if (chance(4)) return std::string(size_t(between(250, 300)), 'n');
        if (chance(2)) return std::string(1100, 'L');
        return file_names[pick(int(sizeof file_names / sizeof *file_names))];
    }
    std::string random_size() {
        if (chance(25)) return size_answers[pick(int(sizeof size_answers / sizeof *size_answers))];
        return std::to_string(between(1, 120));
    }
    void adjust(int steps_max) {
        const int n = between(0, steps_max);
        for (int i = 0; i < n; i++) {
            if (chance(50)) {
                static const uint8_t arrows[] = {72, 80, 75, 77};
                host.extended(arrows[pick(4)]).wait_ms(2);
            } else {
                host.motion(between(-30, 30), between(-30, 30)).wait_ms(3);
            }
        }
        switch (pick(4)) {
        case 0: host.key(13); break;
        case 1: host.key(32); break;
        case 2: host.key(27); break;
        default: tap_at(between(0, 319), between(0, 199), random_buttons()); break;
        }
        host.wait_ms(15);
    }

    // The command named `text` runs: answer whatever it asks.
    void respond(const std::string& text) {
        note("command \"" + text + "\"");
        bool okay = false;
        if (text == "Save as...") {
            const std::string typed = answer_text(random_file_name(), true, &okay);
            picname = typed.size() > 256 ? "" : typed;
            settle(2);
        } else if (text == "Save") {
            if (picname.empty()) {
                const std::string typed = answer_text(random_file_name(), true, &okay);
                picname = typed.size() > 256 ? "" : typed;
            }
            settle(2);
        } else if (text == "Resize Grid") {
            answer_text(random_size(), false, &okay);
            answer_text(random_size(), false, &okay);
            settle(1);
        } else if (text == "Load") {
            const std::string typed = answer_text(random_file_name(), true, &okay);
            picname = typed.size() > 256 ? "" : typed;
            if (okay) settle(3);
        } else if (text == "New") {
            picname.clear();
        } else if (text == "Exit") {
            exited = true;
        } else if (text == "Highlight") {
            if (chance(20)) host.key(13).key('z');  // not a direction: ignored
            static const uint8_t keys[] = {72, 80, 75, 77};
            if (chance(50)) host.key(keys[pick(4)]);
            else host.extended(keys[pick(4)]);
            host.wait_ms(15);
        } else if (text == "Grid Colour") {
            adjust(12);
        } else if (text == "Air Speed") {
            adjust(8);
            adjust(8);
        } else if (text == "Load Palette") {
            answer_text(palette_names[pick(5)], true, &okay);
            if (okay) settle(1);
        }
    }

    // A press at (x, y) as the main loop takes it; runs what it selects.
    void click(int x, int y, uint8_t buttons) {
        std::ostringstream what;
        what << "click (" << x << ", " << y << ") buttons " << int(buttons);
        note(what.str());
        tap_at(x, y, buttons);
        if (menu_open != -1 && menus.in_box(menu_open, x, y)) {
            const int m = menu_open;
            menu_open = -1;
            respond(menus.text_at(m, y));
            return;
        }
        const int t = menus.title_at(x, y);
        if (t == -1) menu_open = -1;
        else menu_open = t;
    }

    void choose_command() {
        const int m = pick(menus.count());
        const int n = pick(int(menus.entries[m].size()));
        if (menus.entries[m][size_t(n)] == "Exit" && !chance(10)) return;
        const int x = menus.left(m);
        click(x + between(0, 6 * int(menus.titles[m].size()) - 4), between(0, 12), 1);
        click(x + between(0, menus.box_width(m) - 1), 6 + 3 + 6 * n + between(0, 5), 1);
    }

    void random_click() {
        int x = between(0, 319), y = between(0, 199);
        switch (pick(6)) {
        case 0: case 1: x = between(5, 218); y = between(15, 199); break;  // grid
        case 2: x = between(218, 302); y = between(3, 87); break;          // strip
        case 3: x = between(0, 150); y = between(0, 12); break;            // titles
        case 4:
            if (menu_open != -1) {
                x = menus.left(menu_open) + between(-2, menus.box_width(menu_open) + 1);
                y = between(4, 8 + menus.box_height(menu_open));
            }
            break;
        default: break;
        }
        const uint8_t buttons = random_buttons();
        if (menus.in_box(menu_open == -1 ? 0 : menu_open, x, y) && menu_open != -1 &&
            menus.text_at(menu_open, y) == "Exit" && !chance(10))
            return;
        click(x, y, buttons);
    }

    // A press held while the pointer wanders, never up into the menu bar.
    void drag() {
        int x = between(5, 218), y = between(15, 199);
        if (chance(20)) {
            x = between(0, 319);
            y = between(14, 199);
        }
        if (menu_open != -1 && menus.in_box(menu_open, x, y)) return;
        menu_open = -1;
        const uint8_t buttons = random_buttons();
        std::ostringstream what;
        what << "drag from (" << x << ", " << y << ") buttons " << int(buttons);
        note(what.str());
        press_at(x, y, buttons, between(2, 30));
        const int steps = between(1, 10);
        for (int i = 0; i < steps; i++) {
            if (chance(70)) {
                x = chance(80) ? between(0, 230) : between(0, 319);
                y = between(14, 199);
                host.move(x, y);
            } else {
                // Raw mickeys: 2 per pixel across, 2 per row down. Kept clear
                // of the bar with the row tracked as the driver keeps it.
                const int dx = between(-20, 20);
                int dy = between(-10, 10);
                if (y + dy / 2 - 1 < 14) dy = 4;
                host.motion(dx, dy);
                x = std::min(319, std::max(0, x + dx / 2));
                y = std::min(199, std::max(0, y + dy / 2 + (dy % 2 != 0 ? 1 : 0)));
            }
            host.wait_ms(uint32_t(between(1, 40)));
        }
        host.release().wait_ms(15);
    }

    void keys() {
        const int n = between(1, 6);
        std::string what = "keys";
        for (int i = 0; i < n; i++) {
            switch (pick(6)) {
            case 0: {
                const uint8_t k = uint8_t(32 + pick(95));
                host.key(k);
                what += " " + std::to_string(k);
                break;
            }
            case 1: host.key(13); what += " 13"; break;
            case 2: host.key(9); what += " tab"; break;
            case 3: host.key(8); what += " 8"; break;
            default: {
                static const uint8_t scans[] = {72, 75, 77, 80, 71, 79, 83, 82, 59};
                const uint8_t s = scans[pick(9)];
                host.extended(s);
                what += " ext" + std::to_string(s);
                break;
            }
            }
            if (chance(30)) host.move(between(0, 319), between(14, 199));
        }
        note(what);
        host.wait_ms(uint32_t(10 * n + 10));
    }

    void write(int actions) {
        for (action = 0; action < actions && !exited; action++) {
            const int r = pick(100);
            if (r < 30) random_click();
            else if (r < 50) drag();
            else if (r < 65) keys();
            else if (r < 97) choose_command();
            else host.wait_ms(uint32_t(between(1, 200)));
            if (!exited && menu_open == -1) check_idle();
        }
        if (exited) return;
        // The way out: Enter for any dialog left up, then Escape.
        host.release().wait_ms(10);
        for (int i = 0; i < 6; i++) host.key(13).wait_ms(5);
        host.wait_ms(30).key(27);
    }
};

// Picture files for the loads to meet: odd sizes, short and empty files.
void write_samples(const RunFolder& folder) {
    auto picture = [](int w, int h, int seed) {
        std::string bytes{char(w), char(h)};
        for (int i = 0; i < w * h; i++) bytes += char((i * 37 + seed) % 7 == 0 ? 0 : (i * 13 + seed) % 256);
        return bytes;
    };
    folder.write("zero5.pic", picture(0, 5, 1));
    folder.write("five0.pic", picture(5, 0, 1));
    folder.write("wide.pic", picture(120, 10, 2));
    folder.write("tall.pic", picture(10, 101, 3));
    folder.write("big.pic", picture(60, 40, 4));
    folder.write("tiny.pic", picture(1, 1, 5));
    folder.write("short.pic", picture(10, 10, 6).substr(0, 22));
    folder.write("empty.pic", "");
    folder.write("one.pic", "\x05");
    folder.write("huge.pic", picture(255, 255, 7));
    folder.write("good.pal", std::string(768, '\x21'));
    folder.write("short.pal", std::string(10, '\x01'));
}

struct RandomSession : ::testing::TestWithParam<unsigned> {};

TEST_P(RandomSession, EndsCleanlyWithInvariantsKept) {
    const unsigned seed = GetParam();
    RunFolder folder;
    write_samples(folder);
    MenuModel menus;
    ASSERT_EQ(menus.count(), 4);
    ScriptedHost host;
    std::string fault, log;
    SessionWriter writer(seed, host, menus, &fault, &log);
    writer.write(150);

    std::srand(seed);
    const long live = platform::blocks_live();
    const bool ran = host.run([] { mosak::main(); });
    const std::string context = "seed " + std::to_string(seed) + "; last actions:\n" + log;
    if (!ran) {
        const std::string png = std::string(MOSAK_BUILD_DIR) + "/random-session-" +
                                std::to_string(seed) + ".png";
        platform::write_frame_png(png, pc().vram, 320, 200, pc().dac);
        FAIL() << "the editor did not end: a dialog or loop still waiting (" << host.error()
               << "); screen in " << png << "\n" << context;
    }
    EXPECT_EQ(fault, "") << context;
    if (!writer.exited) {
        EXPECT_TRUE(host.script_done()) << "ended before the way out; " << context;
    }
    ASSERT_FALSE(pc().mode_history().empty());
    EXPECT_EQ(pc().mode_history().back(), platform::text_mode) << context;
    EXPECT_EQ(pc().mouse_hide_counter(), -1) << context;
    EXPECT_EQ(platform::blocks_live(), live) << "buffers leaked; " << context;
    EXPECT_FALSE(pc().speaker_playing()) << context;
    EXPECT_EQ(font, nullptr) << context;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::Range(1u, 41u));

}  // namespace
