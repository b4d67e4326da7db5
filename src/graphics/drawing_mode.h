// The drawing modes: how a colour combines with the pixel already there.
// Every primitive goes through this one table.
#pragma once
#include <cstdint>

enum : int8_t {
    COPY_MODE = 0,
    XOR_MODE = 1,
    OR_MODE = 2,
    AND_MODE = 3,
    TRANSPARENT_MODE = 4,  // colour 0 is not drawn
    OUTLINE_MODE = 4,      // the same value: box draws only the border
    UNDER_MODE = 5,        // only pixels that are 0 are written
    ADD_MODE = 6,
};

struct CopyOp { static void apply(uint8_t& p, uint8_t c) { p = c; } };
struct XorOp { static void apply(uint8_t& p, uint8_t c) { p ^= c; } };
struct OrOp { static void apply(uint8_t& p, uint8_t c) { p |= c; } };
struct AndOp { static void apply(uint8_t& p, uint8_t c) { p &= c; } };
struct TransparentOp { static void apply(uint8_t& p, uint8_t c) { if (c) p = c; } };
// Written without a branch, so that a row of pixels is one straight loop.
struct UnderOp { static void apply(uint8_t& p, uint8_t c) { p = uint8_t(p | (c & -uint8_t(p == 0))); } };
struct AddOp { static void apply(uint8_t& p, uint8_t c) { p = uint8_t(p + c); } };

// Runs `f` with the combining step of `mode`, chosen once, so loops can be
// written once as a template over it. Returns false (and runs nothing) for a
// mode outside 0..6, or outside 0..`last_mode` for operations with fewer modes.
template <class F>
bool with_drawing_mode(int8_t mode, F&& f, int8_t last_mode = ADD_MODE) {
    if (mode < 0 || mode > last_mode) return false;
    switch (mode) {
    case COPY_MODE: f(CopyOp{}); break;
    case XOR_MODE: f(XorOp{}); break;
    case OR_MODE: f(OrOp{}); break;
    case AND_MODE: f(AndOp{}); break;
    case TRANSPARENT_MODE: f(TransparentOp{}); break;
    case UNDER_MODE: f(UnderOp{}); break;
    default: f(AddOp{}); break;
    }
    return true;
}

// One pixel; a mode outside 0..6 leaves it unchanged.
inline void combine_pixel(uint8_t& p, uint8_t c, int8_t mode) {
    switch (mode) {
    case COPY_MODE: CopyOp::apply(p, c); break;
    case XOR_MODE: XorOp::apply(p, c); break;
    case OR_MODE: OrOp::apply(p, c); break;
    case AND_MODE: AndOp::apply(p, c); break;
    case TRANSPARENT_MODE: TransparentOp::apply(p, c); break;
    case UNDER_MODE: UnderOp::apply(p, c); break;
    case ADD_MODE: AddOp::apply(p, c); break;
    default: break;
    }
}
