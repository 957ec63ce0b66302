// Tessaglow_v13: eight bands of a 64-point spectrum, from 128 Hz to 4,094 Hz.
//
// This unit is also delivered as Tessaglow_v13_main.o, which holds no function but the two below:
// hence `flatten`, and the arrays' fixed alignment.

#include "apps/common/block.h"
#include "apps/common/outputs.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"
#include "apps/common/spectrum.h"
#include "apps/common/trace.h"
#include "drivers/LEDstrip.h"
#include "drivers/UART.h"
#include "dsp/math_fun.h"

constexpr int kBlockSize = 64;
static_assert(kBlockSize <= kLargestTransform);

volatile uint16_t samplesRead;
volatile Complex q[kBlockSize];
volatile Complex scratch[kBlockSize];
volatile float fftabs[kBlockSize / 2 + 1];
alignas(4) volatile int16_t tempA[kColumns];
alignas(4) volatile int8_t A[kColumns] = {0, 1, 2, 3, 4, 5, 6, 7};

[[gnu::flatten]] void ADC0_SS3_ISR() {
  appendSample(q, kBlockSize, coarseSample(takeConversion()));
}

[[gnu::flatten]] int main() {
  setUpOutputs();
  startTimedSampling(kCountLoad8kHz, adc0::SR_500KSPS);
  unmaskInterrupts();
  samplesRead = 0;

  for (;;) {
    waitForBlock(kBlockSize);
    by_adc_mask::pauseSampling();

    sendText(kBlockMarker);
    fft(q, kBlockSize, scratch);
    sumBands(q, fftabs, tempA);
    levelsOfBands(tempA, kBlockSize, A);

    samplesRead = 0;
    screenUpdate(A);
    by_adc_mask::resumeSampling();
  }
}
