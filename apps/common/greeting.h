// The sign of life of Tessaglow to Tessaglow_v4.
#pragma once

#include "drivers/UART.h"
#include "drivers/UART_text.h"

inline void startConsoleWithGreeting() {
  UART_Init(kConsoleBaudRate);
  UART_debug(1234);
}
