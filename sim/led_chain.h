// The chain of 128 WS2812-type LEDs, which knows of the firmware only the edges on its data line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/clock.h"

namespace sim {

constexpr size_t kColumns = 8;
constexpr size_t kLedsPerColumn = 16;
constexpr size_t kBitsPerLed = 24;

struct Colour {
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t blue = 0;

  bool operator==(const Colour&) const = default;
};

// In the order of the chain: column by column, each from its foot up.
using Leds = std::array<Colour, kColumns * kLedsPerColumn>;
using Levels = std::array<int, kColumns>;

struct Pulse {
  Cycles rise;
  Cycles fall;
};

// What the chain shows after a latch, and the pulses that led to it.
struct Redraw {
  Cycles time = 0;
  Leds leds;
  std::vector<Pulse> pulses;

  // For each column, one less than the number of its LEDs that are lit.
  Levels levels() const;
};

class LedChain {
 public:
  LedChain(Clock& clock, std::function<void(const Redraw&)> onLatch,
           std::function<void(const std::string&)> onBadPulse);
  LedChain(const LedChain&) = delete;
  LedChain& operator=(const LedChain&) = delete;

  void setLine(bool high);

 private:
  void rise();
  void fall();
  void lineStoodStill(Cycles time);
  void latch(Cycles time);

  Clock& clock_;
  std::function<void(const Redraw&)> onLatch_;
  std::function<void(const std::string&)> onBadPulse_;
  Clock::Alarm stoodStill_;

  bool high_ = false;
  Cycles lastRise_ = 0;
  Redraw next_;  // the LEDs as they are, and the pulses since the last latch
};

}  // namespace sim
