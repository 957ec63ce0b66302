// The last step of every image's level rule.
#pragma once

#include <algorithm>
#include <cstdint>

#include "drivers/LEDstrip.h"

// A level that the display can't draw would shift all later columns along the chain.
inline int8_t limitedLevel(int level) {
  return static_cast<int8_t>(std::clamp(level, 0, kTopLevel));
}
