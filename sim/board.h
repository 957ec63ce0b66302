// The virtual board: the chip with an image in its flash, an analog input, a terminal and the LEDs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/adc.h"
#include "sim/arguments.h"
#include "sim/bus.h"
#include "sim/clock.h"
#include "sim/core.h"
#include "sim/gpio.h"
#include "sim/image.h"
#include "sim/led_chain.h"
#include "sim/signal.h"
#include "sim/system_control.h"
#include "sim/system_space.h"
#include "sim/uart.h"
#include "sim/wide_timer.h"

namespace sim {

// Whatever runs the firmware throws FirmwareFault at its first mistake.
class Board {
 public:
  // The board starts at its reset vector, with the input at rest.
  explicit Board(const std::filesystem::path& elfFile);

  // The pins

  void connect(Signal signal) { adc_.connect(std::move(signal)); }
  void type(std::string_view bytes) { uart_.type(bytes); }
  std::string takeConsole() { return uart_.takeOutput(); }

  // Running

  Cycles now() const { return clock_.now(); }
  // Returns early with a redraw, if the LEDs latch one.
  std::optional<Redraw> runUntil(Cycles deadline);
  void runFor(Cycles cycles);
  // These two throw if it doesn't happen within kPatience.
  Redraw nextRedraw();
  void runTo(std::string_view function);

  // What a debugger could do

  // Halts the core, while the peripherals run on.
  void haltFor(Cycles cycles);

  // Takes int, uint32_t, float, double, std::complex<float>, and vectors, which see its changes.
  template <typename... Types>
  Result call(std::string_view routine, Types&&... values) {
    Arguments arguments;
    (arguments.add(values), ...);
    const Result result = core_.call(image_.symbol(routine).address, arguments, now() + kPatience);
    arguments.copyArraysBack(core_.engine());
    return result;
  }

  // The whole of a variable or table.
  template <typename Element>
  std::vector<Element> read(std::string_view name) {
    const Symbol symbol = image_.symbol(name);
    return read<Element>(symbol.address, symbol.size / sizeof(Element));
  }

  template <typename Element>
  std::vector<Element> read(uint32_t address, size_t count) {
    std::vector<Element> elements(count);
    core_.engine().read(address, std::as_writable_bytes(std::span(elements)));
    return elements;
  }

  void onRegisterWrite(Bus::WriteListener listener) { bus_.onWrite(std::move(listener)); }

  const Image& image() const { return image_; }
  const Core& core() const { return core_; }
  const Uart& uart() const { return uart_; }
  std::string currentFunction() const { return image_.functionAt(core_.programCounter()); }

 private:
  static constexpr Cycles kPatience = cyclesIn(5);

  Image image_;
  Clock clock_;
  SystemControl systemControl_;
  SystemSpace systemSpace_;
  LedChain leds_;
  GpioPort portA_;
  GpioPort portE_;
  GpioPort portF_;
  Uart uart_;
  Adc adc_;
  WideTimer timer_;
  Bus bus_;
  Core core_;
  std::optional<Redraw> latched_;
};

}  // namespace sim
