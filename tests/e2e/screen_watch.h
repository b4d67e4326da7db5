// Whole-screen invariants for long runs: the tiled background against the
// pattern and its phase, and what a menu command with its dialogs must have
// left as it was, compared with a copy of the screen taken before.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/tools/wrap_drawing.h"
#include "platform/pc/emulated_pc.h"

namespace screen_watch {

// The grid's place on the screen for one pattern size and layout.
struct Geometry {
    int xs = 0, ys = 0, scale = 0, gs = 0;

    static Geometry now() { return {xgridsize, ygridsize, ::scale, grid_showing}; }
    int width() const { return xs * scale; }
    int height() const { return ys * scale; }
    // The first column and row past the grid and its frame.
    int maxgx() const { return gridx + width() + 2 - gs; }
    int maxgy() const { return gridy + height() + 2 - gs; }
    // Lines, cells and the frame of either layout.
    bool in_outer(int x, int y) const {
        return gridx <= x && x <= gridx + width() + 1 && gridy <= y && y <= gridy + height() + 1;
    }
    bool in_pattern(int x, int y) const {
        return pattern_x <= x && x < pattern_x + xs && pattern_y <= y && y < pattern_y + ys;
    }
    // The grid with its frame, which the tiling leaves alone; a grid that
    // reaches the last row loses that row to the band below it.
    bool in_grid(int x, int y) const {
        if (maxgy() >= 200 && y == 199) return false;
        return gridx <= x && x < maxgx() && gridy <= y && y < maxgy();
    }
    bool operator==(const Geometry& o) const {
        return xs == o.xs && ys == o.ys && scale == o.scale && gs == o.gs;
    }
};

inline bool in_strip(int x, int y) { return 220 <= x && x <= 300 && 5 <= y && y <= 85; }

// The menu titles as the bar draws them, and the column after them.
inline bool in_titles(int x, int y) { return y < maxmenuy && x <= maxmenux; }

// A pixel the tiling covers: everything but the titles, the strip and the
// grid, however narrow the grid.
inline bool in_background(const Geometry& g, int x, int y) {
    return !in_titles(x, y) && !in_strip(x, y) && !g.in_grid(x, y);
}

inline int wrap(int v, int n) { return ((v % n) + n) % n; }

// Empty when every background pixel shows the pattern pixel in its phase.
inline std::string tiling_faults() {
    const Geometry g = Geometry::now();
    const uint8_t* vram = platform::pc().vram;
    int column[320], row[200];
    for (int x = 0; x < 320; x++) column[x] = pattern_x + wrap(x - pattern_x, g.xs);
    for (int y = 0; y < 200; y++) row[y] = pattern_y + wrap(y - pattern_y, g.ys);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            const uint8_t want = vram[column[x] + 320 * row[y]];
            if (vram[x + 320 * y] == want || !in_background(g, x, y)) continue;
            std::ostringstream out;
            out << "tiled background pixel (" << x << ", " << y << ") is " << int(vram[x + 320 * y])
                << ", the pattern in phase holds " << int(want) << " (pattern pixel "
                << column[x] - pattern_x << ", " << row[y] - pattern_y << " of " << g.xs << " x "
                << g.ys << ")";
            return out.str();
        }
    return {};
}

// The screen at one moment, with the geometry it was drawn for.
struct Snapshot {
    std::vector<uint8_t> vram;
    Geometry geometry;
    bool taken() const { return !vram.empty(); }
    static Snapshot take() {
        const uint8_t* v = platform::pc().vram;
        return {std::vector<uint8_t>(v, v + platform::video_memory_size), Geometry::now()};
    }
    uint8_t at(int x, int y) const { return vram[size_t(x + 320 * y)]; }
};

// With the stamp as the tool and the pointer resting where a click stamps,
// the cells under the brush, held by its middle pixel, may show its pixels
// other than 0 instead: the preview.
inline bool stamp_preview_shows(int px, int py, uint8_t shown) {
    const platform::EmulatedPC& pc = platform::pc();
    if (drawmode != STAMP || brush.width == 0 || pc.mouse_buttons() != 0) return false;
    const int16_t mx = int16_t(pc.mouse_x() / 2), my = pc.mouse_y();
    int hx = picx(mx), hy = picy(my);
    if (hx == -1 || hy == -1) {
        if (!wrap_drawing || !on_tiled_background(mx, my)) return false;
        hx = mx - pattern_x;
        hy = my - pattern_y;
    }
    const int left = hx - (brush.width - 1) / 2, top = hy - (brush.height - 1) / 2;
    for (int by = 0; by < brush.height; by++)
        for (int bx = 0; bx < brush.width; bx++) {
            int x = left + bx, y = top + by;
            if (wrap_drawing) {
                x = ((x % xgridsize) + xgridsize) % xgridsize;
                y = ((y % ygridsize) + ygridsize) % ygridsize;
            }
            const uint8_t c = brush.pixels[by * brush.width + bx];
            if (x == px && y == py && c != 0 && c == shown) return true;
        }
    return false;
}

// A cell that showed the stamp's preview, not its pattern pixel, and shows
// that pixel now: the pointer has left and taken the preview with it. Or one
// that shows it now, the pointer come back.
// The cell along one axis whose view covers screen coordinate v, or -1.
inline int cell_showing(int v, int origin, int cells) {
    const int from = v - origin;
    if (scale == 1 && grid_showing)  // the frame shows the last cell once more
        return from >= 0 && from <= cells ? (from < cells ? from : cells - 1) : -1;
    if (grid_showing) return from > 0 && from < cells * scale && from % scale != 0 ? from / scale : -1;
    return from > 0 && from <= cells * scale ? (from - 1) / scale : -1;
}

inline bool preview_moved(const Snapshot& before, int x, int y) {
    if (brush.width == 0) return false;
    const int px = cell_showing(x, gridx, xgridsize), py = cell_showing(y, gridy, ygridsize);
    if (px == -1 || py == -1) return false;
    const uint8_t now = platform::pc().vram[x + 320 * y];
    if (stamp_preview_shows(px, py, now)) return true;
    return before.at(x, y) != before.at(pattern_x + px, pattern_y + py) &&
           now == platform::pc().vram[pattern_x + px + 320 * (pattern_y + py)];
}

// Empty when every pixel that `kept` names still shows what `before` held.
inline std::string unchanged_faults(const Snapshot& before,
                                    const std::function<bool(int, int)>& kept,
                                    const std::string& what) {
    const uint8_t* vram = platform::pc().vram;
    int wrong = 0, fx = 0, fy = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (vram[x + 320 * y] != before.at(x, y) && kept(x, y) && !preview_moved(before, x, y) &&
                wrong++ == 0) {
                fx = x;
                fy = y;
            }
    if (wrong == 0) return {};
    std::ostringstream out;
    out << what << ": " << wrong << " pixels changed that must not; first (" << fx << ", " << fy
        << ") was " << int(before.at(fx, fy)) << ", is " << int(vram[fx + 320 * fy]);
    return out.str();
}

// Empty when every pixel that `judged` names holds `expected(x, y)`.
inline std::string frame_faults(const std::function<bool(int, int)>& judged,
                                const std::function<int(int, int)>& expected,
                                const std::string& what) {
    const uint8_t* vram = platform::pc().vram;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            if (judged(x, y) && vram[x + 320 * y] != expected(x, y)) {
                std::ostringstream out;
                out << what << ": pixel (" << x << ", " << y << ") is " << int(vram[x + 320 * y])
                    << ", wanted " << expected(x, y);
                return out.str();
            }
    return {};
}

}  // namespace screen_watch
