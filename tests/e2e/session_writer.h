// Randomised but repeatable whole runs of the editor: clicks, drags and keys
// anywhere, every menu command with its dialogs answered, then the way out.
// A model of the main loop's menu state decides which dialog a click opens,
// so keys that would end the run (Escape) only go where a dialog takes them.
//
// Checks, and when they run:
// - before every input event (the scripted host's observer): the state that
//   holds at any poll, mid-drag and inside dialogs too (sizes and scale, the
//   settings' ranges, the pointer hide counter at 0 or -1, no end of the run
//   before Escape or "Exit" was given);
// - after every action, once the editor is idle in its main loop with no menu
//   open (a drag's rubber band or an open dialog would break them mid-way):
//   the idle invariants of session_checks.h (cells, strip, grid lines, hide
//   counter 0, pointer limits), the tiled background against the pattern once
//   a tool has drawn it, and for a menu command what it must have left as it
//   was: the screen from before the menu opened, outside what the command
//   itself redraws, so every menu and dialog put back what it covered; saved
//   files hold the pattern's non-zero box or their old bytes;
// - at the end: the way out restored the machine, no buffer leaked, and no
//   file outside the run folder was touched.
// The first fault stops the run; it names the seed and the event count.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/editor_screen.h"
#include "e2e/folder_watch.h"
#include "e2e/run_folder.h"
#include "e2e/screen_watch.h"
#include "e2e/session_checks.h"
#include "editor/editor.h"
#include "editor/history/history.h"
#include "graphics/graphics.h"
#include "platform/pc/emulated_pc.h"
#include "support/frame_check.h"
#include "platform/replay/scripted_host.h"

namespace session {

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
        case 75:
            if (cursor > 0) cursor--;
            break;
        case 77:
            if (cursor < text.size()) cursor++;
            break;
        case 79: cursor = text.size(); break;
        case 82: insert = !insert; break;
        case 83:
            if (cursor < text.size()) text.erase(cursor, 1);
            break;
        default: break;
        }
    }
};

// The shipped menus as the user sees them with the 6 x 6 font.
struct MenuModel {
    std::vector<std::string> titles;  // as stored, line feed kept
    std::vector<std::vector<std::string>> entries;

    MenuModel() {
        reset_editor_state();
        int16_t count = 0, lengths[menu_count_limit] = {};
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
    "a.pic",       "b.pic",    "c",         "zero5.pic", "five0.pic",     "wide.pic", "tall.pic",
    "big.pic",     "tiny.pic", "short.pic", "empty.pic", "one.pic",       "huge.pic", "nodir/x.pic",
    "missing.pic", "",         "MOSAK.MNU", "6X6.BLF",   "  spaced name "};
const char* const palette_names[] = {"missing.pal", "", "good.pal", "short.pal", "a.pic"};
const char* const size_answers[] = {"0",  "101", "120", "abc", "-5", " 42",  "99999999999",
                                    "7x", "",    "1",   "100", "+3", "65537"};

// Picture files for the loads to meet: odd sizes, short and empty files.
inline std::vector<std::pair<std::string, std::string>> sample_files() {
    auto picture = [](int w, int h, int seed) {
        std::string bytes{char(w), char(h)};
        for (int i = 0; i < w * h; i++)
            bytes += char((i * 37 + seed) % 7 == 0 ? 0 : (i * 13 + seed) % 256);
        return bytes;
    };
    return {{"zero5.pic", picture(0, 5, 1)},
            {"five0.pic", picture(5, 0, 1)},
            {"wide.pic", picture(120, 10, 2)},
            {"tall.pic", picture(10, 101, 3)},
            {"big.pic", picture(60, 40, 4)},
            {"tiny.pic", picture(1, 1, 5)},
            {"short.pic", picture(10, 10, 6).substr(0, 22)},
            {"empty.pic", ""},
            {"one.pic", "\x05"},
            {"huge.pic", picture(255, 255, 7)},
            {"good.pal", std::string(768, '\x21')},
            {"short.pal", std::string(10, '\x01')}};
}

inline void write_samples(const RunFolder& folder) {
    for (const auto& f : sample_files()) folder.write(f.first, f.second);
}

// The whole file, or nothing with `exists` false.
struct FileBytes {
    bool exists = false;
    bool folder = false;
    std::string bytes;
    static FileBytes read(const std::string& name) {
        FileBytes f;
        if (name.empty()) return f;
        std::error_code error;
        // A typed "." names the run folder itself: there, but nothing to read.
        if (std::filesystem::is_directory(name, error)) {
            f.exists = f.folder = true;
            return f;
        }
        std::ifstream in(name, std::ios::binary);
        if (!in) return f;
        f.exists = true;
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return f;
    }
};

constexpr uint64_t never = UINT64_MAX;

// What undo must give back, kept by the run itself: the pattern's size and
// pixels and the colours, after every action that changed them.
struct PatternState {
    int xs = 0, ys = 0;
    std::string pixels, dac;
    static PatternState take() {
        PatternState s{xgridsize, ygridsize, {}, {}};
        for (int y = 0; y < s.ys; y++)
            for (int x = 0; x < s.xs; x++) s.pixels += char(pc().vram[pattern_x + x + 320 * (pattern_y + y)]);
        s.dac.assign(reinterpret_cast<const char*>(pc().dac), sizeof pc().dac);
        return s;
    }
    bool operator==(const PatternState& o) const {
        return xs == o.xs && ys == o.ys && pixels == o.pixels && dac == o.dac;
    }
    bool operator!=(const PatternState& o) const { return !(*this == o); }
};

struct HistoryModel {
    std::vector<PatternState> undo, redo;
    PatternState last;
    bool started = false;

    // After an action that was not undo or redo: a change is a new step.
    void follow() {
        const PatternState now = PatternState::take();
        if (started && now != last) {
            undo.push_back(last);
            redo.clear();
        }
        started = true;
        last = now;
        // The editor drops its oldest steps past its memory bound.
        while (undo.size() > steps_to_undo()) undo.erase(undo.begin());
    }
    // After Ctrl+Z (undo true) or Ctrl+Y; empty when the screen holds what it must.
    std::string judge(bool undo_key, bool moved) {
        const PatternState now = PatternState::take();
        if (!moved) return now == last ? "" : std::string(undo_key ? "undo" : "redo") + " changed the pattern without a step";
        std::vector<PatternState>& from = undo_key ? undo : redo;
        std::vector<PatternState>& to = undo_key ? redo : undo;
        if (from.empty()) return std::string(undo_key ? "undo" : "redo") + " acted on no step of the run's own";
        const bool right = now == from.back();
        to.push_back(last);
        from.pop_back();
        last = now;
        return right ? "" : std::string(undo_key ? "undo" : "redo") + " did not give back the pattern and colours of that step";
    }
};

// What the run has seen so far, read and written by the checks as it runs.
struct Watch {
    unsigned seed = 0;
    uint64_t stop_after = never;  // a replay stops before the next event
    uint64_t exit_from = never;   // the event that may end the run
    std::string fault;
    uint64_t fault_event = 0;
    std::string log;  // the last actions, for the fault report
    std::string png;  // where a stop writes the screen
    std::string run_folder;
    ScriptedHost* host = nullptr;
    session_checks::Tolerance tolerance;
    screen_watch::Snapshot startup, before;  // before: last idle screen with no menu open
    bool background_tiled = false;
    HistoryModel history;
    bool history_judged = false;  // the action was undo or redo: no new step
    FileBytes target_before;  // the file a save may write, before the command
    // Tests of the checks: a fault made before every event from sabotage_at on.
    uint64_t sabotage_at = never;
    std::function<void(Watch&)> sabotage;

    uint64_t events() const { return host->events_delivered(); }
    bool ended() const { return !fault.empty() || stopped; }
    bool stopped = false;
    // In the standard colours: a loaded palette may make every colour alike.
    void write_png() const {
        frame_check::write_png(png, pc().vram, 320, 200, platform::vga_default_palette);
    }
    // The script gives way to keys that close whatever may be up (a text or
    // button dialog, the direction question, a value dialog), then Escape, so
    // the editor ends and gives back what it holds.
    void end_run() {
        host->cut_script();
        host->release().wait_ms(300);
        // The direction question takes Up as an extended key: the plain code
        // 72 is "H", the Highlight tool's letter, which would ask it again.
        host->key(13).wait_ms(30).extended(72).wait_ms(30);
        for (int i = 0; i < 5; i++) host->key(13).wait_ms(30);
        host->key(27).wait_ms(30).key(27);
        exit_from = 0;
    }
    // The first fault ends the run; later ones are its echoes.
    void fail(const std::string& what) {
        if (ended()) return;
        fault = what;
        fault_event = events();
        write_png();
        end_run();
    }
    void check(const std::string& what) {
        if (!what.empty()) fail(what);
    }
    // A replay ends here, before any check at this point runs.
    void stop_if_asked() {
        if (ended() || events() != stop_after) return;
        stopped = true;
        write_png();
        end_run();
    }
};

// Settings that hold at every poll, whatever runs.
inline std::string state_faults() {
    std::ostringstream out;
    if (xgridsize < 1 || xgridsize > 100 || ygridsize < 1 || ygridsize > 100)
        out << "pattern size " << xgridsize << " x " << ygridsize << " out of 1..100";
    else if (scale != std::min((218 - gridx) / xgridsize, (199 - gridy) / ygridsize))
        out << "scale " << scale << " for " << xgridsize << " x " << ygridsize;
    else if (grid_showing != 0 && grid_showing != 1)
        out << "grid_showing " << grid_showing;
    else if (gridcolour < 0 || gridcolour > 255)
        out << "grid colour " << gridcolour;
    else if (airbrush_rate < 1 || airbrush_rate > 100 || airbrush_range < 1 || airbrush_range > 100)
        out << "airbrush speed " << airbrush_rate << ", spread " << airbrush_range;
    else if (highlight_direction < 0 || highlight_direction > 3)
        out << "highlight direction " << int(highlight_direction);
    else if (drawmode < PENCIL || drawmode > STAMP || drawmode == CIRCLE_EMPTY ||
             drawmode == CIRCLE_FULL || drawmode == DITHER)
        out << "tool " << int(drawmode) << ", which no entry selects";
    else if (pc().mouse_hide_counter() != 0 && pc().mouse_hide_counter() != -1)
        out << "pointer hide counter " << pc().mouse_hide_counter() << ": hides and shows unpaired";
    else if (::strnlen(picname, sizeof picname) > 256)
        out << "picname unterminated";
    return out.str();
}

// The non-zero box of the pattern on the screen as a picture file's bytes;
// empty when the pattern is all 0.
inline std::string pattern_box_file() {
    int x1 = 1000, y1 = 1000, x2 = -1, y2 = -1;
    for (int y = 0; y < ygridsize; y++)
        for (int x = 0; x < xgridsize; x++)
            if (session_checks::at(pattern_x + x, pattern_y + y) != 0) {
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    if (x2 < 0) return {};
    std::string bytes{char(x2 - x1 + 1), char(y2 - y1 + 1)};
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            bytes += char(session_checks::at(pattern_x + x, pattern_y + y));
    return bytes;
}

// The size strtol reads from an answer, as the resize takes it; 0 out of range.
inline int size_from(const std::string& answer) {
    const long v = std::strtol(answer.c_str(), nullptr, 10);
    return v >= 1 && v <= 100 ? int(v) : 0;
}

// A command as planned: the answers its dialogs get.
struct Command {
    std::string text;
    std::string typed, typed2;  // answers of the text dialogs
    bool okay = false;
    bool asks_name = false;  // a text dialog comes first
    std::string target;      // the file a save writes to, when it writes
    bool saves = false;
    int direction = 0;  // "Highlight": the button answered
    int answer_by = 0;  // 0 its key, 1 the extended key, 2 a click
    bool stray_keys = false;
};

struct SessionWriter {
    std::mt19937 rng;
    ScriptedHost& host;
    const MenuModel& menus;
    Watch& watch;
    int menu_open = -1;
    std::string picname;
    // Undoing or redoing a "Load" or "New" gives back the name before or
    // after it, and which step a key takes back is known only as the run
    // goes; until a command names the file again, "Save" is left out.
    bool name_may_move = false;  // a "Load" or "New" came up
    bool name_known = true;      // picname is the editor's for sure
    bool exited = false;
    bool may_exit = true;  // "Exit" may come up among the random commands
    int action = 0;
    std::set<std::string> typed_names;  // every name a save could have written

    SessionWriter(unsigned seed, ScriptedHost& h, const MenuModel& m, Watch& w)
        : rng(seed), host(h), menus(m), watch(w) {}

    // The driver moves the pointer a row per two mickeys down and keeps an
    // odd one over for the next motion, all through the run.
    int odd_half_row = 0;
    int rows_moved(int dy) {
        const int total = odd_half_row + dy, rows = total / 2;
        odd_half_row = total - 2 * rows;
        return rows;
    }

    int pick(int n) { return int(rng() % unsigned(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    int between(int lo, int hi) { return lo + pick(hi - lo + 1); }

    void note(const std::string& what) {
        const std::string line = "#" + std::to_string(action) + " " + what;
        Watch& w = watch;
        host.then([&w, line] {
            w.log += "[event " + std::to_string(w.events()) + ", tool " + std::to_string(drawmode) +
                     "] " + line + "\n";
            if (w.log.size() > 2500) w.log.erase(0, w.log.find('\n', w.log.size() - 2500) + 1);
        });
    }

    // --- checks once the editor is idle ----------------------------------
    // `after` checks what the action must have done; it runs first.
    void check_idle(std::function<void(Watch&)> after = nullptr, uint32_t settle_ms = 60) {
        Watch& w = watch;
        host.wait_ms(settle_ms).then([&w, after] {
            w.stop_if_asked();
            if (w.ended()) return;
            if (after) after(w);
            if (w.ended()) return;
            std::string fault = session_checks::idle_faults(w.tolerance);
            if (fault.empty() && pc().keys_buffered() != 0)
                fault = "keys still waiting (the script ran ahead)";
            if (fault.empty() && w.background_tiled) fault = screen_watch::tiling_faults();
            char cwd[4096];
            if (fault.empty() && (!::getcwd(cwd, sizeof cwd) || w.run_folder != cwd))
                fault = "the editor left its run folder";
            if (!fault.empty())
                w.fail(fault + " [pattern " + std::to_string(xgridsize) + " x " +
                       std::to_string(ygridsize) + ", scale " + std::to_string(scale) + ", lines " +
                       std::to_string(grid_showing) + ", tool " + std::to_string(drawmode) +
                       ", buttons " + std::to_string(pc().mouse_buttons()) + " at (" +
                       std::to_string(pc().mouse_x() / 2) + ", " + std::to_string(pc().mouse_y()) +
                       ")]");
            if (!w.history_judged) w.history.follow();
            w.history_judged = false;
            w.before = screen_watch::Snapshot::take();
        });
    }

    // The airbrush notices a release only after its burst and at its next
    // tick; a burst reads the pointer twice a dot, up to 100 dots, and every
    // poll takes a millisecond here.
    static constexpr uint32_t after_tool_ms = 2 * 100 + 55 + 60;

    // A press at (x, y) with no menu box under it: a tool ran when it fell on
    // the grid, and most tools then tile the background.
    std::function<void(Watch&)> after_press(int x, int y) {
        return [x, y](Watch& w) {
            const bool on_grid = picx(int16_t(x)) != -1 && picy(int16_t(y)) != -1;
            // Spill on its own colour and a paintbrush that stays in one cell draw nothing.
            if (on_grid && drawmode != SPILL && drawmode != WRAP_SPILL && drawmode != PAINTBRUSH)
                w.background_tiled = true;
        };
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
    struct Typing {
        std::vector<std::pair<int, uint8_t>> keys;  // (0 plain, 1 extended), code
        std::string text;
        bool okay = false;
        bool two_buttons = false;  // "Okay" and "Cancel", or "Okay" alone
        bool by_mouse = false;     // the button is clicked instead of its key
    };

    // Button rectangles as the dialogs lay them out with the 6 x 6 font: a
    // row centred on x = 160, one cell apart, two pixels of margin, their
    // bottom half a row above the box's. Text dialogs with buttons end at row
    // 117, button dialogs at row 111.
    struct Rect {
        int x1, y1, x2, y2;
    };
    static std::vector<Rect> button_rects(const std::vector<int>& label_lengths, int boxy2) {
        int width = 6;
        for (int l : label_lengths) width += (l + 1) * 6;
        int x = 160 - width / 2;
        std::vector<Rect> rects;
        for (int l : label_lengths) {
            x += 6;
            const int x1 = x - 2;
            x += 6 * l;
            rects.push_back({x1, boxy2 - 3 + 1 - 8, x + 2, boxy2 - 3 + 1});
        }
        return rects;
    }
    // A click inside the button, clear of its edges; rows from `lowest` on.
    void click_button(const Rect& r, int lowest = 0) {
        tap_at(between(r.x1 + 1, r.x2 - 1), between(std::max(r.y1 + 1, lowest), r.y2 - 1));
    }
    // An answer with some editing; Enter ends it, or Escape where the dialog
    // has a button on that key.
    Typing compose_text(const std::string& wanted, bool has_cancel) {
        Typing t;
        FieldModel field;
        auto plain = [&](uint8_t k) {
            t.keys.push_back({0, k});
            field.key(k);
        };
        auto ext = [&](uint8_t s) {
            t.keys.push_back({1, s});
            field.extended(s);
        };
        if (chance(20)) {  // a slip, rubbed out
            plain(uint8_t('a' + pick(26)));
            plain(8);
        }
        for (char c : wanted) plain(uint8_t(c));
        if (chance(25)) {
            static const uint8_t edits[] = {71, 75, 77, 79, 82, 83, 72, 80};
            const int n = between(1, 6);
            for (int i = 0; i < n; i++) {
                if (chance(60))
                    ext(edits[pick(8)]);
                else if (chance(50))
                    plain(8);
                else
                    plain(uint8_t(32 + pick(95)));
            }
        }
        if (!has_cancel && chance(10)) plain(27);  // no button on it: ignored
        t.okay = !has_cancel || chance(80);
        t.two_buttons = has_cancel;
        t.by_mouse = chance(25);
        t.text = field.text;
        return t;
    }
    // A file name whose editing never reaches out of the run folder.
    Typing compose_name(const std::string& wanted) {
        for (;;) {
            Typing t = compose_text(wanted, true);
            if (t.text.empty() || (t.text[0] != '/' && t.text.find("..") == std::string::npos))
                return t;
        }
    }
    void type_answer(const Typing& t) {
        // Paced as a typist would: the dialog repaints after every key.
        for (const auto& k : t.keys) {
            if (k.first)
                host.extended(k.second);
            else
                host.key(k.second);
            host.wait_ms(4);
        }
        if (t.by_mouse) {
            // The press is still held when the dialog returns, and dialogs
            // take a held press at once: "Okay" is clicked below row 109,
            // where no button of a message or question that may follow lies.
            const auto rects =
                button_rects(t.two_buttons ? std::vector<int>{4, 6} : std::vector<int>{4}, 117);
            click_button(rects[t.okay ? 0 : 1], t.okay ? 110 : 0);
            host.wait_ms(uint32_t(10 + t.keys.size() / 4));
            return;
        }
        host.key(t.okay ? 13 : 27).wait_ms(uint32_t(10 + t.keys.size() / 4));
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
                const int dy = between(-30, 30);
                host.motion(between(-30, 30), dy).wait_ms(3);
                rows_moved(dy);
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

    static std::string held_name(const std::string& typed) {
        return typed.size() > 256 ? "" : typed;
    }

    // The command named `text` runs after the press that the caller scripts
    // between `plan` and `answer`.
    Command plan(const std::string& text, Typing* first, Typing* second) {
        Command c;
        c.text = text;
        c.asks_name = text == "Save as..." || (text == "Save" && picname.empty()) || text == "Load";
        if (c.asks_name) {
            *first = compose_name(random_file_name());
        } else if (text == "Load Palette") {
            *first = compose_name(palette_names[pick(5)]);
        } else if (text == "Resize Grid") {
            *first = compose_text(random_size(), false);
            // The second question's "Okay" lies where the first's did.
            first->by_mouse = false;
            *second = compose_text(random_size(), false);
        } else if (text == "Highlight") {
            c.direction = pick(4);
            c.answer_by = pick(3);
            c.stray_keys = chance(20);
        }
        c.typed = first->text;
        c.typed2 = second->text;
        c.okay = first->okay;
        if (text == "Save as..." || text == "Save") {
            c.target = c.asks_name ? held_name(c.typed) : picname;
            c.saves = !c.target.empty() && (!c.asks_name || c.okay);
            typed_names.insert(c.target);
            // A typed name is taken only once the file is written, which
            // the pattern decides (an all-0 one writes nothing): until a
            // name is known again, "Save" is left out.
            if (c.asks_name && c.saves) {
                picname = c.target;
                name_known = false;
            }
        } else if (text == "Load") {
            // Taken only when the file could be read.
            if (c.okay) {
                picname = held_name(c.typed);
                name_known = false;
            }
            name_may_move = true;
        } else if (text == "New") {
            picname.clear();
            name_known = true;
            name_may_move = true;
        } else if (text == "Exit") {
            exited = true;
        }
        return c;
    }

    void answer(const Command& c, const Typing& first, const Typing& second) {
        const std::string& text = c.text;
        if (text == "Save as..." || text == "Save") {
            if (c.asks_name) type_answer(first);
            settle(2);
        } else if (text == "Resize Grid") {
            type_answer(first);
            type_answer(second);
            settle(1);
        } else if (text == "Load") {
            type_answer(first);
            if (first.okay) settle(3);
        } else if (text == "Highlight") {
            if (c.stray_keys) host.key(13).key('z');  // not a direction: ignored
            static const uint8_t keys[] = {72, 80, 75, 77};
            if (c.answer_by == 0)
                host.key(keys[c.direction]);
            else if (c.answer_by == 1)
                host.extended(keys[c.direction]);
            else
                click_button(button_rects({1, 1, 1, 1}, 111)[size_t(c.direction)]);
            host.wait_ms(15);
        } else if (text == "Grid Colour") {
            adjust(12);
        } else if (text == "Air Speed") {
            adjust(8);
            adjust(8);
        } else if (text == "Load Palette") {
            type_answer(first);
            if (first.okay) settle(1);
        }
    }

    // A press at (x, y) as the main loop takes it; runs what it selects.
    void click(int x, int y, uint8_t buttons) {
        std::ostringstream what;
        what << "click (" << x << ", " << y << ") buttons " << int(buttons);
        if (menu_open != -1 && menus.in_box(menu_open, x, y)) {
            const int m = menu_open;
            menu_open = -1;
            // A press meant for "Save" with the name unknown lands on the
            // entry below, "Save as...", which names the file.
            if (!name_known && menus.text_at(m, y) == "Save" && menus.text_at(m, y + 6) == "Save as...") y += 6;
            const std::string text = menus.text_at(m, y);
            const bool save = text == "Save as..." || text == "Save";
            Typing first, second;
            const Command c = plan(text, &first, &second);
            if (exited) watch.exit_from = host.events_added() + 2;  // the move, then the press
            note(what.str() + " on \"" + text + "\"");
            if (save) {
                const std::string target = c.target;
                host.then([this, target] { watch.target_before = FileBytes::read(target); });
            }
            tap_at(x, y, buttons);
            answer(c, first, second);
            if (!exited) check_idle(after_command(c));
            return;
        }
        note(what.str());
        const int t = menus.title_at(x, y);
        const bool tool = t == -1;
        tap_at(x, y, buttons);
        menu_open = t;
        if (tool) check_idle(after_press(x, y), after_tool_ms);
    }

    std::function<void(Watch&)> after_command(const Command& c);

    void choose_command() {
        const int m = pick(menus.count());
        const int n = pick(int(menus.entries[m].size()));
        if (menus.entries[m][size_t(n)] == "Exit" && (!may_exit || !chance(10))) return;
        const int x = menus.left(m);
        click(x + between(0, 6 * int(menus.titles[m].size()) - 4), between(0, 12), 1);
        click(x + between(0, menus.box_width(m) - 1), 6 + 3 + 6 * n + between(0, 5), 1);
    }

    void random_click() {
        int x = between(0, 319), y = between(0, 199);
        switch (pick(6)) {
        case 0:
        case 1:
            x = between(5, 218);
            y = between(15, 199);
            break;  // grid
        case 2:
            x = between(218, 302);
            y = between(3, 87);
            break;  // strip
        case 3:
            x = between(0, 150);
            y = between(0, 12);
            break;  // titles
        case 4:
            if (menu_open != -1) {
                x = menus.left(menu_open) + between(-2, menus.box_width(menu_open) + 1);
                y = between(4, 8 + menus.box_height(menu_open));
            }
            break;
        default: break;
        }
        const uint8_t buttons = random_buttons();
        if (menu_open != -1 && menus.in_box(menu_open, x, y) &&
            menus.text_at(menu_open, y) == "Exit" && (!may_exit || !chance(10)))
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
        const int x0 = x, y0 = y;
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
                if (y + (odd_half_row + dy) / 2 < 14) dy = 4;
                host.motion(dx, dy);
                x = std::min(319, std::max(0, x + dx / 2));
                y = std::min(199, std::max(0, y + rows_moved(dy)));
            }
            host.wait_ms(uint32_t(between(1, 40)));
        }
        host.release().wait_ms(15);
        check_idle(after_press(x0, y0), after_tool_ms);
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
                // The Highlight tool's letter asks for its direction.
                if (k == 'h' || k == 'H') {
                    static const uint8_t directions[] = {72, 80, 75, 77};
                    const uint8_t direction = directions[pick(4)];
                    host.key(direction);
                    what += " " + std::to_string(direction);
                }
                break;
            }
            case 1:
                host.key(13);
                what += " 13";
                break;
            case 2:
                host.key(9);
                what += " tab";
                break;
            case 3:
                host.key(8);
                what += " 8";
                break;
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
        if (menu_open == -1) check_idle();
    }

    // Ctrl+Z or Ctrl+Y: a step taken back or done again puts back a whole
    // state and tiles the background from it.
    void history_key() {
        const bool undo = chance(60);
        note(undo ? "ctrl+z" : "ctrl+y");
        if (name_may_move) name_known = false;
        auto held = std::make_shared<std::pair<size_t, size_t>>();
        host.then([held] { *held = {steps_to_undo(), steps_to_redo()}; });
        host.key(undo ? 26 : 25).wait_ms(30);
        menu_open = -1;  // closed first
        check_idle([held, undo](Watch& w) {
            const bool moved = *held != std::make_pair(steps_to_undo(), steps_to_redo());
            if (moved) w.background_tiled = true;
            w.history_judged = true;
            w.check(w.history.judge(undo, moved));
        });
    }

    // The start-up screen, then actions until either budget is spent, then
    // the way out: Escape, or now and then the "Exit" command.
    void write(int actions, uint64_t events = never) {
        Watch& w = watch;
        host.wait_ms(30).then([&w] {
            // The bar of the menus this run reads, title cells line feed and all.
            std::vector<int> titles;
            for (int m = 0; m < nummenus; m++) titles.push_back(int(std::strlen(reinterpret_cast<const char*>(menu[m][0]))));
            w.check(editor_screen::screen_is(editor_screen::startup_frame(titles))
                        ? ""
                        : "the start-up screen is not the layout's");
            w.startup = w.before = screen_watch::Snapshot::take();
            w.history.follow();
        });
        for (action = 0; action < actions && host.events_added() < events && !exited; action++) {
            const int r = pick(100);
            if (r < 30)
                random_click();
            else if (r < 50)
                drag();
            else if (r < 65)
                keys();
            else if (r < 94)
                choose_command();
            else if (r < 97)
                history_key();
            else
                host.wait_ms(uint32_t(between(1, 200)));
        }
        if (exited) return;
        host.release().wait_ms(10);
        if (menu_open != -1) {  // close it on the strip's frame, which selects nothing
            tap_at(300, 85);
            menu_open = -1;
        }
        if (!may_exit && chance(50)) {
            may_exit = true;
            const int m = 0;  // "File"
            const auto& e = menus.entries[m];
            const int n = int(std::find(e.begin(), e.end(), "Exit") - e.begin());
            if (n < int(e.size())) {
                click(menus.left(m) + 2, 5, 1);
                click(menus.left(m) + 2, 6 + 3 + 6 * n + 2, 1);
                return;
            }
        }
        // Enter for any dialog left up, then Escape.
        for (int i = 0; i < 6; i++) host.key(13).wait_ms(5);
        host.wait_ms(30);
        watch.exit_from = host.events_added() + 1;
        host.key(27);
    }
};

// Before every event: the settings, and no end before the way out.
inline void observe_events(ScriptedHost& host, Watch& w) {
    host.on_event([&w](uint64_t delivered) {
        if (w.ended()) return;
        w.stop_if_asked();
        if (delivered >= w.sabotage_at && w.sabotage) w.sabotage(w);
        w.check(state_faults());
        if (done != 0 && delivered < w.exit_from)
            w.fail("the run is ending, yet neither Escape nor \"Exit\" was given");
    });
}

// What a command must have done, checked once the editor is idle again.
inline std::function<void(Watch&)> SessionWriter::after_command(const Command& c) {
    using screen_watch::Geometry;
    using screen_watch::in_strip;
    // Keys typed while a menu was open may move the strip's selection; the
    // idle checks judge the strip.
    return [c](Watch& w) {
        const screen_watch::Snapshot& before = w.before;
        const Geometry old = before.geometry, now = Geometry::now();
        const std::string& t = c.text;
        const std::string what = "after \"" + t + "\"";
        auto same_size = [&] {
            if (!(old == now)) w.fail(what + ": the grid changed");
        };
        if (t == "New" || t == "Load") {
            // A load changes the screen only when it read a whole picture.
            FileBytes file;
            int pw = 0, ph = 0;
            bool loaded = false;
            if (t == "Load" && c.okay && c.typed.size() <= 256) {
                file = FileBytes::read(c.typed);
                if (file.exists && file.bytes.size() >= 2) {
                    pw = uint8_t(file.bytes[0]);
                    ph = uint8_t(file.bytes[1]);
                    loaded = file.bytes.size() >= size_t(2 + pw * ph);
                }
            }
            if (t == "Load" && !loaded) {
                same_size();
                w.check(screen_watch::unchanged_faults(
                    before, [](int x, int y) { return !in_strip(x, y); },
                    what + " that loaded nothing"));
                return;
            }
            if (loaded) {
                // A larger picture is offered a resize, which the Enter answers with "Yes".
                int ws = old.xs, hs = old.ys;
                if ((pw > old.xs || ph > old.ys) && pw >= 1 && pw <= 100 && ph >= 1 && ph <= 100) {
                    ws = pw;
                    hs = ph;
                }
                if (now.xs != ws || now.ys != hs)
                    w.fail(what + ": pattern " + std::to_string(now.xs) + " x " +
                           std::to_string(now.ys) + ", wanted " + std::to_string(ws) + " x " +
                           std::to_string(hs));
            } else {
                same_size();
            }
            // A fresh screen: the bar, the picture from the pattern area's
            // corner, 0 everywhere else; the idle checks judge grid and strip.
            w.check(screen_watch::frame_faults(
                [now](int x, int y) { return !in_strip(x, y) && !now.in_outer(x, y); },
                [&](int x, int y) {
                    if (screen_watch::in_titles(x, y)) return int(w.startup.at(x, y));
                    const int px = x - pattern_x, py = y - pattern_y;
                    if (px >= 0 && px < pw && py >= 0 && py < ph)
                        return int(uint8_t(file.bytes[size_t(2 + px + pw * py)]));
                    return 0;
                },
                what + " (the rebuilt screen)"));
            w.background_tiled = false;
            return;
        }
        if (t == "Show Grid" || t == "Grid Colour") {
            if (old.xs != now.xs || old.ys != now.ys || old.scale != now.scale)
                w.fail(what + ": the size changed");
            w.check(screen_watch::unchanged_faults(
                before, [old](int x, int y) { return !in_strip(x, y) && !old.in_outer(x, y); },
                what));
            if (t == "Show Grid" && old.gs == now.gs) w.fail(what + ": the lines did not toggle");
            // Both redraw the grid's outer frame, which the tiling had covered.
            w.background_tiled = false;
            return;
        }
        if (t == "Optimize Grid") {
            // The new size is the old pattern's non-zero box, if any.
            int x1 = 1000, y1 = 1000, x2 = -1, y2 = -1;
            for (int y = 0; y < old.ys; y++)
                for (int x = 0; x < old.xs; x++)
                    if (before.at(pattern_x + x, pattern_y + y) != 0) {
                        x1 = std::min(x1, x);
                        y1 = std::min(y1, y);
                        x2 = std::max(x2, x);
                        y2 = std::max(y2, y);
                    }
            const int ws = x2 < 0 ? old.xs : x2 - x1 + 1, hs = x2 < 0 ? old.ys : y2 - y1 + 1;
            if (now.xs != ws || now.ys != hs)
                w.fail(what + ": pattern " + std::to_string(now.xs) + " x " +
                       std::to_string(now.ys) + ", wanted " + std::to_string(ws) + " x " +
                       std::to_string(hs));
            w.check(screen_watch::unchanged_faults(
                before,
                [old, now](int x, int y) {
                    return !in_strip(x, y) && !old.in_outer(x, y) && !now.in_outer(x, y);
                },
                what));
            if (x2 >= 0) w.background_tiled = false;
            return;
        }
        if (t == "Resize Grid") {
            const int a = size_from(c.typed), b = size_from(c.typed2);
            const int ws = a && b ? a : old.xs, hs = a && b ? b : old.ys;
            if (now.xs != ws || now.ys != hs)
                w.fail(what + " with \"" + c.typed + "\", \"" + c.typed2 + "\": pattern " +
                       std::to_string(now.xs) + " x " + std::to_string(now.ys) + ", wanted " +
                       std::to_string(ws) + " x " + std::to_string(hs));
            // No pattern pixel moves; the rest outside both grids is retiled.
            w.check(screen_watch::unchanged_faults(
                before,
                [old, now](int x, int y) {
                    if (in_strip(x, y) || old.in_outer(x, y) || now.in_outer(x, y)) return false;
                    return now.in_pattern(x, y) || !screen_watch::in_background(now, x, y);
                },
                what));
            w.background_tiled = true;
            return;
        }
        // Every other entry, and every dialog it opens, leaves the screen as it was.
        same_size();
        w.check(screen_watch::unchanged_faults(
            before, [](int x, int y) { return !in_strip(x, y); }, what));
        static const std::pair<const char*, drawmodetype> tools[] = {
            {"Pencil", PENCIL},  {"Paintbrush", PAINTBRUSH}, {"Airbrush", AIRBRUSH},
            {"Line", LINE},      {"Full Box", BOX_FULL},     {"Empty Box", BOX_EMPTY},
            {"Spill", SPILL},    {"Replace", REPLACE},       {"Highlight", HIGHLIGHT},
            {"Envelop", ENVELOP}, {"Grab Brush", GRAB_BRUSH}};
        for (const auto& tool : tools)
            if (t == tool.first && drawmode != tool.second)
                w.fail(what + ": tool " + std::to_string(drawmode));
        if (t == "Highlight" && highlight_direction != c.direction)
            w.fail(what + ": direction " + std::to_string(highlight_direction) + ", wanted " +
                   std::to_string(c.direction));
        if (t == "Load Palette" && c.okay && c.typed == "good.pal")
            for (int i = 0; i < 256; i++)
                for (int k = 0; k < 3; k++)
                    if (pc().dac[i][k] != 0x21)
                        w.fail(what + " \"good.pal\": DAC " + std::to_string(i));
        if (t == "Save as..." || t == "Save") {
            // A name the file system takes holds the pattern's non-zero box;
            // otherwise, or with nothing to store, the file keeps its bytes.
            const bool writable = c.target.find('/') == std::string::npos &&
                                  c.target.size() <= 255 && !w.target_before.folder;
            const std::string box = pattern_box_file();
            const FileBytes file = FileBytes::read(c.target);
            if (c.saves && writable && !box.empty()) {
                if (!file.exists || file.bytes != box)
                    w.fail(what + " into \"" + c.target + "\": the file does not hold the pattern");
            } else if (file.exists != w.target_before.exists ||
                       file.bytes != w.target_before.bytes) {
                w.fail(what + " into \"" + c.target +
                       "\": the file changed though nothing was saved");
            }
        }
    };
}

}  // namespace session
