// Sets up the LED data line and picks the column frames of LEDstrip_frames.S.

#include "drivers/LEDstrip.h"

#include "drivers/registers.h"

// For each level, the straight-line code that sends its 384 bits.
using ColumnFrame = void (*)();
extern "C" const ColumnFrame kColumnFrames[kTopLevel + 1];

void LEDstripInit() {
  openClockGate(sysctl::RCGC2, sysctl::GPIOF);
  store(gpioF::DIR, gpioF::PF1);
  store(gpioF::DEN, gpioF::PF1);
}

[[gnu::noinline]] void Write_Level(int lvl) {
  if (lvl >= 0 && lvl <= kTopLevel) kColumnFrames[lvl]();
}

void screenUpdate(const volatile int8_t* ScreenLevels) {
#pragma GCC unroll 8
  for (int column = 0; column < kColumns; ++column) Write_Level(ScreenLevels[column]);
}
