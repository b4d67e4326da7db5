// Horizontal runs and the filled quadrilateral built from them.
#include <cstring>

#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"

void hline(int16_t x1, int16_t x2, int16_t y, uint8_t colour, int8_t mode) {
    if (mode == COPY_MODE) {
        // One block fill, unclipped: callers keep the run on the screen. A run
        // that strays is still kept inside the frame buffer's 64000 bytes.
        int32_t start = int32_t(x1) + 320 * int32_t(y);
        int32_t end = int32_t(x2) + 320 * int32_t(y);
        if (start < 0) start = 0;
        if (end > 63999) end = 63999;
        if (start <= end) std::memset(vmem + start, colour, size_t(end - start + 1));
        return;
    }
    for (int16_t x = x1; x <= x2; ++x) {
        putpixel(x, y, colour, mode);
        if (x == INT16_MAX) break;
    }
}

void drawpoly(const int16_t* x, const int16_t* y, uint8_t colour, int8_t mode) {
    int16_t mny = y[0], mxy = y[0];
    for (int i = 1; i < 4; ++i) {
        if (y[i] < mny) mny = y[i];
        if (y[i] > mxy) mxy = y[i];
    }
    if (mny < 0) mny = 0;
    if (mxy > 199) mxy = 199;
    if (mny > 199 || mxy < 0) return;

    // Edges 3->0, 0->1, 1->2, 2->3.
    static const int from[4] = {3, 0, 1, 2};
    static const int to[4] = {0, 1, 2, 3};
    int16_t dx[4], dy[4];
    for (int e = 0; e < 4; ++e) {
        dx[e] = int16_t(x[to[e]] - x[from[e]]);
        dy[e] = int16_t(y[to[e]] - y[from[e]]);
    }

    // The bottom row is left for the next shape that shares the edge.
    for (int16_t yc = mny; yc < mxy; ++yc) {
        int16_t mnx = 320, mxx = -1;
        for (int e = 0; e < 4; ++e) {
            const int16_t ya = y[from[e]], yb = y[to[e]];
            if ((ya < yc && yb < yc) || (ya > yc && yb > yc) || ya == yb) continue;
            const int16_t product = int16_t((yc - ya) * dx[e]);
            const int16_t crossing = int16_t(x[from[e]] + int16_t(product / dy[e]));
            if (crossing < mnx) mnx = crossing;
            if (crossing > mxx) mxx = crossing;
        }
        if (mnx < 0) mnx = 0;
        if (mxx > 319) mxx = 319;
        if (mnx <= mxx) hline(mnx, mxx, yc, colour, mode);
    }
}
