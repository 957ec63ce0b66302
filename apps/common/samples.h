// The rules that turn a converter code (0 to 4095) into a signed sample.
#pragma once

#include <algorithm>
#include <cstdint>

// The code of a silent input: a bias of 1.13 V.
constexpr int kRestCode = 1400;

// -116 to 224 in whole steps, without any double precision.
inline float coarseSample(int code) {
  const int sample = (code - kRestCode) / 12;
  return static_cast<float>(sample);
}

// -133.33 to 256.67. The division is done in software and is most of a handler's work.
inline double scaledCode(int code, int restCode = kRestCode) { return (code - restCode) / 10.5; }

inline float fineSample(int code) { return static_cast<float>(scaledCode(code)); }

inline int16_t int16Sample(int code) { return static_cast<int16_t>(scaledCode(code)); }

inline int8_t int8Sample(int code, int restCode = kRestCode) {
  const auto sample = static_cast<int>(scaledCode(code, restCode));
  return static_cast<int8_t>(std::clamp(sample, INT8_MIN, INT8_MAX));
}
