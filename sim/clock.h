// Board time. It is counted in the core's cycles alone, so every run repeats exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace sim {

using Cycles = uint64_t;

constexpr Cycles kClockHertz = 16'000'000;
constexpr Cycles kNever = std::numeric_limits<Cycles>::max();

constexpr Cycles cyclesIn(double seconds) { return static_cast<Cycles>(seconds * kClockHertz); }
constexpr double secondsIn(Cycles cycles) { return static_cast<double>(cycles) / kClockHertz; }

class Clock {
 public:
  using Alarm = size_t;

  Cycles now() const { return now_; }
  void advance(Cycles cycles) { now_ += cycles; }

  // An alarm rings between instructions, so a little late: it is told when it was due.
  Alarm addAlarm(std::function<void(Cycles due)> ring);
  void set(Alarm alarm, Cycles due);  // kNever cancels
  bool isSet(Alarm alarm) const { return due_[alarm] != kNever; }

  Cycles nextAlarm() const { return nextAlarm_; }
  void ringDueAlarms();

 private:
  Cycles now_ = 0;
  Cycles nextAlarm_ = kNever;
  std::vector<Cycles> due_;
  std::vector<std::function<void(Cycles)>> rings_;
};

}  // namespace sim
