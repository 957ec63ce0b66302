// The number line of the floating-point images.

#include "drivers/UART_text.h"
#include "drivers/delay.h"

void UART_debug(int a) {
  sendNumberLine(a);
  delayMs(1);
}
