// Decodes the LED data line. The limits are the LEDs' nominal times, give or take 150 ns.

#include "sim/led_chain.h"

#include <fmt/core.h>

#include <cmath>
#include <span>

namespace sim {
namespace {

struct BitTiming {
  double nominalHighNs;
  double nominalLowNs;
};

constexpr BitTiming kZero{400, 850};
constexpr BitTiming kOne{800, 450};
constexpr double kToleranceNs = 150;
constexpr Cycles kLatchCycles = 50 * kClockHertz / 1'000'000;

double nanoseconds(Cycles cycles) { return static_cast<double>(cycles) * (1e9 / kClockHertz); }

bool fits(const Pulse& pulse, const BitTiming& bit) {
  return std::abs(nanoseconds(pulse.fall - pulse.rise) - bit.nominalHighNs) <= kToleranceNs;
}

uint8_t byteOf(std::span<const Pulse> pulses) {
  int byte = 0;
  for (const Pulse& pulse : pulses) byte = byte << 1 | (fits(pulse, kOne) ? 1 : 0);
  return static_cast<uint8_t>(byte);
}

}  // namespace

Levels Redraw::levels() const {
  Levels levels;
  levels.fill(-1);
  for (size_t led = 0; led < leds.size(); ++led) {
    if (leds[led] != Colour{}) ++levels[led / kLedsPerColumn];
  }
  return levels;
}

LedChain::LedChain(Clock& clock, std::function<void(const Redraw&)> onLatch,
                   std::function<void(const std::string&)> onBadPulse)
    : clock_(clock),
      onLatch_(std::move(onLatch)),
      onBadPulse_(std::move(onBadPulse)),
      stoodStill_(clock.addAlarm([this](Cycles due) { lineStoodStill(due); })) {}

void LedChain::setLine(bool high) {
  if (high == high_) return;
  high_ = high;
  clock_.set(stoodStill_, clock_.now() + kLatchCycles);
  if (high) {
    rise();
  } else {
    fall();
  }
}

// A low phase may be longer than nominal, up to the latch, but not shorter.
void LedChain::rise() {
  lastRise_ = clock_.now();
  if (next_.pulses.empty()) return;
  const Pulse& previous = next_.pulses.back();
  const double low = nanoseconds(lastRise_ - previous.fall);
  if (low < (fits(previous, kOne) ? kOne : kZero).nominalLowNs - kToleranceNs) {
    onBadPulse_(fmt::format("no valid LED bit: low for only {} ns", low));
  }
}

void LedChain::fall() {
  const Pulse pulse{lastRise_, clock_.now()};
  next_.pulses.push_back(pulse);
  if (!fits(pulse, kZero) && !fits(pulse, kOne)) {
    onBadPulse_(
        fmt::format("no valid LED bit: high for {} ns", nanoseconds(pulse.fall - pulse.rise)));
  }
}

void LedChain::lineStoodStill(Cycles time) {
  if (high_) {
    onBadPulse_("no valid LED bit: the line stays high");
  } else {
    latch(time);
  }
}

// Each LED keeps the first 24 bits that reach it and passes the rest on. One that got fewer keeps
// its colour.
void LedChain::latch(Cycles time) {
  std::span<const Pulse> bits = next_.pulses;
  for (Colour& led : next_.leds) {
    if (bits.size() < kBitsPerLed) break;
    led = {byteOf(bits.subspan(0, 8)), byteOf(bits.subspan(8, 8)), byteOf(bits.subspan(16, 8))};
    bits = bits.subspan(kBitsPerLed);
  }
  next_.time = time;
  onLatch_(next_);
  next_.pulses.clear();
}

}  // namespace sim
