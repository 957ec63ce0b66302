// Wide Timer 0, half A, as a periodic 32-bit down-counter that triggers the ADC.
#pragma once

#include <cstdint>
#include <functional>

#include "sim/clock.h"
#include "sim/peripheral.h"

namespace sim {

class WideTimer : public Peripheral {
 public:
  WideTimer(Clock& clock, std::function<void(Cycles time)> triggerAdc);

  uint32_t read(uint32_t offset) override { return setting(offset); }
  void write(uint32_t offset, uint32_t value) override;

 private:
  uint32_t& setting(uint32_t offset);
  void countDownFrom(Cycles time);
  void timeOut(Cycles time);

  Clock& clock_;
  std::function<void(Cycles)> triggerAdc_;
  Clock::Alarm timedOut_;

  uint32_t configuration_ = 0;
  uint32_t mode_ = 0;
  uint32_t control_ = 0;
  uint32_t load_ = 0xFFFFFFFF;
};

}  // namespace sim
