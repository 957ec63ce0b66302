// The clock's alarms. There are only a handful, so a search finds the next one.

#include "sim/clock.h"

#include <algorithm>

namespace sim {

Clock::Alarm Clock::addAlarm(std::function<void(Cycles)> ring) {
  due_.push_back(kNever);
  rings_.push_back(std::move(ring));
  return due_.size() - 1;
}

void Clock::set(Alarm alarm, Cycles due) {
  due_[alarm] = due;
  nextAlarm_ = std::ranges::min(due_);
}

void Clock::ringDueAlarms() {
  while (nextAlarm_ <= now_) {
    const Cycles due = nextAlarm_;
    const auto alarm = static_cast<Alarm>(std::ranges::find(due_, due) - due_.begin());
    set(alarm, kNever);
    rings_[alarm](due);
  }
}

}  // namespace sim
