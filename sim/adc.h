// ADC0's sample sequencer 3: one step, on AIN0, into a FIFO of one entry.
#pragma once

#include <cstdint>

#include "sim/clock.h"
#include "sim/gpio.h"
#include "sim/peripheral.h"
#include "sim/signal.h"
#include "sim/system_space.h"

namespace sim {

class Adc : public Peripheral {
 public:
  Adc(Clock& clock, const GpioPort& portE, SystemSpace& nvic);

  uint32_t read(uint32_t offset) override;
  void write(uint32_t offset, uint32_t value) override;

  void connect(Signal signal) { signal_ = std::move(signal); }
  void timerTrigger(Cycles time);

 private:
  uint32_t& setting(uint32_t offset);
  void startConversion(Cycles time);
  void finishConversion();
  void updateInterruptLine();

  Clock& clock_;
  const GpioPort& portE_;
  SystemSpace& nvic_;
  Clock::Alarm converted_;
  Signal signal_ = constant(kRestCode);

  uint32_t active_ = 0;
  uint32_t mask_ = 0;
  uint32_t triggers_ = 0;
  uint32_t input_ = 0;
  uint32_t stepControl_ = 0;
  uint32_t speed_;

  uint32_t status_ = 0;
  uint32_t converting_ = 0;
  uint32_t fifo_ = 0;  // read when empty, it gives its last entry again
  bool fifoFull_ = false;
};

}  // namespace sim
