// The board's wiring, and the ways to run it.

#include "sim/board.h"

#include <utility>

#include "sim/memory_map.h"

namespace sim {

using Gate = SystemControl::Gate;

// This is bit 1 of port F's output mask: highPins of 0x0A puts the LED line high, 0x08 puts it
// low.
constexpr uint32_t kLedPin = 1 << 1;

// Members are built in the order of the header, not of this list. The callbacks name core_ and
// adc_ before those exist, so none may fire during construction.
Board::Board(const std::filesystem::path& elfFile)
    : image_(elfFile),
      systemControl_(clock_),
      leds_(
          clock_,
          [this](const Redraw& redraw) {
            // Pausing ends the run before the next instruction, so the caller gets the redraw
            // close to the moment it was latched.
            latched_ = redraw;
            core_.pause();
          },
          [this](const std::string& problem) { core_.report(problem); }),
      portF_([this](uint32_t highPins) { leds_.setLine((highPins & kLedPin) != 0); }),
      uart_(clock_, portA_),
      adc_(clock_, portE_, systemSpace_),
      timer_(clock_, [this](Cycles time) { adc_.timerTrigger(time); }),
      bus_(systemControl_,
           {
               {0x40025000, "GPIO port F", &portF_, Gate{SystemControl::RCGCGPIO, 5}},
               {0x40024000, "GPIO port E", &portE_, Gate{SystemControl::RCGCGPIO, 4}},
               {0x40004000, "GPIO port A", &portA_, Gate{SystemControl::RCGCGPIO, 0}},
               {0x4000C000, "UART0", &uart_, Gate{SystemControl::RCGCUART, 0}},
               {0x40036000, "Wide Timer 0", &timer_, Gate{SystemControl::RCGCWTIMER, 0}},
               {0x40038000, "ADC0", &adc_, Gate{SystemControl::RCGCADC, 0}},
               {0x400FE000, "system control", &systemControl_, std::nullopt},
               {kSystemSpace.base, "core", &systemSpace_, std::nullopt},
           }),
      core_(image_, clock_, bus_, systemSpace_) {}

// Clearing latched_ first drops a redraw left over from runFor, runTo or haltFor.
std::optional<Redraw> Board::runUntil(Cycles deadline) {
  latched_.reset();
  core_.run(deadline);
  return std::exchange(latched_, std::nullopt);
}

void Board::runFor(Cycles cycles) {
  // Each redraw pauses the core and makes run return early, hence the loop.
  for (const Cycles deadline = now() + cycles; now() < deadline;) core_.run(deadline);
}

Redraw Board::nextRedraw() {
  if (auto redraw = runUntil(now() + kPatience)) return std::move(*redraw);
  throw std::runtime_error("the LEDs were not redrawn");
}

// Starting at the function itself doesn't count: the core must execute something and arrive there
// again.
void Board::runTo(std::string_view function) {
  const uint32_t address = image_.symbol(function).address;
  for (const Cycles deadline = now() + kPatience; now() < deadline;) {
    core_.run(deadline, address);
    if (core_.atBreakpoint()) return;
  }
  throw std::runtime_error(std::string(function) + " was not reached");
}

// No instruction runs here. Alarms that fell due meanwhile ring in order of their due times.
void Board::haltFor(Cycles cycles) {
  clock_.advance(cycles);
  clock_.ringDueAlarms();
}

}  // namespace sim
