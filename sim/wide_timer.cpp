// Wide Timer 0.

#include "sim/wide_timer.h"

namespace sim {
namespace {

// Runs one clock alarm as a periodic countdown and calls the ADC trigger at its end if TAOTE is
// set. A write stores its value first and then checks the settings as a whole, so configuration
// and mode must be in place before TAEN is set.
enum Offset : uint32_t { CFG = 0x00, TAMR = 0x04, CTL = 0x0C, TAILR = 0x28 };

constexpr uint32_t TAEN = 0x01, TAOTE = 0x20;  // CTL
constexpr uint32_t kTwo32BitTimers = 4;        // CFG
constexpr uint32_t kPeriodicDown = 2;          // TAMR

}  // namespace

WideTimer::WideTimer(Clock& clock, std::function<void(Cycles)> triggerAdc)
    : clock_(clock),
      triggerAdc_(std::move(triggerAdc)),
      timedOut_(clock.addAlarm([this](Cycles due) { timeOut(due); })) {}

void WideTimer::write(uint32_t offset, uint32_t value) {
  setting(offset) = value;
  requireModelled((control_ & ~(TAEN | TAOTE)) == 0);
  if ((control_ & TAEN) == 0) {
    clock_.set(timedOut_, kNever);
    return;
  }
  requireModelled(configuration_ == kTwo32BitTimers && mode_ == kPeriodicDown);
  // A new load restarts a running count at once; other writes leave it alone.
  if (offset == TAILR || !clock_.isSet(timedOut_)) countDownFrom(clock_.now());
}

uint32_t& WideTimer::setting(uint32_t offset) {
  switch (offset) {
    case CFG:
      return configuration_;
    case TAMR:
      return mode_;
    case CTL:
      return control_;
    case TAILR:
      return load_;
    default:
      unmodelledRegister();
  }
}

// The count includes zero, so a load of 1953 gives a period of 1954 clocks.
void WideTimer::countDownFrom(Cycles time) { clock_.set(timedOut_, time + load_ + 1); }

void WideTimer::timeOut(Cycles time) {
  countDownFrom(time);
  if ((control_ & TAOTE) != 0) triggerAdc_(time);
}

}  // namespace sim
