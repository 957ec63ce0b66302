// UART0.

#include "sim/uart.h"

namespace sim {
namespace {

// Moves bytes between the registers and the terminal, with one clock alarm for each direction. A
// register write ends in startSending(), which sets the alarm for the front byte, and
// finishSending() delivers that byte and starts the next. The other way, type() queues the
// terminal's bytes and finishReceiving() takes one off at each alarm.
enum Offset : uint32_t { DR = 0x00, FR = 0x18, IBRD = 0x24, FBRD = 0x28, LCRH = 0x2C, CTL = 0x30 };

constexpr uint32_t BUSY = 0x08, RXFE = 0x10, TXFF = 0x20, RXFF = 0x40, TXFE = 0x80;  // FR
constexpr uint32_t UARTEN = 0x001, TXE = 0x100, RXE = 0x200;                         // CTL
constexpr uint32_t k8N1WithFifos = 0x70;                                             // LCRH

constexpr size_t kFifoEntries = 16;
constexpr Cycles kBitsPerByte = 10;
constexpr Cycles kTerminalCyclesPerByte = kBitsPerByte * kClockHertz / 115200;

constexpr int kReceivePin = 0;
constexpr int kTransmitPin = 1;
constexpr uint32_t kUartFunction = 1;

}  // namespace

Uart::Uart(Clock& clock, const GpioPort& portA)
    : clock_(clock),
      portA_(portA),
      byteSent_(clock.addAlarm([this](Cycles due) { finishSending(due); })),
      byteReceived_(clock.addAlarm([this](Cycles due) { finishReceiving(due); })),
      control_(TXE | RXE) {}

uint32_t Uart::read(uint32_t offset) {
  switch (offset) {
    case DR: {
      if (receiveFifo_.empty()) return 0;
      const uint8_t byte = receiveFifo_.front();
      receiveFifo_.pop_front();
      return byte;
    }
    case FR:
      // The byte on the wire is still in the FIFO, so BUSY holds exactly when TXFE does not.
      return (transmitFifo_.empty() ? TXFE : BUSY) |
             (transmitFifo_.size() == kFifoEntries ? TXFF : 0) | (receiveFifo_.empty() ? RXFE : 0) |
             (receiveFifo_.size() == kFifoEntries ? RXFF : 0);
    case CTL:
      return control_;
    default:
      unmodelledRegister();
  }
}

void Uart::write(uint32_t offset, uint32_t value) {
  switch (offset) {
    case DR:
      // A byte written to a full FIFO is dropped. The flag below is set as the sixteenth byte goes
      // in, before one can be lost.
      if (transmitFifo_.size() < kFifoEntries) transmitFifo_.push_back(static_cast<uint8_t>(value));
      if (transmitFifo_.size() == kFifoEntries) transmitFifoHasBeenFull_ = true;
      break;
    case IBRD:
      integerDivisor_ = value & 0xFFFF;
      break;
    case FBRD:
      fractionalDivisor_ = value & 0x3F;
      break;
    case LCRH: {
      // Only this write makes a divisor take effect. A bit is 16 clocks times the divisor.
      requireModelled(value == k8N1WithFifos);
      const Cycles sixtyFourths = Cycles{integerDivisor_} * 64 + fractionalDivisor_;
      // Divisors 8 and 44 make 556 sixty-fourths, so a byte takes 160 * 556 / 64 = 1390 clocks.
      cyclesPerByte_ = integerDivisor_ == 0 ? 0 : kBitsPerByte * 16 * sixtyFourths / 64;
      break;
    }
    case CTL:
      requireModelled((value & ~(UARTEN | TXE | RXE)) == 0);
      control_ = value;
      break;
    default:
      unmodelledRegister();
  }
  // Data, divisor and enable bits may come in any order, so each write may be the one that lets
  // sending start.
  startSending(clock_.now());
}

bool Uart::isEnabled(uint32_t direction) const {
  return (control_ & UARTEN) != 0 && (control_ & direction) != 0 && cyclesPerByte_ != 0;
}

void Uart::startSending(Cycles time) {
  if (isEnabled(TXE) && !transmitFifo_.empty() && !clock_.isSet(byteSent_)) {
    clock_.set(byteSent_, time + cyclesPerByte_);
  }
}

void Uart::finishSending(Cycles time) {
  if (portA_.hasFunction(kTransmitPin, kUartFunction)) {
    output_ += static_cast<char>(transmitFifo_.front());
  }
  transmitFifo_.pop_front();
  // Counting from the alarm's due time keeps the bytes back to back.
  startSending(time);
}

void Uart::type(std::string_view bytes) {
  // With bytes still queued the alarm is already set, and setting it again would delay the byte
  // under way.
  if (typed_.empty() && !bytes.empty()) {
    clock_.set(byteReceived_, clock_.now() + kTerminalCyclesPerByte);
  }
  typed_.insert(typed_.end(), bytes.begin(), bytes.end());
}

void Uart::finishReceiving(Cycles time) {
  if (isEnabled(RXE) && portA_.hasFunction(kReceivePin, kUartFunction) &&
      receiveFifo_.size() < kFifoEntries) {
    receiveFifo_.push_back(typed_.front());
  }
  // The terminal does not wait: a byte that could not be received is lost.
  typed_.pop_front();
  if (!typed_.empty()) clock_.set(byteReceived_, time + kTerminalCyclesPerByte);
}

}  // namespace sim
