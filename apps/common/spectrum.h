// From the bins of a floating-point transform to bar levels.
#pragma once

#include <cstdint>

#include "apps/common/level.h"
#include "dsp/math_fun.h"

// The size of bins[i] of a block's transform, in sample units: the amplitude of a sine centred on
// that bin, or for bin 0 the size of the block's mean.
inline float magnitude(const volatile Complex* bins, int i, int blockSize) {
  const double re = __real__ bins[i];
  const double im = __imag__ bins[i];
  const float root = sqrt(static_cast<int>(re * re + im * im));
  const float amplitude = (root + root) / static_cast<float>(blockSize);
  return i == 0 ? amplitude / 2 : amplitude;
}

// Images with one bin to a column

inline int8_t binLevel(float binMagnitude) {
  return limitedLevel(static_cast<int>(binMagnitude) / 2);
}

inline void levelsOfFirstBins(const volatile Complex* bins, int blockSize,
                              volatile int8_t (&levels)[kColumns]) {
  for (int i = 0; i < kColumns; ++i) levels[i] = binLevel(magnitude(bins, i, blockSize));
}

// Images with a band of bins to a column

using BandSums = volatile int16_t[kColumns];

constexpr int binsPerBand(int blockSize) { return blockSize / 2 / kColumns; }

inline void clearBands(BandSums& sums) {
  for (volatile int16_t& sum : sums) sum = 0;
}

// The fraction is dropped at every addition, so bins below 1.0 never add up to anything.
inline void addToBand(volatile int16_t& sum, float binMagnitude) {
  sum = static_cast<int16_t>(static_cast<float>(sum) + binMagnitude);
}

// A band's level is the mean of its bins.
inline void levelsOfBands(const BandSums& sums, int blockSize,
                          volatile int8_t (&levels)[kColumns]) {
  for (int k = 0; k < kColumns; ++k) levels[k] = limitedLevel(sums[k] / binsPerBand(blockSize));
}

// Shares bins 1 to N/2 out evenly among the bands. Bin 0 is the input's steady offset, not sound:
// it gets its magnitude but joins no band.
template <int kBlockSize>
void sumBands(const volatile Complex (&bins)[kBlockSize],
              volatile float (&magnitudes)[kBlockSize / 2 + 1], BandSums& sums) {
  clearBands(sums);
  for (int i = 0; i <= kBlockSize / 2; ++i) {
    magnitudes[i] = magnitude(bins, i, kBlockSize);
    if (i > 0) addToBand(sums[(i - 1) / binsPerBand(kBlockSize)], magnitudes[i]);
  }
}
