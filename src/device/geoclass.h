// vectortype: a two-point record with a motion vector (module GEOCLASS).
#pragma once
#include <cstdint>

template <class vectorvaltype>
class vectortype {
public:
    vectorvaltype x1, y1, x2, y2, deltax, deltay;

    vectortype() : x1(0), y1(0), x2(0), y2(0), deltax(0), deltay(0) {}

    // The two points; the delta is the vector from the first to the second.
    void init(vectorvaltype ax1, vectorvaltype ay1, vectorvaltype ax2, vectorvaltype ay2) {
        x1 = ax1; y1 = ay1; x2 = ax2; y2 = ay2;
        deltax = vectorvaltype(x2 - x1);
        deltay = vectorvaltype(y2 - y1);
    }
    void operator+=(const vectortype& v) { apply(v, 1); }
    void operator-=(const vectortype& v) { apply(v, -1); }
    vectortype operator-(const vectortype& v) const { vectortype r = *this; r -= v; return r; }
    vectortype operator+(const vectortype& v) const { vectortype r = *this; r += v; return r; }
    void operator*=(float f) {
        deltax = vectorvaltype(deltax * f);
        deltay = vectorvaltype(deltay * f);
        x2 = vectorvaltype(x1 + deltax);
        y2 = vectorvaltype(y1 + deltay);
    }
    vectortype operator*(float f) const { vectortype r = *this; r *= f; return r; }
    void reflectx() { deltax = vectorvaltype(-deltax); x2 = vectorvaltype(x1 + deltax); }
    void reflecty() { deltay = vectorvaltype(-deltay); y2 = vectorvaltype(y1 + deltay); }

private:
    // Adding a vector moves both points by its delta.
    void apply(const vectortype& v, int sign) {
        x1 = vectorvaltype(x1 + sign * v.deltax); y1 = vectorvaltype(y1 + sign * v.deltay);
        x2 = vectorvaltype(x2 + sign * v.deltax); y2 = vectorvaltype(y2 + sign * v.deltay);
    }
};
