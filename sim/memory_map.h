// Where the TM4C123GH6PM has its memories and registers.
#pragma once

#include <cstdint>

namespace sim {

struct Region {
  uint32_t base;
  uint32_t size;

  constexpr uint32_t end() const { return base + size; }
  constexpr bool contains(uint64_t address, uint64_t bytes = 1) const {
    return address >= base && address + bytes <= end();
  }
};

constexpr Region kFlash{0x00000000, 256 * 1024};
constexpr Region kSram{0x20000000, 32 * 1024};
constexpr Region kPeripherals{0x40000000, 0x100000};
constexpr Region kSystemSpace{0xE000E000, 0x1000};

// Rounds down to the alignment that the stack and the widest types need.
constexpr uint32_t alignedTo8(uint32_t address) { return address & ~7U; }

}  // namespace sim
