// Checks and routes accesses to registers.

#include "sim/bus.h"

#include <fmt/core.h>

#include <algorithm>

namespace sim {

// Finds the peripheral whose 4 KB slot holds an address, checks its clock gate and the access
// width, then passes on the offset. Reads and writes share this path, and a failure at any step
// leaves it as one BusError naming the access.
constexpr uint32_t kSlotBytes = 0x1000;

template <typename Action>
auto Bus::access(const char* kind, uint32_t address, unsigned bytes, Action action) {
  // 0x40025400 splits into base 0x40025000 and offset 0x400.
  const uint32_t offset = address % kSlotBytes;
  const auto slot = std::ranges::find(slots_, address - offset, &Slot::base);
  if (slot == slots_.end()) {
    throw BusError(fmt::format("{} {:#010x}: no peripheral is modelled there", kind, address));
  }
  try {
    if (slot->gate) gates_.requireClocked(*slot->gate);
    if (bytes != 4 || offset % 4 != 0) throw BusError("only whole, aligned words are modelled");
    return action(*slot->peripheral, offset);
  } catch (const BusError& why) {
    throw BusError(fmt::format("{} {:#010x} ({}): {}", kind, address, slot->name, why.what()));
  }
}

uint32_t Bus::read(uint32_t address, unsigned bytes) {
  return access("read of", address, bytes,
                [](Peripheral& peripheral, uint32_t offset) { return peripheral.read(offset); });
}

void Bus::write(uint32_t address, unsigned bytes, uint32_t value) {
  access("write to", address, bytes,
         [=](Peripheral& peripheral, uint32_t offset) { peripheral.write(offset, value); });
  // A write that threw never reaches the listener.
  if (onWrite_) onWrite_(address, value);
}

}  // namespace sim
