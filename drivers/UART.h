// The debug console: UART0 on PA0 (receive) and PA1 (transmit), 8N1. Nothing here waits.
#pragma once

#include <string_view>

constexpr int kConsoleBaudRate = 115200;

extern "C" {

// Sets up the UART and its pins for a rate of 16 to 1,000,000 baud, and returns 0. No interrupt is
// enabled: received bytes merely fill the receive FIFO until somebody reads them.
int UART_Init(int iBaudRate);

// Sends as many of the bytes as the 16-byte transmit FIFO has room for, and returns how many.
int UART_Write(int iBytes, const unsigned char* pcBytes);

// Takes up to iBytes of the bytes that have arrived, and returns how many.
int UART_Read(int iBytes, unsigned char* pcBytes);
}

// Counts on room in the FIFO: what doesn't fit is lost.
inline void sendText(std::string_view text) {
  UART_Write(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()));
}
