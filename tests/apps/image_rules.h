// The twelve images as a table: how each samples, and what it makes of a block.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/clock.h"
#include "sim/led_chain.h"

namespace sim {

struct Pass {
  Levels levels{};
  std::string console;
};

enum class Sampling {
  kConsecutive,  // the sequencer is off during a pass
  kHeldFirst,    // it runs on, and its first result opens the next block
  kPolled,
};

enum class Mask { kAdcMask, kPrimask };

struct ImageRules {
  std::string name;
  Sampling sampling;
  Mask mask;                // what keeps the handler out during a pass
  uint32_t countLoad;       // 0 without a timer
  uint32_t converterSpeed;  // 0 if none is written
  size_t blockSize;
  std::string buffer;  // the name of the sample block
  size_t bufferBytes;
  std::string greeting;  // all that is sent before the first pass
  std::function<Pass(const std::vector<int>& codes)> pass;
  // What it links beyond the start-up code and the drivers, with spaces between.
  std::string symbols;
};

const std::vector<ImageRules>& allImages();

}  // namespace sim
