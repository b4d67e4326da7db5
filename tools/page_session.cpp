// Runs the web page's test session (tests/web/session.txt) on the scripted
// host and writes what the page must show and hold at each step:
//
//   page_session <session.txt> <data folder> <output folder>
//
// The output folder gets steps.txt (the session with menu entries turned
// into the clicks that reach them), NAME.rgba for each frame (320 x 200
// pixels of R, G, B, A: video memory through the DAC, the arrow over it
// where the driver shows it), NAME.bytes for each download, menus.txt (where
// the browser tests click for the menu entries they use: entry, then the
// title's and the entry's screen pixels) and folder/, where the program ran,
// kept to its folder as the page keeps it.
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
#include "menu_places.h"
#include "platform/files/save_folders.h"
#include "platform/pc/dac_colour.h"
#include "platform/replay/scripted_host.h"
#include "platform/pc/pointer_image.h"

namespace fs = std::filesystem;
using platform::ScriptedHost;

namespace {

constexpr uint32_t settle_ms = 300;  // the program comes to rest after a step

void tap(ScriptedHost& host, int x, int y) {
    host.move(x, y).wait_ms(5).press(1).wait_ms(20).release().wait_ms(10);
}

// The screen as the page must show it: R, G, B, A bytes of each pixel.
std::vector<uint8_t> page_frame() {
    platform::EmulatedPC& pc = platform::pc();
    const bool graphics = pc.mode() == platform::mode_13h;
    std::vector<uint32_t> shown(size_t(platform::video_memory_size), 0xFF000000u);
    if (graphics) {
        for (int i = 0; i < platform::video_memory_size; i++) {
            const uint8_t* rgb = pc.dac[pc.vram[i]];
            shown[size_t(i)] = 0xFF000000u | uint32_t(platform::dac_to_8bit(rgb[2])) << 16 |
                               uint32_t(platform::dac_to_8bit(rgb[1])) << 8 | platform::dac_to_8bit(rgb[0]);
        }
        if (pc.mouse_visible())
            platform::draw_cursor(shown.data(), platform::screen_width * 4, pc.mouse_x() >> 1, pc.mouse_y(),
                                  0xFF000000u, 0xFFFFFFFFu);
    }
    std::vector<uint8_t> out;
    out.reserve(shown.size() * 4);
    for (uint32_t p : shown)
        for (int k = 0; k < 4; k++) out.push_back(uint8_t(p >> (8 * k)));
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

struct Run {
    const MenuPlaces* menus = nullptr;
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
    } else if (verb == "move") {
        int x, y;
        in >> x >> y;
        run.steps << "move " << x << " " << y << "\n";
        host.move(x, y).wait_ms(20);
    } else if (verb == "drag") {
        int x1, y1, x2, y2;
        in >> x1 >> y1 >> x2 >> y2;
        run.steps << "drag " << x1 << " " << y1 << " " << x2 << " " << y2 << "\n";
        host.move(x1, y1).wait_ms(5).press(1).wait_ms(20).move(x2, y2).wait_ms(20).release().wait_ms(10);
    } else if (verb == "menu") {
        std::string entry;
        std::getline(in >> std::ws, entry);
        MenuPlaces::Place place{};
        if (!run.menus->find(entry, place)) {
            fail(run, "no menu entry \"" + entry + "\"");
            return true;
        }
        run.steps << "click " << place.title_x << " 5\nclick " << place.entry_x << " " << place.entry_y << "\n";
        tap(host, place.title_x, 5);
        tap(host, place.entry_x, place.entry_y);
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
    } else if (verb == "large") {
        std::string name;
        size_t mib = 0;
        in >> name >> mib;
        run.steps << "large " << name << " " << mib << "\n";
        host.then([&run, name, mib] {
            if (!write_file(name, std::vector<uint8_t>(mib << 20))) fail(run, "cannot put " + name + " in the folder");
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
        run.steps << "reload\n";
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
    load_font(find_data_file("6X6.BLF").c_str());
    const MenuPlaces menus(find_data_file("MOSAK.MNU").c_str());
    unload_font();
    run.menus = &menus;
    std::ofstream places(run.out / "menus.txt");
    for (const char* entry : {"Load", "Save", "Save as...", "Import PNG...", "Export PNG..."}) {
        MenuPlaces::Place place{};
        if (menus.find(entry, place))
            places << entry << "\t" << place.title_x << " 5\t" << place.entry_x << " " << place.entry_y << "\n";
    }
    platform::save_only_within({fs::current_path().string()});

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
