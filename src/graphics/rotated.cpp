// Pictures turned and resized about a centre. Sine and cosine become fixed
// point once per call so the per-pixel work is 16-bit integer arithmetic.
#include <cmath>
#include <cstdint>

#include "graphics/drawing_mode.h"
#include "graphics/graphics.h"

namespace {

// Float to a 16-bit integer toward zero; values past the range saturate
// instead of being undefined.
int16_t truncate16(double v) {
    if (!(v > -32768.0)) return v != v ? 0 : -32768;
    if (v >= 32767.0) return 32767;
    return int16_t(v);
}

int16_t clamp16(int16_t v, int16_t lo, int16_t hi) { return v < lo ? lo : v > hi ? hi : v; }

struct Point {
    int16_t x, y;
};

// The picture's corners relative to the pixel on the centre, in the order
// top left, top right, bottom left, bottom right.
void corners(const uint8_t* pic, int16_t xoffset, int16_t yoffset, Point out[4]) {
    const int32_t right = int32_t(pic[0]) - 1 - xoffset, bottom = int32_t(pic[1]) - 1 - yoffset;
    out[0] = {int16_t(-xoffset), int16_t(-yoffset)};
    out[1] = {int16_t(right), int16_t(-yoffset)};
    out[2] = {int16_t(-xoffset), int16_t(bottom)};
    out[3] = {int16_t(right), int16_t(bottom)};
}

// Forward map of one corner: exact products, arithmetic shift, then the scale.
Point turn_corner(Point p, int32_t sine, int32_t cosine, int shift, float scale, int16_t cx,
                  int16_t cy) {
    const int16_t tx = int16_t((p.x * cosine - p.y * sine) >> shift);
    const int16_t ty = int16_t((p.x * sine + p.y * cosine) >> shift);
    return {int16_t(truncate16(float(tx) * scale) + cx), int16_t(truncate16(float(ty) * scale) + cy)};
}

// Bounding box of the four turned corners, starting from corner 0.
void corner_box(const Point c[4], int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2) {
    *x1 = *x2 = c[0].x;
    *y1 = *y2 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        if (c[i].x < *x1) *x1 = c[i].x;
        if (c[i].x > *x2) *x2 = c[i].x;
        if (c[i].y < *y1) *y1 = c[i].y;
        if (c[i].y > *y2) *y2 = c[i].y;
    }
}

// 16-bit signed arithmetic as the inverse maps need it.
inline int16_t mul16(int16_t a, int16_t b) { return int16_t(int32_t(a) * b); }
inline int16_t add16(int16_t a, int16_t b) { return int16_t(int32_t(a) + b); }
inline int16_t sub16(int16_t a, int16_t b) { return int16_t(int32_t(a) - b); }

}  // namespace

// The sines are taken in double precision of the float angle: at a float
// pi/2 the sine falls just short of 1, which decides the truncated value.
void calcrotarea(int16_t cx, int16_t cy, int16_t xoffset, int16_t yoffset, float ang, float scale,
                 const uint8_t* pic, int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2) {
    const int32_t sine = truncate16(std::sin(double(ang)) * 256);
    const int32_t cosine = truncate16(std::cos(double(ang)) * 256);
    if (scale == 0.0f) scale = 1.0f;
    Point c[4];
    corners(pic, xoffset, yoffset, c);
    for (Point& p : c) p = turn_corner(p, sine, cosine, 8, scale, cx, cy);
    corner_box(c, x1, y1, x2, y2);
}

void rotput(int16_t centerx, int16_t centery, int16_t xoffset, int16_t yoffset, float ang,
            float scale, const uint8_t* pic, int8_t mode) {
    const int16_t xsize = pic[0], ysize = pic[1];
    const int32_t sine = truncate16(std::sin(double(ang)) * 64);
    const int32_t cosine = truncate16(std::cos(double(ang)) * 64);
    const float s = scale == 0.0f ? 1.0f : scale;
    const int16_t sine2 = truncate16(std::sin(double(-ang)) * 64 / s);
    const int16_t cosine2 = truncate16(std::cos(double(-ang)) * 64 / s);
    scale = s;

    Point c[4];
    corners(pic, xoffset, yoffset, c);
    for (Point& p : c) p = turn_corner(p, sine, cosine, 6, scale, centerx, centery);
    int16_t minx, miny, maxx, maxy;
    corner_box(c, &minx, &miny, &maxx, &maxy);
    minx = clamp16(minx, 0, 319);
    maxx = int16_t(clamp16(maxx, 0, 319) + 1);
    miny = clamp16(miny, 0, 199);
    maxy = int16_t(clamp16(maxy, 0, 199) + 1);

    const uint8_t* src = pic + 2;
    with_drawing_mode(mode, [&](auto op) {
        using Op = decltype(op);
        for (int16_t y = miny; y < maxy; ++y) {
            const int16_t deltay = sub16(y, centery);
            const int16_t deltaymulsine2 = mul16(deltay, sine2);
            const int16_t deltaymulcosine2 = mul16(deltay, cosine2);
            uint8_t* row = vmem + 320 * int32_t(y);
            for (int16_t x = minx; x < maxx; ++x) {
                const int16_t deltax = sub16(x, centerx);
                const int16_t rotx =
                    add16(int16_t(sub16(mul16(deltax, cosine2), deltaymulsine2) >> 6), xoffset);
                const int16_t roty =
                    add16(int16_t(add16(mul16(deltax, sine2), deltaymulcosine2) >> 6), yoffset);
                if (rotx >= 0 && rotx < xsize && roty >= 0 && roty < ysize)
                    Op::apply(row[x], src[rotx + int32_t(xsize) * roty]);
            }
        }
    });
}

void roterase(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t centerx, int16_t centery,
              float ang, float scale, const uint8_t* pic) {
    // A zero scale has no meaning here: nothing is drawn.
    if (scale == 0.0f) return;
    const int16_t sine = truncate16(std::sin(double(ang)) * 64 / scale);
    const int16_t cosine = truncate16(std::cos(double(ang)) * 64 / scale);
    const int16_t xsize = pic[0], ysize = pic[1];
    if (xsize == 0 || ysize == 0) return;
    x1 = clamp16(x1, 0, 319);
    x2 = clamp16(x2, 0, 319);
    y1 = clamp16(y1, 0, 199);
    y2 = clamp16(y2, 0, 199);
    if (x1 > x2 || y1 > y2) return;
    ++x2;
    ++y2;
    uint8_t* pptr = vmem + 320 * int32_t(y1) + x1;
    const int32_t jumpsize = 320 - (x2 - x1);
    const int16_t leftdeltacenter = sub16(x1, centerx);
    const int16_t rightdeltacenter = sub16(x2, centerx);
    const int16_t bottomdeltacenter = sub16(y2, centery);
    const uint8_t* src = pic + 2;
    for (int16_t deltay = sub16(y1, centery); deltay < bottomdeltacenter; ++deltay) {
        const int16_t deltaymulsine = mul16(deltay, sine);
        const int16_t deltaymulcosine = mul16(deltay, cosine);
        for (int16_t deltax = leftdeltacenter; deltax < rightdeltacenter; ++deltax) {
            int16_t rotx = add16(int16_t(sub16(mul16(deltax, cosine), deltaymulsine) >> 6), centerx);
            int16_t roty = add16(int16_t(add16(mul16(deltax, sine), deltaymulcosine) >> 6), centery);
            // Same as adding the size until non-negative, then the remainder.
            rotx = int16_t(rotx % xsize);
            if (rotx < 0) rotx = int16_t(rotx + xsize);
            roty = int16_t(roty % ysize);
            if (roty < 0) roty = int16_t(roty + ysize);
            *pptr++ = src[rotx + int32_t(xsize) * roty];
        }
        if (deltay + 1 < bottomdeltacenter) pptr += jumpsize;
    }
}
