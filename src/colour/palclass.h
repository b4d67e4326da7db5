// colourtype and palettetype: one VGA palette entry and a whole palette
// (module PALCLASS).
#pragma once
#include <cstdint>

class colourtype {
public:
    uint8_t red, green, blue;  // 6-bit DAC intensities

    void operator*=(float ratio);
    colourtype operator*(float ratio) const;
};

class palettetype {
public:
    colourtype colour[256];

    void operator*=(float ratio);
    palettetype operator*(float ratio) const;
    // 1 when 768 bytes were read; a missing or short file leaves the palette
    // unchanged and gives 0.
    int8_t load(const char* name);
    void apply();  // all 256 colours to the DAC through ports 3C8h and 3C9h
    void read();   // all 256 colours as the DAC holds them now
};
