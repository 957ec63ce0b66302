// Tessaglow_v12: the bars of Tessaglow_v13, with each block and its first bins on the console.

#include <string_view>

#include "apps/common/block.h"
#include "apps/common/outputs.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"
#include "apps/common/spectrum.h"
#include "apps/common/trace.h"
#include "drivers/LEDstrip.h"
#include "drivers/UART.h"
#include "dsp/math_fun.h"

// Collects 64 samples by interrupt, then holds sampling off while the main loop sends, transforms
// and draws them. The transform overwrites q, so the raw samples have to go out first. The handler
// and the loop meet only in q and samplesRead.
constexpr int kBlockSize = 64;
constexpr int kBinsDumped = 16;
constexpr std::string_view kTransformMarker{"FFTen\n\0", 7};

volatile uint16_t samplesRead;
volatile Complex q[kBlockSize];
volatile Complex scratch[kBlockSize];
volatile float fftabs[kBlockSize / 2 + 1];
volatile int16_t tempA[kColumns];
volatile int8_t A[kColumns] = {0, 1, 2, 3, 4, 5, 6, 7};

void ADC0_SS3_ISR() { appendSample(q, kBlockSize, coarseSample(takeConversion())); }

int main() {
  setUpOutputs();
  startTimedSampling(kCountLoad8kHz, adc0::SR_500KSPS);
  unmaskInterrupts();
  samplesRead = 0;

  for (;;) {
    waitForBlock(kBlockSize);
    by_adc_mask::pauseSampling();

    sendText(kBlockMarker);
    dump(q, kBlockSize);
    fft(q, kBlockSize, scratch);
    sendText(kTransformMarker);
    // Bins lie about 128 Hz apart, so these 16 reach from 0 to about 1,919 Hz.
    dump(q, kBinsDumped);
    sumBands(q, fftabs, tempA);
    levelsOfBands(tempA, kBlockSize, A);

    // Must come before sampling resumes: with the count still at 64, appendSample would drop every
    // new sample.
    samplesRead = 0;
    screenUpdate(A);
    by_adc_mask::resumeSampling();
  }
}
