// UART0 in 8N1 with its FIFOs on, and the terminal at the other end of PA0 and PA1.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "sim/clock.h"
#include "sim/gpio.h"
#include "sim/peripheral.h"

namespace sim {

// Its interrupts are not modelled, so an image that sets them up faults.
class Uart : public Peripheral {
 public:
  Uart(Clock& clock, const GpioPort& portA);

  uint32_t read(uint32_t offset) override;
  void write(uint32_t offset, uint32_t value) override;

  // The terminal sends these bytes back to back, at 115200 baud.
  void type(std::string_view bytes);

  // What has reached the terminal since the last call.
  std::string takeOutput() { return std::exchange(output_, {}); }

  // Until this happens, no writer can have been turned away.
  bool transmitFifoHasBeenFull() const { return transmitFifoHasBeenFull_; }

 private:
  bool isEnabled(uint32_t direction) const;
  void startSending(Cycles time);
  void finishSending(Cycles time);
  void finishReceiving(Cycles time);

  Clock& clock_;
  const GpioPort& portA_;
  Clock::Alarm byteSent_;
  Clock::Alarm byteReceived_;

  uint32_t control_;
  uint32_t integerDivisor_ = 0;
  uint32_t fractionalDivisor_ = 0;
  Cycles cyclesPerByte_ = 0;  // 0 while there is no valid divisor

  std::deque<uint8_t> transmitFifo_;  // a byte keeps its place until its stop bit is out
  std::deque<uint8_t> receiveFifo_;
  bool transmitFifoHasBeenFull_ = false;

  std::deque<uint8_t> typed_;
  std::string output_;
};

}  // namespace sim
