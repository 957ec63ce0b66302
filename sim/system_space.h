// The core's own registers: the NVIC for interrupts 0 to 31, and CPACR.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sim/peripheral.h"

namespace sim {

// The board has a single interrupt source, so priorities are kept but nothing ever preempts.
class SystemSpace : public Peripheral {
 public:
  uint32_t read(uint32_t offset) override;
  void write(uint32_t offset, uint32_t value) override;

  bool floatingPointAllowed() const;

  // A raised line makes its interrupt pending, and it stays so even if the line drops again.
  void setLine(int irq, bool raised);

  // The interrupt that the core should take unless PRIMASK is set.
  std::optional<int> request() const;
  void enterHandler(int irq);
  void leaveHandler();

 private:
  void latchLines() { pending_ |= lines_ & ~active_; }
  uint32_t& priorities(uint32_t offset);

  uint32_t cpacr_ = 0;
  std::array<uint32_t, 8> priorities_{};
  // One bit for each interrupt.
  uint32_t enabled_ = 0;
  uint32_t lines_ = 0;
  uint32_t pending_ = 0;
  uint32_t active_ = 0;
};

}  // namespace sim
