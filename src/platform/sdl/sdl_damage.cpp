#include "platform/sdl/sdl_damage.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/emulated_pc.h"

namespace platform {

namespace {

struct Span {
    int x0, x1;  // columns x0 to x1 - 1
};

// A block of rows y0 to y1 - 1 and columns x0 to x1 - 1.
struct Block {
    int x0, x1, y0, y1;
    int width() const { return x1 - x0; }
    int area() const { return (x1 - x0) * (y1 - y0); }
};

// Where the two rows differ, eight bytes at a time over the parts that
// do not; gaps shorter than `gap` are taken in.
void changed_spans(const uint8_t* a, const uint8_t* b, int gap, std::vector<Span>& spans) {
    int x = 0;
    for (;;) {
        while (x + 8 <= screen_width) {
            uint64_t wa, wb;
            std::memcpy(&wa, a + x, sizeof wa);
            std::memcpy(&wb, b + x, sizeof wb);
            if (wa != wb) break;
            x += 8;
        }
        while (x < screen_width && a[x] == b[x]) x++;
        if (x == screen_width) return;
        const int start = x;
        while (x < screen_width && a[x] != b[x]) x++;
        if (!spans.empty() && start - spans.back().x1 < gap) spans.back().x1 = x;
        else spans.push_back(Span{start, x});
    }
}

// Adds a span to a row's, keeping them in order and at least `gap` apart.
void add_span(std::vector<Span>& spans, Span add, int gap) {
    spans.insert(std::find_if(spans.begin(), spans.end(), [&](const Span& s) { return add.x0 <= s.x0; }), add);
    size_t kept = 0;
    for (size_t i = 1; i < spans.size(); i++) {
        if (spans[i].x0 - spans[kept].x1 < gap) spans[kept].x1 = std::max(spans[kept].x1, spans[i].x1);
        else spans[++kept] = spans[i];
    }
    spans.resize(kept + 1);
}

}  // namespace

std::vector<ViewRect> changed_rects(const uint8_t* now, const uint8_t* before,
                                    const std::vector<ViewRect>& also, const RectCost& cost) {
    const int per_rect = std::max(cost.per_rect, 1), per_row = std::max(cost.per_row, 0);
    // A gap in a row is drawn when that is cheaper than one more rectangle.
    const int gap = per_rect + per_row;
    std::vector<Block> open, done;
    std::vector<Span> spans;
    bool too_many = false;
    for (int y = 0; y < screen_height && !too_many; y++) {
        const uint8_t* a = now + y * screen_width;
        const uint8_t* b = before + y * screen_width;
        spans.clear();
        if (std::memcmp(a, b, screen_width) != 0) changed_spans(a, b, gap, spans);
        for (const ViewRect& r : also)
            if (!is_empty(r) && r.y <= y && y < r.y + r.h) add_span(spans, Span{r.x, r.x + r.w}, gap);
        if (spans.empty()) continue;

        // A block whose unchanged rows since would cost more than a new
        // rectangle is finished.
        for (size_t i = 0; i < open.size();) {
            if (int64_t(y - open[i].y1) * (open[i].width() + per_row) >= per_rect) {
                done.push_back(open[i]);
                open[i] = open.back();
                open.pop_back();
            } else {
                i++;
            }
        }
        for (const Span& s : spans) {
            // The open block that takes this span in for the least, if that
            // is less than a rectangle of its own.
            Block* best = nullptr;
            int64_t best_waste = per_rect;
            for (Block& k : open) {
                const int x0 = std::min(k.x0, s.x0), x1 = std::max(k.x1, s.x1);
                const int64_t waste = int64_t(x1 - x0) * (y + 1 - k.y0) - k.area() - (s.x1 - s.x0) +
                                      int64_t(per_row) * (y - k.y1);
                if (waste < best_waste) {
                    best_waste = waste;
                    best = &k;
                }
            }
            if (best) *best = Block{std::min(best->x0, s.x0), std::max(best->x1, s.x1), best->y0, y + 1};
            else open.push_back(Block{s.x0, s.x1, y, y + 1});
        }
        too_many = open.size() + done.size() > most_changed_rects;
    }
    if (too_many) {
        ViewRect around = changed_area(now, before);
        for (const ViewRect& r : also) around = unite(around, r);
        return {around};
    }
    done.insert(done.end(), open.begin(), open.end());
    if (done.empty()) return {};

    ViewRect around;
    int64_t list_cost = 0;
    for (const Block& k : done) {
        around = unite(around, ViewRect{k.x0, k.y0, k.x1 - k.x0, k.y1 - k.y0});
        list_cost += per_rect + k.area() + int64_t(per_row) * (k.y1 - k.y0);
    }
    if (list_cost >= per_rect + int64_t(around.w) * around.h + int64_t(per_row) * around.h) return {around};
    std::vector<ViewRect> rects;
    rects.reserve(done.size());
    for (const Block& k : done) rects.push_back(ViewRect{k.x0, k.y0, k.x1 - k.x0, k.y1 - k.y0});
    return rects;
}

// The cost of the parts sent, measured under Xvfb 3840x2160 with the window
// at 10x, program and X server together, from one update of 650 blocks of
// one screen pixel, of 50 rows 302 wide, of one 302 x 200, and of 100 blocks
// of 10 x 10 against one of 100 x 100: 0.65 ns a window pixel, 0.94 us a
// rectangle, 7 ns a window row of one. In window pixels' worth:
constexpr int window_pixels_per_rect = 1450;
constexpr int window_pixels_per_row = 10;
// Drawing with the button held there (bench/desktop_peers.sh, medians of 3
// and 5 rounds, CPU of the program + of the X server): one rectangle around
// every change 4.2 % + 7.5 %, this list 1.2 % + 1.0 % (the one rectangle
// scaled by SDL's renderer instead: 14.7 % + 11.1 %).

RectCost rect_cost_at(int scale) {
    const int s = std::max(scale, 1);
    return RectCost{std::max(1, window_pixels_per_rect / (s * s)), window_pixels_per_row / s};
}

}  // namespace platform
