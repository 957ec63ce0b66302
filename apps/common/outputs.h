// The first thing that every image does: bring up the console and the LED data line.
#pragma once

#include "drivers/LEDstrip.h"
#include "drivers/UART.h"
#include "drivers/UART_text.h"

inline void setUpOutputs() {
  UART_Init(kConsoleBaudRate);
  LEDstripInit();
}

// Tessaglow to Tessaglow_v4 give a sign of life as soon as they can.
inline void setUpOutputsAndGreet() {
  UART_Init(kConsoleBaudRate);
  UART_debug(1234);
  LEDstripInit();
}
