// Cheap invariants of an idle editor (main loop waiting, no menu or dialog
// up), for whole runs driven by long or random scripts.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>

#include "e2e/editor_screen.h"
#include "editor/editor.h"
#include "e2e/screen_watch.h"
#include "platform/pc/emulated_pc.h"

namespace session_checks {

inline uint8_t at(int x, int y) { return platform::pc().vram[x + 320 * y]; }

// The tiling's known reach over the grid: the last screen row under a grid
// that ends there (23 x 23, 1 x 1), as the layout rules have it. Skipped by
// default so the other invariants keep watch; the edge tests pin it.
struct Tolerance {
    bool tiling_over_views = true;
};

inline int current_maxgy() { return gridy + ygridsize * scale + 2 - grid_showing; }

inline bool last_row_tiled_over(const Tolerance& t, int y) {
    return t.tiling_over_views && current_maxgy() >= 200 && y == 199;
}
// Without lines a 184-pixel grid has its frame on row 200; the frame's box is
// clamped onto row 199, over the last cells, until they are next filled.
inline bool cells_under_clamped_frame(const Tolerance& t, int y) {
    return t.tiling_over_views && !grid_showing && gridy + ygridsize * scale + 1 >= 200 &&
           y == 199;
}

// Empty when every invariant holds; else what broke first.
inline std::string idle_faults(const Tolerance& tolerance) {
    std::ostringstream out;
    const platform::EmulatedPC& pc = platform::pc();
    if (xgridsize < 1 || xgridsize > 100 || ygridsize < 1 || ygridsize > 100) {
        out << "pattern size " << xgridsize << " x " << ygridsize << " out of 1..100";
        return out.str();
    }
    const int by_width = (218 - gridx) / xgridsize, by_height = (199 - gridy) / ygridsize;
    const int wanted_scale = by_width < by_height ? by_width : by_height;
    if (scale != wanted_scale) {
        out << "scale " << scale << " for " << xgridsize << " x " << ygridsize << ", wanted "
            << wanted_scale;
        return out.str();
    }
    // Pixel 319 is driver x 638 or 639: both reach the whole screen.
    if (pc.mouse_x_min() != 0 || pc.mouse_x_max() < 638 || pc.mouse_y_min() != 0 ||
        pc.mouse_y_max() != 199) {
        out << "mouse limits left at x " << pc.mouse_x_min() << ".." << pc.mouse_x_max() << ", y "
            << pc.mouse_y_min() << ".." << pc.mouse_y_max();
        return out.str();
    }
    if (pc.mouse_hide_counter() != 0) {
        out << "pointer hide counter " << pc.mouse_hide_counter() << " in the main loop";
        return out.str();
    }
    // Every pixel of every cell shows its pattern pixel.
    for (int py = 0; py < ygridsize; py++)
        for (int px = 0; px < xgridsize; px++) {
            const uint8_t want = at(220 + px, 95 + py);
            for (int y = gridy + py * scale + 1; y <= gridy + (py + 1) * scale - grid_showing; y++)
                for (int x = gridx + px * scale + 1; x <= gridx + (px + 1) * scale - grid_showing;
                     x++)
                    if (at(x, y) != want && !cells_under_clamped_frame(tolerance, y) &&
                        !screen_watch::stamp_preview_shows(px, py, at(x, y))) {
                        out << "cell (" << px << ", " << py << ") of " << xgridsize << " x "
                            << ygridsize << " at scale " << scale << " shows " << int(at(x, y))
                            << " at (" << x << ", " << y << "), pattern holds " << int(want);
                        return out.str();
                    }
        }
    // The strip, with the selection outline on the current colour.
    editor_screen::Frame strip;
    editor_screen::add_palette_strip(strip, colour);
    for (int y = 5; y <= 85; y++)
        for (int x = 220; x <= 300; x++)
            if (at(x, y) != strip.at(x, y)) {
                out << "palette strip pixel (" << x << ", " << y << ") is " << int(at(x, y))
                    << ", wanted " << strip.at(x, y) << " (colour " << int(colour) << ")";
                return out.str();
            }
    // Grid lines (or the frame alone) in the grid colour.
    const int w = xgridsize * scale, h = ygridsize * scale;
    const uint8_t line_colour = uint8_t(gridcolour);
    if (grid_showing && scale >= 2) {  // at scale 1 the cells cover the lines
        for (int n = 0; n <= xgridsize; n++)
            for (int y = gridy; y <= gridy + h && !last_row_tiled_over(tolerance, y); y++)
                if (at(gridx + n * scale, y) != line_colour) {
                    out << "grid line pixel (" << gridx + n * scale << ", " << y << ") is "
                        << int(at(gridx + n * scale, y)) << ", wanted " << int(line_colour);
                    return out.str();
                }
    } else if (!grid_showing) {
        for (int y = gridy; y <= gridy + h + 1 && y < 200 && !last_row_tiled_over(tolerance, y); y++)
            for (int x : {int(gridx), gridx + w + 1})
                if (at(x, y) != line_colour) {
                    out << "grid frame pixel (" << x << ", " << y << ") is " << int(at(x, y))
                        << ", wanted " << int(line_colour);
                    return out.str();
                }
    }
    return {};
}

}  // namespace session_checks

namespace session_checks {
inline std::string idle_faults_strict() {
    Tolerance none;
    none.tiling_over_views = false;
    return idle_faults(none);
}
}  // namespace session_checks
