// What can be connected to the analog input.
#pragma once

#include <filesystem>
#include <functional>

#include "sim/clock.h"

namespace sim {

// The converter code that the input's voltage gives at a time. It is asked once for each
// conversion, and clipped to the converter's range.
using Signal = std::function<int(Cycles time)>;

constexpr int kTopCode = 4095;
constexpr int kRestCode = 1400;  // the input's bias; full scale swings as far to either side

Signal constant(int code);

// A sine around kRestCode, with an amplitude in codes.
Signal tone(double hertz, double codes);

// A tone that rises evenly from 0 Hz to `topHertz` in `seconds`, again and again.
Signal sweep(double topHertz, double seconds, double codes);

// White noise from rail to rail, the same in every run.
Signal noise();

struct Recording {
  Signal signal;  // at rest after its end
  double seconds;
};

// Mixes the file to mono and interpolates between its frames. It is read into memory, but no
// further than `secondsNeeded`. Throws if it holds no sound.
Recording loadSoundFile(const std::filesystem::path& path, double secondsNeeded);

}  // namespace sim
