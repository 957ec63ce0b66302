// Tessaglow_v8: the sizes of the first eight raw samples of each block. No transform, no text.

#include "apps/common/block.h"
#include "apps/common/outputs.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"
#include "apps/common/spectrum.h"
#include "drivers/LEDstrip.h"
#include "dsp/math_fun.h"

constexpr int kBlockSize = 16;

volatile uint16_t samplesRead;
volatile Complex q[2 * kBlockSize];  // the upper half is spare
volatile int8_t A[kColumns] = {0, 1, 2, 3, 4, 5, 6, 7};

void ADC0_SS3_ISR() { appendSample(q, kBlockSize, fineSample(takeConversion())); }

int main() {
  setUpOutputs();
  startTimedSampling(kCountLoad8kHz, adc0::SR_1MSPS);
  samplesRead = 0;

  for (;;) {
    waitForBlock(kBlockSize);
    // The sequencer runs on, so the next block begins with the conversion that follows this one.
    maskSampleInterrupt();
    samplesRead = 0;

    // The samples are scaled as bins would be, which halves column 0.
    levelsOfFirstBins(q, kBlockSize, A);

    screenUpdate(A);
    unmaskSampleInterrupt();
  }
}
