// The line end and the complex line of Tessaglow_v7 and later.

#include "drivers/UART.h"
#include "drivers/UART_text.h"
#include "drivers/delay.h"

void UART_newline() {
  sendText("\r\n");
  delayUs(500);
}

void UART_showComplex(__complex__ float z) {
  sendNumberText(__real__ z);
  delayUs(1800);
  sendText("+i");
  delayUs(1300);
  sendNumberText(__imag__ z);
  delayUs(1800);
  UART_newline();
}
