// ADC0, sample sequencer 3.

#include "sim/adc.h"

#include <algorithm>

namespace sim {
namespace {

// Turns register writes and timer triggers into conversions that take time on the virtual clock. A
// trigger samples the signal at once and sets an alarm; when that goes off, the code moves to the
// FIFO and the status bit may rise. The interrupt line is worked out again after register writes
// and finished conversions, from status and mask together.
enum Offset : uint32_t {
  ACTSS = 0x000,
  RIS = 0x004,
  IM = 0x008,
  ISC = 0x00C,
  EMUX = 0x014,
  PSSI = 0x028,
  SSMUX3 = 0x0A0,
  SSCTL3 = 0x0A4,
  SSFIFO3 = 0x0A8,
  PC = 0xFC4,
};

constexpr uint32_t kSequencer3 = 0x8;                              // ACTSS, RIS, IM, ISC and PSSI
constexpr uint32_t kProcessorTrigger = 0, kTimerTrigger = 0x5000;  // EMUX
constexpr uint32_t END0 = 0x2, IE0 = 0x4;                          // SSCTL3
constexpr uint32_t k500Ksps = 5, k1Msps = 7;                       // PC

constexpr int kIrq = 17;
constexpr int kAin0Pin = 3;

}  // namespace

Adc::Adc(Clock& clock, const GpioPort& portE, SystemSpace& nvic)
    : clock_(clock),
      portE_(portE),
      nvic_(nvic),
      converted_(clock.addAlarm([this](Cycles) { finishConversion(); })),
      speed_(k1Msps) {}

uint32_t Adc::read(uint32_t offset) {
  switch (offset) {
    case RIS:
      return status_;
    case ISC:
      return status_ & mask_;
    case SSFIFO3:
      fifoFull_ = false;
      return fifo_;
    default:
      return setting(offset);
  }
}

void Adc::write(uint32_t offset, uint32_t value) {
  switch (offset) {
    case ISC:
      // Writing a 1 clears that status bit, and a 0 leaves it alone.
      status_ &= ~value;
      break;
    case PSSI:
      if ((value & kSequencer3) != 0 && triggers_ == kProcessorTrigger) {
        startConversion(clock_.now());
      }
      break;
    default:
      // Stored first, so that the check below sees the new value among the other settings. With
      // the sequencer on, an SSCTL3 of 6 or 2 passes, but 4 lacks END0 and doesn't.
      setting(offset) = value;
      // Settings may pass through any value while the sequencer is off.
      requireModelled(active_ == 0 ||
                      (active_ == kSequencer3 && input_ == 0 && (stepControl_ & ~IE0) == END0 &&
                       (triggers_ == kProcessorTrigger || triggers_ == kTimerTrigger) &&
                       (speed_ == k500Ksps || speed_ == k1Msps)));
  }
  updateInterruptLine();
}

uint32_t& Adc::setting(uint32_t offset) {
  switch (offset) {
    case ACTSS:
      return active_;
    case IM:
      return mask_;
    case EMUX:
      return triggers_;
    case SSMUX3:
      return input_;
    case SSCTL3:
      return stepControl_;
    case PC:
      return speed_;
    default:
      unmodelledRegister();
  }
}

void Adc::timerTrigger(Cycles time) {
  if (triggers_ == kTimerTrigger) startConversion(time);
}

void Adc::startConversion(Cycles time) {
  // A trigger that comes while a conversion is still running is lost, not queued.
  if (active_ != kSequencer3 || clock_.isSet(converted_)) return;
  const int code = portE_.isAnalogInput(kAin0Pin) ? signal_(time) : 0;
  converting_ = static_cast<uint32_t>(std::clamp(code, 0, kTopCode));
  // At 16 MHz this is 16 cycles after the trigger for 1 Msps, and 32 for 500 ksps.
  clock_.set(converted_, time + kClockHertz / (speed_ == k1Msps ? 1'000'000 : 500'000));
}

void Adc::finishConversion() {
  // An unread entry is kept and the new code dropped, yet the status bit below is still set if IE0
  // asks for it.
  if (!fifoFull_) fifo_ = converting_;
  fifoFull_ = true;
  if ((stepControl_ & IE0) != 0) status_ = kSequencer3;
  updateInterruptLine();
}

void Adc::updateInterruptLine() { nvic_.setLine(kIrq, (status_ & mask_) != 0); }

}  // namespace sim
