// The level meter: each column shows the mean over one eighth of a block, the oldest first.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "apps/common/block.h"
#include "apps/common/level.h"
#include "apps/common/outputs.h"
#include "apps/common/sampling.h"
#include "drivers/LEDstrip.h"

// What a sample adds to the sum of its segment.
using Term = int (*)(int sample);

// 0 to 16
inline int eighthOfMagnitude(int sample) { return std::abs(sample / 8); }

inline int meanTerm(const volatile int8_t* segment, int avgSize, Term term) {
  int interSum = 0;
  for (int i = 0; i < avgSize; ++i) interSum += term(segment[i]);
  return interSum / avgSize;
}

// The sequencer runs on while the bars are drawn, so each block after the first begins with the
// conversion that followed the previous block. In a mean, that does no harm.
template <int kBlockSize>
[[noreturn]] void runLevelMeter(const volatile int8_t (&samples)[kBlockSize], uint32_t countLoad,
                                Term term) {
  static_assert(kBlockSize % kColumns == 0);
  constexpr int kAvgSize = kBlockSize / kColumns;

  setUpOutputsAndGreet();
  startTimedSampling(countLoad);
  unmaskInterrupts();

  for (;;) {
    waitForBlock(kBlockSize);
    maskInterrupts();
    samplesRead = 0;

    int8_t A[kColumns];
    for (int j = 0; j < kColumns; ++j) {
      A[j] = limitedLevel(meanTerm(&samples[j * kAvgSize], kAvgSize, term));
    }

    screenUpdate(A);
    unmaskInterrupts();
  }
}
