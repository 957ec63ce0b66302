// Tessaglow_v5's own line end and complex line, with short pauses. They are there for debugging.

#include "drivers/UART.h"
#include "drivers/UART_text.h"
#include "drivers/delay.h"

constexpr int kPause = 300;

void UART_newline() {
  sendText("\r\n");
  delayUs(kPause);
}

// A line end, then the complex line of *z.
extern "C" void UART_show(const __complex__ float* z) {
  UART_newline();
  sendNumberText(__real__ z[0]);
  delayUs(kPause);
  sendText("+i");
  delayUs(kPause);
  sendNumberText(__imag__ z[0]);
  delayUs(kPause);
  UART_newline();
}
