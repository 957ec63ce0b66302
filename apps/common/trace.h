// What more than one image says on the console about each block.
#pragma once

#include <string_view>

#include "drivers/UART_text.h"
#include "dsp/math_fun.h"

// The two zero bytes are sent too.
constexpr std::string_view kBlockMarker{"sta\r\n\0\0", 7};

// One line of about 15 ms for each value.
inline void dump(const volatile Complex* values, int count) {
  for (int j = 0; j < count; ++j) UART_showComplex(values[j]);
}
