// Tessaglow_v7: bins 0 to 7 of a 16-point spectrum sampled at 16 Hz, all of it on the console.

#include "apps/common/block.h"
#include "apps/common/outputs.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"
#include "apps/common/spectrum.h"
#include "apps/common/trace.h"
#include "drivers/LEDstrip.h"
#include "drivers/UART.h"
#include "dsp/math_fun.h"

// Gathers 16 samples in about one second, then sends them, transforms them in place, and sends and
// draws the result. Sampling is paused from the full block until the end marker is out.
constexpr int kBlockSize = 16;

volatile uint16_t samplesRead;
volatile Complex q[kBlockSize];
volatile Complex scratch[kBlockSize];
volatile int8_t A[kColumns] = {0, 1, 2, 3, 4, 5, 6, 7};

void ADC0_SS3_ISR() { appendSample(q, kBlockSize, fineSample(takeConversion())); }

int main() {
  setUpOutputs();
  startTimedSampling(kCountLoad16Hz, adc0::SR_1MSPS);
  samplesRead = 0;

  for (;;) {
    waitForBlock(kBlockSize);
    by_primask::pauseSampling();
    samplesRead = 0;

    sendText("s");
    dump(q, kBlockSize);
    fft(q, kBlockSize, scratch);
    // q now holds bins about 1 Hz apart. The samples are real, so bins 9 to 15 mirror the
    // magnitudes of 7 to 1.
    dump(q, kBlockSize);
    levelsOfFirstBins(q, kBlockSize, A);

    screenUpdate(A);
    sendText("e");
    by_primask::resumeSampling();
  }
}
