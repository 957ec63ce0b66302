// The digits behind every form of UART_debug.

#include "drivers/UART.h"
#include "drivers/UART_text.h"

void sendNumberLine(int a) {
  char numStr[] = "0....\n\r";
  auto magnitude = static_cast<unsigned>(a);
  if (a < 0) {
    numStr[0] = '-';
    magnitude = -magnitude;  // unsigned, because the most negative int has no positive twin
  }
  for (int place = 4; place >= 1; --place) {
    numStr[place] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  sendText({numStr, sizeof numStr - 1});
}
