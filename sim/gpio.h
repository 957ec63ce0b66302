// A GPIO port: what each of its eight pins is connected to, and the levels of its outputs.
#pragma once

#include <cstdint>
#include <functional>

#include "sim/peripheral.h"

namespace sim {

class GpioPort : public Peripheral {
 public:
  // Told after each write which pins the port drives high.
  using Listener = std::function<void(uint32_t highPins)>;

  explicit GpioPort(Listener listener = {}) : listener_(std::move(listener)) {}

  uint32_t read(uint32_t offset) override;
  void write(uint32_t offset, uint32_t value) override;

  bool isAnalogInput(int pin) const;
  // Whether the pin belongs to the digital peripheral that PCTL knows by this number.
  bool hasFunction(int pin, uint32_t function) const;

 private:
  uint32_t& setting(uint32_t offset);

  Listener listener_;
  uint32_t data_ = 0;
  uint32_t dir_ = 0;
  uint32_t afsel_ = 0;
  uint32_t den_ = 0;
  uint32_t amsel_ = 0;
  uint32_t pctl_ = 0;
};

}  // namespace sim
