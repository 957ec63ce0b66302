// Tessaglow_v5: bins 0 to 7 of a 16-point spectrum, sampled by polling at about 2.8 kHz.

#include "apps/common/block.h"
#include "apps/common/outputs.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"
#include "apps/common/spectrum.h"
#include "drivers/LEDstrip.h"
#include "drivers/UART.h"
#include "drivers/delay.h"
#include "dsp/math_fun.h"

constexpr int kBlockSize = 16;
constexpr int kConversionWait = 110;  // 0.31 ms: most of the sampling period

volatile uint16_t samplesRead;
volatile Complex q[kBlockSize];
volatile Complex scratch[kBlockSize];
volatile int8_t A[kColumns] = {0, 1, 2, 3, 4, 5, 6, 7};

static void takeSample() { appendSample(q, kBlockSize, fineSample(takeConversion())); }

// In the vector table, but never let in.
void ADC0_SS3_ISR() { takeSample(); }

int main() {
  setUpOutputs();
  setUpPolledSampling();
  maskInterrupts();
  samplesRead = 0;

  for (;;) {
    while (samplesRead < kBlockSize) {
      triggerConversion();
      delayUs(kConversionWait);
      takeSample();
    }
    samplesRead = 0;

    sendText("s");
    fft(q, kBlockSize, scratch);
    levelsOfFirstBins(q, kBlockSize, A);

    screenUpdate(A);
  }
}
