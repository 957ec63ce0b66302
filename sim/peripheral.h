// What the bus asks of a block of registers.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace sim {

// Refuses an access, which sends the core to its HardFault handler. The text says why.
struct BusError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the board doesn't model is an error: it could not tell what the chip would do.
[[noreturn]] inline void unmodelledRegister() { throw BusError("the register is not modelled"); }

inline void requireModelled(bool isModelled) {
  if (!isModelled) throw BusError("the setting is not modelled");
}

// Peripherals are wired to each other and to the clock, so they stay where they are made.
class Peripheral {
 public:
  Peripheral() = default;
  Peripheral(const Peripheral&) = delete;
  Peripheral& operator=(const Peripheral&) = delete;
  virtual ~Peripheral() = default;

  virtual uint32_t read(uint32_t offset) = 0;
  virtual void write(uint32_t offset, uint32_t value) = 0;
};

}  // namespace sim
