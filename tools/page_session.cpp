// Runs the web page's test session (tests/web/session.txt) on the scripted
// host and writes what the page must show and hold at each step:
//
//   page_session <session.txt> <data folder> <output folder>
//
// The output folder gets steps.txt (the session with menu entries turned
// into the clicks that reach them), NAME.rgba for each frame (320 x 200
// pixels of R, G, B, A: video memory through the DAC, the arrow over it
// where the driver shows it), NAME.bytes for each download, and folder/,
// where the program ran.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "graphics/graphics.h"
#include "platform/dac_colour.h"
#include "platform/scripted_host.h"
#include "platform/sdl_cursor.h"

namespace fs = std::filesystem;
using platform::ScriptedHost;

namespace {

constexpr uint32_t settle_ms = 300;  // the program comes to rest after a step

void tap(ScriptedHost& host, int x, int y) {
    host.move(x, y).wait_ms(5).press(1).wait_ms(20).release().wait_ms(10);
}

// The screen as the page must show it.
std::vector<uint8_t> page_frame() {
    platform::EmulatedPC& pc = platform::pc();
    std::vector<uint8_t> out(size_t(platform::video_memory_size) * 4, 0);
    const bool graphics = pc.mode() == platform::mode_13h;
    for (int i = 0; i < platform::video_memory_size; i++) {
        for (int c = 0; c < 3; c++) out[size_t(i) * 4 + size_t(c)] = graphics ? platform::dac_to_8bit(pc.dac[pc.vram[i]][c]) : 0;
        out[size_t(i) * 4 + 3] = 255;
    }
    if (graphics && pc.mouse_visible())
        for (int row = 0; row < platform::cursor_height; row++)
            for (int col = 0; col < platform::cursor_width; col++) {
                const char c = platform::cursor_shape[row][col];
                const int x = (pc.mouse_x() >> 1) + col, y = pc.mouse_y() + row;
                if (c == ' ' || x >= platform::screen_width || y >= platform::screen_height) continue;
                const uint8_t v = c == 'X' ? 0 : 255;
                for (int k = 0; k < 3; k++) out[size_t(x + platform::screen_width * y) * 4 + size_t(k)] = v;
            }
    return out;
}

bool write_file(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The clicks that choose a menu entry, as the menu file lays the bar out.
bool menu_clicks(const std::string& entry, int& title_x, int& entry_x, int& entry_y) {
    int16_t count = 0, lengths[4] = {0, 0, 0, 0};
    // The bar is laid out in the font's cells.
    reset_editor_state();
    load_font(find_data_file("6X6.BLF").c_str());
    load_menus(reinterpret_cast<const uint8_t*>(find_data_file("MOSAK.MNU").c_str()), &count, lengths);
    unload_font();
    int left = 3;
    for (int m = 0; m < count; m++) {
        for (int n = 1; n <= lengths[m]; n++)
            if (entry == reinterpret_cast<const char*>(menu[m][n])) {
                title_x = left + 4;
                entry_x = left + 2;
                entry_y = yfontsize + 3 + yfontsize * (n - 1) + 2;
                return true;
            }
        left += xfontsize * int(std::strlen(reinterpret_cast<const char*>(menu[m][0])));
    }
    return false;
}

struct Run {
    fs::path out;
    std::ostringstream steps;
    std::string error;
};

void fail(Run& run, const std::string& why) {
    if (run.error.empty()) run.error = why;
}

// One line of the session: script steps on the host, and the same step,
// in clicks and keys, into steps.txt. False at "reload".
bool add_step(Run& run, ScriptedHost& host, const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    if (verb == "frame") {
        std::string name;
        in >> name;
        run.steps << "frame " << name << "\n";
        host.wait_ms(settle_ms).then([&run, name] {
            if (!write_file(run.out / (name + ".rgba"), page_frame())) fail(run, "cannot write " + name);
        });
    } else if (verb == "click") {
        int x, y;
        in >> x >> y;
        run.steps << "click " << x << " " << y << "\n";
        tap(host, x, y);
    } else if (verb == "drag") {
        int x1, y1, x2, y2;
        in >> x1 >> y1 >> x2 >> y2;
        run.steps << "drag " << x1 << " " << y1 << " " << x2 << " " << y2 << "\n";
        host.move(x1, y1).wait_ms(5).press(1).wait_ms(20).move(x2, y2).wait_ms(20).release().wait_ms(10);
    } else if (verb == "menu") {
        std::string entry;
        std::getline(in >> std::ws, entry);
        int tx = 0, ex = 0, ey = 0;
        if (!menu_clicks(entry, tx, ex, ey)) {
            fail(run, "no menu entry \"" + entry + "\"");
            return true;
        }
        run.steps << "click " << tx << " 5\nclick " << ex << " " << ey << "\n";
        tap(host, tx, 5);
        tap(host, ex, ey);
    } else if (verb == "type") {
        std::string text;
        std::getline(in >> std::ws, text);
        run.steps << "type " << text << "\n";
        host.wait_ms(50).type(text + "\n");
    } else if (verb == "key") {
        std::string name;
        int first = 0, second = 0;
        in >> name >> first;
        run.steps << "key " << name << "\n";
        host.wait_ms(20);
        if (first == 0 && in >> second) host.extended(uint8_t(second));
        else host.key(uint8_t(first));
        host.wait_ms(20);
    } else if (verb == "upload") {
        std::string name, row;
        in >> name;
        std::vector<std::string> rows;
        while (in >> row) rows.push_back(row);
        std::vector<uint8_t> bytes{uint8_t(rows.empty() ? 0 : rows[0].size()), uint8_t(rows.size())};
        for (const std::string& r : rows)
            for (char c : r) bytes.push_back(uint8_t(c - '0'));
        std::ostringstream all;
        for (const std::string& r : rows) all << " " << r;
        run.steps << "upload " << name << all.str() << "\n";
        host.then([&run, name, bytes] {
            if (!write_file(name, bytes)) fail(run, "cannot put " + name + " in the folder");
        });
    } else if (verb == "listed") {
        std::string name;
        in >> name;
        run.steps << "listed " << name << "\n";
        host.then([&run, name] {
            if (!fs::is_regular_file(name)) fail(run, "the folder lacks " + name);
        });
    } else if (verb == "download") {
        std::string name;
        in >> name;
        run.steps << "download " << name << "\n";
        host.then([&run, name] {
            if (!write_file(run.out / (name + ".bytes"), read_file(name))) fail(run, "cannot copy " + name);
        });
    } else if (verb == "reload") {
        return false;
    } else {
        fail(run, "unknown step: " + line);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: page_session <session.txt> <data folder> <output folder>\n");
        return 2;
    }
    Run run;
    run.out = fs::absolute(argv[3]);
    const fs::path session = fs::absolute(argv[1]);
    const fs::path data = fs::absolute(argv[2]);
    std::error_code ec;
    fs::remove_all(run.out / "folder", ec);
    fs::create_directories(run.out / "folder", ec);
    if (ec || ::chdir((run.out / "folder").c_str()) != 0) {
        std::fprintf(stderr, "page_session: cannot make %s\n", (run.out / "folder").c_str());
        return 1;
    }
    set_data_directories({data.string()});

    ScriptedHost host;
    std::ifstream in(session);
    if (!in) {
        std::fprintf(stderr, "page_session: cannot read %s\n", session.c_str());
        return 1;
    }
    // The steps after the reload are the page's alone; they go to steps.txt.
    std::string line;
    bool on_host = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (on_host) on_host = add_step(run, host, line);
        else run.steps << line << "\n";
        if (!on_host && line == "reload") run.steps << "reload\n";
    }
    host.wait_ms(settle_ms).key(27);  // Escape ends the program
    const bool ran = host.run([] { mosak::main(); });
    if (!ran) fail(run, host.error());
    if (!run.error.empty()) {
        std::fprintf(stderr, "page_session: %s\n", run.error.c_str());
        return 1;
    }
    std::ofstream steps(run.out / "steps.txt");
    steps << run.steps.str();
    return steps ? 0 : 1;
}
