// Drives a program's X window from outside, as a user would: finds it,
// moves the real pointer and presses real buttons and keys through xdotool,
// and reads back what the window shows through xwd, mapped back to the
// 320 x 200 pixels of the emulated screen.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "e2e/xwd_image.h"

class WindowDriver {
public:
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The picture's place inside the window.
    struct View {
        int x = 0, y = 0, width = 0, height = 0;
        int scale = 0;  // screen columns per emulated column
    };
    // The emulated screen as the window shows it.
    struct Shot {
        int scale = 0;           // screen columns per emulated column
        int uneven = 0;          // emulated pixels not shown as one-colour blocks
        int first_uneven = -1;   // index of the first of them
        std::vector<uint32_t> rgb = std::vector<uint32_t>(320 * 200, 0);
    };

    WindowDriver(std::string display, std::string xdotool, std::string xwd)
        : env_{"DISPLAY=" + display}, xdotool_(std::move(xdotool)), xwd_(std::move(xwd)) {}

    // Runs one xdotool command line; false with the reason in error().
    bool tool(const std::vector<std::string>& args, std::string* out = nullptr) {
        std::vector<std::string> line{xdotool_};
        line.insert(line.end(), args.begin(), args.end());
        const child_process::Result r = child_process::run(line, 10000, env_);
        if (out) *out = r.out;
        if (r.finished && r.status == 0) return true;
        std::string said;
        for (const std::string& a : args) said += " " + a;
        error_ = "xdotool" + said + (r.finished ? " failed with status " + std::to_string(r.status)
                                                : std::string(" did not finish in 10 s"));
        return false;
    }

    // The first visible window of exactly this name, or empty.
    std::string search(const std::string& name) {
        const child_process::Result r =
            child_process::run({xdotool_, "search", "--onlyvisible", "--name", "^" + name + "$"}, 5000, env_);
        std::istringstream ids(r.out);
        std::string id;
        ids >> id;
        return id;
    }
    // The title of the window driven, as the window manager reads it.
    std::string name() {
        std::string out;
        if (!tool({"getwindowname", window_}, &out)) return {};
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }
    // Looks once for the window to drive; remembers the first found.
    bool find(const std::string& name) {
        window_ = search(name);
        return !window_.empty();
    }

    bool geometry(Geometry& g) {
        std::string out;
        if (!tool({"getwindowgeometry", "--shell", window_}, &out)) return false;
        std::istringstream lines(out);
        std::string line;
        int found = 0;
        while (std::getline(lines, line)) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X") g.x = value, found++;
            if (key == "Y") g.y = value, found++;
            if (key == "WIDTH") g.width = value, found++;
            if (key == "HEIGHT") g.height = value, found++;
        }
        if (found == 4) return true;
        error_ = "no geometry in: " + out;
        return false;
    }

    // The window shows the picture with square pixels (false) or in the
    // 4:3 shape (true), where 200 rows fill the height of 240.
    void set_tall_pixels(bool tall) { tall_ = tall; }
    bool tall_pixels() const { return tall_; }

    // The largest whole multiple of the picture (320 x 200, or 320 x 240
    // when tall) that fits the window, centred.
    View view(const Geometry& g) const {
        const int unit_h = tall_ ? 240 : 200;
        View v;
        v.scale = std::min(g.width / 320, g.height / unit_h);
        v.width = 320 * v.scale;
        v.height = unit_h * v.scale;
        v.x = (g.width - v.width) / 2;
        v.y = (g.height - v.height) / 2;
        return v;
    }
    // The view row that shows the middle of emulated row y.
    static int middle_row(const View& v, int y) { return (2 * y + 1) * v.height / 400; }

    // Screen position of emulated pixel (x, y): the middle of its block.
    bool point(int x, int y, int& sx, int& sy) {
        Geometry g;
        if (!geometry(g)) return false;
        const View v = view(g);
        sx = g.x + v.x + x * v.scale + v.scale / 2;
        sy = g.y + v.y + middle_row(v, y);
        return true;
    }

    bool move_to(int x, int y) {
        int sx, sy;
        return point(x, y, sx, sy) && move_to_screen(sx, sy);
    }
    bool move_to_screen(int sx, int sy) { return tool({"mousemove", std::to_string(sx), std::to_string(sy)}); }
    // The mouse itself moves, by screen pixels: a relative motion, which a
    // window taking the mouse's own motion sees whole.
    bool move_by(int dx, int dy) {
        return tool({"mousemove_relative", "--", std::to_string(dx), std::to_string(dy)});
    }
    // Where the desktop pointer is, in screen pixels.
    bool pointer(int& x, int& y) {
        std::string out;
        if (!tool({"getmouselocation", "--shell"}, &out)) return false;
        std::istringstream lines(out);
        std::string line;
        int found = 0;
        while (std::getline(lines, line)) {
            if (line.rfind("X=", 0) == 0) x = std::atoi(line.c_str() + 2), found++;
            if (line.rfind("Y=", 0) == 0) y = std::atoi(line.c_str() + 2), found++;
        }
        if (found == 2) return true;
        error_ = "no pointer location in: " + out;
        return false;
    }
    // A quick click: press and release at once, where the pointer is.
    bool click() { return tool({"click", "1"}); }
    bool press() { return tool({"mousedown", "1"}); }
    bool release() { return tool({"mouseup", "1"}); }
    // One key or chord in xdotool's names: "Escape", "alt+a".
    bool key(const std::string& name) { return tool({"key", name}); }
    bool type(const std::string& text) { return tool({"type", "--delay", "20", text}); }
    // Asks the X server to make the window this size, or put it there (no
    // window manager stands in between under the private server).
    bool resize(int width, int height) {
        return tool({"windowsize", window_, std::to_string(width), std::to_string(height)});
    }
    bool place(int x, int y) { return tool({"windowmove", "--sync", window_, std::to_string(x), std::to_string(y)}); }
    // Gives the keyboard focus to a window (ours when `id` is empty).
    bool focus(const std::string& id = {}) {
        return tool({"windowfocus", "--sync", id.empty() ? window_ : id});
    }

    // Captures the whole screen and cuts the window's picture out of it:
    // one sample per emulated pixel, and a check that each emulated pixel
    // is a block of one colour. With tall pixels the rows of a block are
    // two or three screen rows; a screen row may then show either
    // neighbour of the row its middle falls in, wherever the renderer
    // rounds, but must show one of them whole.
    bool capture(Shot& shot) {
        Geometry g;
        if (!geometry(g)) return false;
        const child_process::Result r = child_process::run({xwd_, "-root", "-silent"}, 10000, env_);
        if (!r.finished || r.status != 0) {
            error_ = "xwd -root -silent failed";
            return false;
        }
        xwd::Image image;
        if (!xwd::parse(r.out, image, error_)) return false;
        const View v = view(g);
        shot.scale = v.scale;
        if (v.scale < 1) {
            error_ = "window too small: " + std::to_string(g.width) + " x " + std::to_string(g.height);
            return false;
        }
        const int x0 = g.x + v.x, y0 = g.y + v.y;
        if (x0 < 0 || y0 < 0 || x0 + v.width > image.width || y0 + v.height > image.height) {
            error_ = "window picture not wholly on the screen";
            return false;
        }
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                shot.rgb[size_t(x + 320 * y)] = image.at(x0 + x * v.scale, y0 + middle_row(v, y));
        shot.uneven = 0;
        shot.first_uneven = -1;
        std::vector<bool> uneven(320 * 200, false);
        for (int r = 0; r < v.height; r++) {
            const int row = r * 200 / v.height;  // the emulated row this screen row lies in
            auto shows_row = [&](int y) {
                if (y < 0 || y >= 200) return false;
                for (int x = 0; x < 320; x++)
                    for (int dx = 0; dx < v.scale; dx++)
                        if (image.at(x0 + x * v.scale + dx, y0 + r) != shot.rgb[size_t(x + 320 * y)]) return false;
                return true;
            };
            if (shows_row(row) || (tall_ && (shows_row(row - 1) || shows_row(row + 1)))) continue;
            // Name the emulated pixels whose block this row breaks.
            for (int x = 0; x < 320; x++)
                for (int dx = 0; dx < v.scale; dx++)
                    if (image.at(x0 + x * v.scale + dx, y0 + r) != shot.rgb[size_t(x + 320 * row)])
                        uneven[size_t(x + 320 * row)] = true;
        }
        for (int i = 0; i < 320 * 200; i++)
            if (uneven[size_t(i)] && shot.uneven++ == 0) shot.first_uneven = i;
        return true;
    }

    const std::string& window() const { return window_; }
    const std::string& error() const { return error_; }

private:
    std::vector<std::string> env_;
    std::string xdotool_, xwd_;
    std::string window_;
    std::string error_;
    bool tall_ = false;
};
