// The bar display: a chain of 8 columns of 16 WS2812-type LEDs on PF1.
//
// The bits are timed by counting instructions, so the caller must keep every interrupt out while
// anything is sent. The LEDs show what they got once the line has been low for 50 µs.
#pragma once

#include <cstdint>

constexpr int kColumns = 8;
constexpr int kTopLevel = 15;

extern "C" {

// Makes PF1 an output that idles low.
void LEDstripInit();

// Sends one column with its lowest lvl + 1 LEDs lit. For a level outside 0..15 it sends nothing,
// so that the columns after it land 16 LEDs too early in the chain.
void Write_Level(int lvl);

// Sends the eight columns, column 0 first, in about 3.9 ms. Whether the caller's bytes are volatile
// or not, signed or not, makes no difference to what is drawn.
void screenUpdate(const volatile int8_t* ScreenLevels);
}
