// The way from an address to a peripheral's register, past its clock gate.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sim/peripheral.h"
#include "sim/system_control.h"

namespace sim {

class Bus {
 public:
  // A peripheral's 4 KB of addresses.
  struct Slot {
    uint32_t base;
    const char* name;
    Peripheral* peripheral;
    std::optional<SystemControl::Gate> gate;
  };
  using WriteListener = std::function<void(uint32_t address, uint32_t value)>;

  Bus(const SystemControl& gates, std::vector<Slot> slots)
      : gates_(gates), slots_(std::move(slots)) {}

  // Both throw a BusError that tells the whole story.
  uint32_t read(uint32_t address, unsigned bytes);
  void write(uint32_t address, unsigned bytes, uint32_t value);

  void onWrite(WriteListener listener) { onWrite_ = std::move(listener); }

 private:
  template <typename Action>
  auto access(const char* kind, uint32_t address, unsigned bytes, Action action);

  const SystemControl& gates_;
  std::vector<Slot> slots_;
  WriteListener onWrite_;
};

}  // namespace sim
