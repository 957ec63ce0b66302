// System control: the run-mode clock gates.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/clock.h"
#include "sim/peripheral.h"

namespace sim {

class SystemControl : public Peripheral {
 public:
  enum Offset : uint32_t {
    RCGC2 = 0x108,
    RCGCGPIO = 0x608,
    RCGCUART = 0x618,
    RCGCADC = 0x638,
    RCGCWTIMER = 0x65C,
  };

  struct Gate {
    Offset gateRegister;
    int bit;
  };

  explicit SystemControl(const Clock& clock) : clock_(clock) {}

  uint32_t read(uint32_t offset) override;
  void write(uint32_t offset, uint32_t value) override;

  // Throws a BusError unless the peripheral behind the gate may be accessed now.
  void requireClocked(Gate gate) const;

 private:
  struct Opening {
    uint32_t offset;
    uint32_t bits;
    Cycles time;
  };

  const Clock& clock_;
  std::vector<Opening> openings_;  // oldest first; no gate is ever shut again
};

}  // namespace sim
