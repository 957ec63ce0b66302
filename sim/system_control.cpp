// The clock gates, and the time that a peripheral needs after its gate opens.

#include "sim/system_control.h"

namespace sim {

constexpr Cycles kStoreCycles = 1;
constexpr Cycles kSettlingClocks = 3;

uint32_t SystemControl::read(uint32_t offset) {
  if (offset != RCGC2 && offset != RCGCGPIO && offset != RCGCUART && offset != RCGCADC &&
      offset != RCGCWTIMER) {
    unmodelledRegister();
  }
  uint32_t open = 0;
  for (const Opening& opening : openings_) {
    if (opening.offset == offset) open |= opening.bits;
  }
  return open;
}

void SystemControl::write(uint32_t offset, uint32_t value) {
  const uint32_t open = read(offset);
  requireModelled((open & ~value) == 0);
  if (value != open) openings_.push_back({offset, value, clock_.now() + kStoreCycles});
}

void SystemControl::requireClocked(Gate gate) const {
  for (const Opening& opening : openings_) {
    // The legacy register clocks the GPIO ports too, with the same bits.
    const uint32_t gateRegister = opening.offset == RCGC2 ? RCGCGPIO : opening.offset;
    if (gateRegister != gate.gateRegister || (opening.bits >> gate.bit & 1) == 0) continue;
    if (clock_.now() >= opening.time + kSettlingClocks) return;
    throw BusError("its clock gate was opened fewer than 3 clocks ago");
  }
  throw BusError("its clock gate is shut");
}

}  // namespace sim
