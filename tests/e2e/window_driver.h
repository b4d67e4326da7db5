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
    // The emulated screen as the window shows it.
    struct Shot {
        int scale = 0;           // screen pixels per emulated pixel
        int uneven = 0;          // emulated pixels whose screen block is not one colour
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

    // Looks once for a window of exactly this name; remembers the first found.
    bool find(const std::string& name) {
        const child_process::Result r =
            child_process::run({xdotool_, "search", "--onlyvisible", "--name", "^" + name + "$"}, 5000, env_);
        std::istringstream ids(r.out);
        return bool(ids >> window_);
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

    // The picture's place in the window: the largest whole multiple of
    // 320 x 200 that fits, centred.
    static void view(const Geometry& g, int& scale, int& left, int& top) {
        scale = std::min(g.width / 320, g.height / 200);
        left = (g.width - 320 * scale) / 2;
        top = (g.height - 200 * scale) / 2;
    }

    // Screen position of emulated pixel (x, y): the middle of its block.
    bool point(int x, int y, int& sx, int& sy) {
        Geometry g;
        if (!geometry(g)) return false;
        int scale, left, top;
        view(g, scale, left, top);
        sx = g.x + left + x * scale + scale / 2;
        sy = g.y + top + y * scale + scale / 2;
        return true;
    }

    bool move_to(int x, int y) {
        int sx, sy;
        return point(x, y, sx, sy) && tool({"mousemove", std::to_string(sx), std::to_string(sy)});
    }
    // A quick click: press and release at once, where the pointer is.
    bool click() { return tool({"click", "1"}); }
    bool press() { return tool({"mousedown", "1"}); }
    bool release() { return tool({"mouseup", "1"}); }
    bool key(const std::string& name) { return tool({"key", name}); }

    // Captures the whole screen and cuts the window's picture out of it.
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
        int left, top;
        view(g, shot.scale, left, top);
        if (shot.scale < 1) {
            error_ = "window too small: " + std::to_string(g.width) + " x " + std::to_string(g.height);
            return false;
        }
        const int x0 = g.x + left, y0 = g.y + top;
        if (x0 < 0 || y0 < 0 || x0 + 320 * shot.scale > image.width || y0 + 200 * shot.scale > image.height) {
            error_ = "window picture not wholly on the screen";
            return false;
        }
        shot.uneven = 0;
        shot.first_uneven = -1;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) {
                const uint32_t c = image.at(x0 + x * shot.scale, y0 + y * shot.scale);
                bool even = true;
                for (int dy = 0; dy < shot.scale && even; dy++)
                    for (int dx = 0; dx < shot.scale && even; dx++)
                        even = image.at(x0 + x * shot.scale + dx, y0 + y * shot.scale + dy) == c;
                if (!even && shot.uneven++ == 0) shot.first_uneven = x + 320 * y;
                shot.rgb[size_t(x + 320 * y)] = c;
            }
        return true;
    }

    const std::string& window() const { return window_; }
    const std::string& error() const { return error_; }

private:
    std::vector<std::string> env_;
    std::string xdotool_, xwd_;
    std::string window_;
    std::string error_;
};
