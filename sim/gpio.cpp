// A GPIO port.

#include "sim/gpio.h"

namespace sim {
namespace {

// Keeps a port's registers and derives each pin's role from them. Each write stores its value,
// then tells the listener which pins are driven high; other peripherals ask for a pin's role when
// they need it.
enum Offset : uint32_t {
  LAST_DATA = 0x3FC,  // address bits 9:2 select the pins that an access to DATA sees
  DIR = 0x400,
  AFSEL = 0x420,
  DEN = 0x51C,
  AMSEL = 0x528,
  PCTL = 0x52C,
};

constexpr uint32_t kAllPins = 0xFF;

}  // namespace

uint32_t GpioPort::read(uint32_t offset) {
  // Offset 0x008 selects pin 1 alone. Pins that aren't outputs read as 0.
  return offset <= LAST_DATA ? data_ & dir_ & offset >> 2 : setting(offset);
}

void GpioPort::write(uint32_t offset, uint32_t value) {
  if (offset <= LAST_DATA) {
    const uint32_t selected = offset >> 2;
    data_ = (data_ & ~selected) | (value & selected);
  } else {
    // PCTL has four bits for each pin, the others one.
    setting(offset) = offset == PCTL ? value : value & kAllPins;
  }
  if (listener_) listener_(data_ & dir_ & den_ & ~afsel_ & ~amsel_);
}

uint32_t& GpioPort::setting(uint32_t offset) {
  switch (offset) {
    case DIR:
      return dir_;
    case AFSEL:
      return afsel_;
    case DEN:
      return den_;
    case AMSEL:
      return amsel_;
    case PCTL:
      return pctl_;
    default:
      unmodelledRegister();
  }
}

bool GpioPort::isAnalogInput(int pin) const {
  return ((afsel_ & amsel_ & ~den_ & ~dir_) >> pin & 1) != 0;
}

bool GpioPort::hasFunction(int pin, uint32_t function) const {
  // Pin 1's function number is in PCTL bits 7:4.
  return ((afsel_ & den_ & ~amsel_) >> pin & 1) != 0 && (pctl_ >> 4 * pin & 0xF) == function;
}

}  // namespace sim
