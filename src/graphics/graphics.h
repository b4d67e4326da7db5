// Raster graphics on the 320 x 200 frame buffer: drawing modes and
// primitives, pictures and picture files, rotated pictures, bitmap fonts.
//
// Drawing modes: 0 copy, 1 xor, 2 or, 3 and, 4 transparent (colour 0 not
// drawn; outline for box), 5 under (only 0 pixels written), 6 add; any other
// value draws nothing.
#pragma once
#include <cstdint>
#include <cstdio>

// --- frame buffer and primitives -------------------------------------------
extern uint8_t* vmem;  // 64000 bytes, pixel (x, y) at x + 320 * y

void putpixel(int16_t x, int16_t y, uint8_t colour, int8_t mode);
int8_t getpixel(int16_t x, int16_t y);
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, int8_t mode);
void box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int8_t mode);
void circle(int16_t cx, int16_t cy, int16_t radius, uint8_t colour, int8_t mode);
void drawpoly(const int16_t* x, const int16_t* y, uint8_t colour, int8_t mode);
void hline(int16_t x1, int16_t x2, int16_t y, uint8_t colour, int8_t mode);
void spill(int16_t spillx, int16_t spilly, int16_t spillcolour);  // within the pattern area
void cls();
void set_colour(int16_t c, int8_t r, int8_t g, int8_t b);

// --- pictures: byte 0 width, byte 1 height, then the pixels row by row ------
void get(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t* picture);
void put(int16_t x1, int16_t y1, const uint8_t* picture, int8_t mode);
void scaleput(int16_t x1, int16_t y1, float xscale, float yscale, const uint8_t* pic, int8_t mode);
void erase(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t xoffset, int16_t yoffset,
           const uint8_t* pic);
int8_t touching(int16_t x1, int16_t y1, const uint8_t* pic1, int16_t x2, int16_t y2,
                const uint8_t* pic2, int8_t mode);
// Both report whether the file was fully written / read. savepic changes only
// a file's contents, and one it could not write keeps its old contents.
bool savepic(const uint8_t* image, int32_t arraysize, const char* filename);
bool loadpic(uint8_t* image, int32_t arraysize, const char* filename);

// --- rotated pictures ---------------------------------------------------------
void calcrotarea(int16_t cx, int16_t cy, int16_t xoffset, int16_t yoffset, float ang, float scale,
                 const uint8_t* pic, int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2);
void rotput(int16_t centerx, int16_t centery, int16_t xoffset, int16_t yoffset, float ang,
            float scale, const uint8_t* pic, int8_t mode);
void roterase(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t centerx, int16_t centery,
              float ang, float scale, const uint8_t* pic);

// --- bitmap fonts and text ----------------------------------------------------
extern uint8_t** font;  // 256 glyph pictures, or null
extern uint8_t xfontsize;
extern uint8_t yfontsize;

int8_t load_font(const char* name);
void unload_font();
void save_font(const char* name);
void drawtext(int16_t x, int16_t y, const char* string, uint8_t colour, int8_t mode);
void putfont(int16_t x1, int16_t y1, const uint8_t* picture, uint8_t colour, int8_t mode);
void writebit(FILE* fout, int8_t bitval);
int8_t readbit(FILE* fin);
