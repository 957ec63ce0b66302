// The number line of Tessaglow_v1 to Tessaglow_v4, with a slightly shorter pause.

#include "drivers/UART_text.h"
#include "drivers/delay.h"

void UART_debug(int a) {
  sendNumberLine(a);
  delayUs(600);
}
