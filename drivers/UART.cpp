// UART0: set-up, and polled access to its two FIFOs.

#include "drivers/UART.h"

#include <cstdint>

#include "drivers/registers.h"

namespace {

// Splits the clock ratio into a whole part and 64ths, loads both while the UART is off, and
// connects the pins last. The write and read loops then move bytes until a FIFO flag or the count
// stops them. UART_Init must have opened the clock gates before either runs.
constexpr int kClocksPerBit = 16;
constexpr int kFastestBaudRate = kClockHertz / kClocksPerBit;
constexpr int kFractionSteps = 64;

void connectPins() {
  constexpr uint32_t kPins = gpioA::PA0 | gpioA::PA1;
  setBits(gpioA::DEN, kPins);
  setBits(gpioA::AFSEL, kPins);
  clearBits(gpioA::PCTL, gpioA::PMC0 | gpioA::PMC1);
  setBits(gpioA::PCTL, gpioA::PMC0_U0RX | gpioA::PMC1_U0TX);
  clearBits(gpioA::AMSEL, kPins);
}

}  // namespace

int UART_Init(int iBaudRate) {
  int I_BR = kFastestBaudRate / iBaudRate;
  const double divisor = double{kFastestBaudRate} / static_cast<float>(iBaudRate);
  const auto F_BR_dec = static_cast<float>((divisor - I_BR) * kFractionSteps + 0.5);
  int F_BR = static_cast<int>(F_BR_dec);
  // At 125,100 baud the divisor is 7.9936, whose fraction rounds to 64/64. That doesn't fit the
  // six bits of FBRD, so it carries over to give 8 and 0.
  if (F_BR == kFractionSteps) {
    ++I_BR;
    F_BR = 0;
  }

  openClockGate(sysctl::RCGCUART, sysctl::UART0);
  openClockGate(sysctl::RCGCGPIO, sysctl::GPIOA);
  store(uart0::CTL, 0);
  store(uart0::IBRD, static_cast<uint32_t>(I_BR));
  store(uart0::FBRD, static_cast<uint32_t>(F_BR));
  store(uart0::LCRH, uart0::WLEN_8 | uart0::FEN);  // also makes the new divisor take effect
  store(uart0::CTL, uart0::UARTEN | uart0::TXE | uart0::RXE);
  connectPins();
  return 0;
}

int UART_Write(int iBytes, const unsigned char* pcBytes) {
  int donewrite = 0;
  while ((load(uart0::FR) & uart0::TXFF) == 0 && donewrite < iBytes) {
    store(uart0::DR, pcBytes[donewrite++]);
  }
  return donewrite;
}

int UART_Read(int iBytes, unsigned char* pcBytes) {
  int doneread = 0;
  while ((load(uart0::FR) & uart0::RXFE) == 0 && doneread < iBytes) {
    // Reading DR takes the byte out of the FIFO; the cast drops the error flags above bit 7.
    pcBytes[doneread++] = static_cast<unsigned char>(load(uart0::DR));
  }
  return doneread;
}
