// Tessaglow_v10: eight bands of a 128-point spectrum, with the running band sums on the console.

#include <algorithm>

#include "apps/common/block.h"
#include "apps/common/outputs.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"
#include "apps/common/spectrum.h"
#include "drivers/LEDstrip.h"
#include "drivers/UART_text.h"
#include "dsp/math_fun.h"

constexpr int kBlockSize = 128;
constexpr int kTopBin = kBlockSize / 2;

volatile uint16_t samplesRead;
volatile Complex q[kBlockSize];
volatile Complex scratch[kBlockSize];
volatile float fftabs[kTopBin + 1];
volatile int16_t tempA[kColumns];
volatile int8_t A[kColumns] = {0, 1, 2, 3, 4, 5, 6, 7};

void ADC0_SS3_ISR() { appendSample(q, kBlockSize, fineSample(takeConversion())); }

// Bin i belongs to band i / 8. The first and the last bin join no band, but get their line.
static void sumAndPrintBands() {
  clearBands(tempA);
  for (int i = 0; i <= kTopBin; ++i) {
    fftabs[i] = magnitude(q, i, kBlockSize);
    const int A_indx = std::min(i / binsPerBand(kBlockSize), kColumns - 1);
    if (i > 0 && i < kTopBin) addToBand(tempA[A_indx], fftabs[i]);
    UART_debug(tempA[A_indx]);
  }
}

int main() {
  setUpOutputs();
  startTimedSampling(kCountLoad8kHz, adc0::SR_500KSPS);
  unmaskInterrupts();
  samplesRead = 0;

  for (;;) {
    waitForBlock(kBlockSize);
    by_primask::pauseSampling();
    samplesRead = 0;

    fft(q, kBlockSize, scratch);
    sumAndPrintBands();
    levelsOfBands(tempA, kBlockSize, A);

    screenUpdate(A);
    by_primask::resumeSampling();
  }
}
