// Keyboard, mouse, timer and video-mode services: thin wrappers over the PC.
// Mouse positions are screen pixels of the 320 x 200 mode; buttons a bit set
// (bit 0 left, bit 1 right, bit 2 middle).
#pragma once
#include <cstdint>

#include "device/geoclass.h"

// Keyboard
void set_keyboard_rate(uint8_t rate, uint8_t delay);
uint8_t readkbd();
int8_t blackcharstatus();
int8_t kbscan();
uint8_t getch();
uint8_t kbhit();
void drawchar(uint8_t c);

// Mouse
void readmousediff();
int8_t buttonpressed();
void readmousepos(int16_t* mx, int16_t* my);
int16_t mousex();
int16_t mousey();
void initmouse();
void showmouse(int16_t onoff);
int8_t turnoffmouse();
void setmousepos(int16_t x, int16_t y);
void setmouselimits(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

// Text cursor, sign, timer, video mode
void locate(int8_t x, int8_t y);
int8_t sgn(int16_t val);
uint16_t counter();
void set_count_rate(int16_t rate);
void initscrn(int8_t mode);
uint8_t csmode();

// The run-time library's speaker tone.
void sound(uint16_t frequency);
void nosound();

// True once the user has closed the window; the editor ends as on "Exit".
bool quit_requested();
// The editor did not end after all: the window stays, and a later close
// counts anew.
void take_back_quit();
// The window's title, UTF-8; nothing of the screen changes.
void setwindowtitle(const char* title);

// Mouse motion, written by readmousediff.
extern vectortype<int16_t> mousediff;
