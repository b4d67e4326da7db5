// One list of user actions for both hosts. The scripted host plays it first,
// in this process, to learn what the screen holds once each action has been
// dealt with; the real-window test then plays the same list on the real
// program and waits for each of those screens in its window.
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "e2e/run_folder.h"
#include "e2e/script_steps.h"
#include "editor/editor.h"
#include "platform/pc/emulated_pc.h"
#include "platform/replay/scripted_host.h"

namespace window_session {

// Positions are emulated screen pixels.
struct Action {
    enum Kind { Move, Click, Press, Release, Type, Key, Nudge } kind;
    int x = 0, y = 0;  // Move, Click
    std::string text;  // Type: the characters; Key: the key's X name
    uint8_t code = 0;  // Key: the code the program reads for it
    // On the real window the next action follows at once, as a quick hand
    // moves on straight after a click: the click must still act where it
    // landed. Its screen is not waited for.
    bool then_at_once = false;
    // Nudge: the real mouse moves by (x, y) screen pixels; the scripted host
    // gets the mickeys the window's host makes of that.
    int mickeys_x = 0, mickeys_y = 0;
};

inline Action move(int x, int y) { return {Action::Move, x, y, {}, 0}; }
inline Action click(int x, int y) { return {Action::Click, x, y, {}, 0}; }
inline Action press() { return {Action::Press, 0, 0, {}, 0}; }
inline Action release() { return {Action::Release, 0, 0, {}, 0}; }
inline Action type(const std::string& text) { return {Action::Type, 0, 0, text, 0}; }
inline Action key(const std::string& x_name, uint8_t code) { return {Action::Key, 0, 0, x_name, code}; }

// `count` moves of the real mouse by (dx, dy) screen pixels each, on a window
// showing the picture `scale` times: 2 mickeys an emulated pixel both ways,
// the parts of a mickey carried on to the next move, as the host does.
inline std::vector<Action> nudges(int count, int dx, int dy, int scale) {
    auto floor_div = [](long a, long b) { return a / b - ((a % b != 0) && (a < 0)); };
    std::vector<Action> out;
    long rest_x = 0, rest_y = 0;
    for (int i = 0; i < count; i++) {
        Action a{Action::Nudge, dx, dy, {}, 0};
        rest_x += long(dx) * 640;
        rest_y += long(dy) * 400;
        a.mickeys_x = int(floor_div(rest_x, 320L * scale));
        a.mickeys_y = int(floor_div(rest_y, 200L * scale));
        rest_x -= long(a.mickeys_x) * 320 * scale;
        rest_y -= long(a.mickeys_y) * 200 * scale;
        out.push_back(a);
    }
    return out;
}

// Where things are on the start-up screen.
inline Action cell(int px, int py, Action::Kind kind = Action::Click) {
    return {kind, cell_x(px), cell_y(py), {}, 0};
}
inline Action strip_colour(int c) { return click(222 + 5 * (c % 16), 7 + 5 * (c / 16)); }
inline Action at_once(Action a) {
    a.then_at_once = true;
    return a;
}

// A menu's title and one of its entries, from "MOSAK.MNU" in the current
// folder read with the editor's own reader and laid out in the 6 x 6 font.
struct MenuPlace {
    bool found = false;
    int title_x = 0, title_y = 5, entry_x = 0, entry_y = 0;
};
inline MenuPlace find_menu_entry(const std::string& entry) {
    reset_editor_state();
    int16_t count = 0, lengths[menu_count_limit] = {};
    load_menus(reinterpret_cast<const uint8_t*>("MOSAK.MNU"), &count, lengths);
    MenuPlace place;
    int left = 3;
    for (int m = 0; m < count; m++) {
        for (int n = 1; n <= lengths[m]; n++)
            if (entry == reinterpret_cast<const char*>(menu[m][n])) {
                place.found = true;
                place.title_x = left + 4;
                place.entry_x = left + 12;
                place.entry_y = 6 + 3 + 6 * (n - 1) + 2;
                return place;
            }
        left += 6 * int(std::strlen(reinterpret_cast<const char*>(menu[m][0])));
    }
    return place;
}

// The screen once an action has been dealt with.
struct Screen {
    std::vector<uint8_t> vram;
    std::vector<uint8_t> dac;  // 256 x (r, g, b)
    bool arrow = false;  // the program shows the pointer
    int arrow_x = 0, arrow_y = 0;
};

// The PC's screen now, arrow and all.
inline Screen screen_now() {
    const platform::EmulatedPC& pc = platform::pc();
    Screen s;
    s.vram.assign(pc.vram, pc.vram + platform::video_memory_size);
    s.dac.assign(&pc.dac[0][0], &pc.dac[0][0] + sizeof pc.dac);
    s.arrow = pc.mouse_visible();
    s.arrow_x = pc.mouse_x() >> 1;
    s.arrow_y = pc.mouse_y();
    return s;
}

struct Replay {
    bool ok = false;
    std::string error;
    std::vector<Screen> after;                 // one per action
    std::map<std::string, std::string> files;  // what the run left in its folder, by name
};

// Plays the actions, then the keys of the way out (Escape: one more for
// each dialog left open), through the scripted host in a folder of its own.
inline Replay replay(const std::vector<Action>& actions, const std::vector<uint8_t>& way_out = {27}) {
    Replay result;
    RunFolder folder;
    platform::ScriptedHost host;
    result.after.resize(actions.size());
    for (size_t i = 0; i < actions.size(); i++) {
        const Action& a = actions[i];
        switch (a.kind) {
            case Action::Move: host.move(a.x, a.y).wait_ms(5); break;
            case Action::Click: tap(host, a.x, a.y); break;
            case Action::Press: host.press().wait_ms(20); break;
            case Action::Release: host.release().wait_ms(10); break;
            // A dialog spends a few polls on every key.
            case Action::Type: host.type(a.text).wait_ms(uint32_t(10 * (a.text.size() + 1))); break;
            case Action::Key: host.key(a.code).wait_ms(10); break;
            case Action::Nudge: host.motion(a.mickeys_x, a.mickeys_y).wait_ms(5); break;
        }
        host.wait_ms(50).then([&result, i] { result.after[i] = screen_now(); });
    }
    for (uint8_t k : way_out) host.key(k).wait_ms(10);
    result.ok = host.run([] { mosak::main(); });
    result.error = host.error();
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        std::ifstream in(e.path(), std::ios::binary);
        result.files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return result;
}

}  // namespace window_session
