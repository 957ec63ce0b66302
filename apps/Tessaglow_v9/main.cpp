// Tessaglow_v9: bins 1 to 8 of a 16-point spectrum, with samples and magnitudes on the console.

#include <string_view>

#include "apps/common/block.h"
#include "apps/common/outputs.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"
#include "apps/common/spectrum.h"
#include "apps/common/trace.h"
#include "drivers/LEDstrip.h"
#include "drivers/UART.h"
#include "drivers/UART_text.h"
#include "dsp/math_fun.h"

// Takes 16 samples by interrupt, pauses, prints them and replaces them in q with their spectrum. A
// single loop then prints each magnitude it computes and sets the bars from them.
constexpr int kBlockSize = 16;
// The explicit length keeps the final zero byte, which a view made from the bare literal would
// drop.
constexpr std::string_view kStartMarker{"start\n\0", 7};

volatile uint16_t samplesRead;
volatile Complex q[2 * kBlockSize];  // the upper halves are spare
volatile Complex scratch[2 * kBlockSize];
volatile int8_t A[kColumns] = {0, 1, 2, 3, 4, 5, 6, 7};

void ADC0_SS3_ISR() { appendSample(q, kBlockSize, fineSample(takeConversion())); }

int main() {
  setUpOutputs();
  startTimedSampling(kCountLoad8kHz, adc0::SR_500KSPS);
  samplesRead = 0;

  for (;;) {
    waitForBlock(kBlockSize);
    by_primask::pauseSampling();
    samplesRead = 0;

    sendText(kStartMarker);
    dump(q, kBlockSize);
    fft(q, kBlockSize, scratch);
    for (int i = 0; i <= kColumns; ++i) {
      const float fftabs = magnitude(q, i, kBlockSize);
      UART_debug(static_cast<int>(fftabs));
      // Bin 0, the constant part, is printed but gets no column. Bin 8, at half the sampling rate,
      // lands in A[7].
      if (i > 0) A[i - 1] = binLevel(fftabs);
    }

    screenUpdate(A);
    by_primask::resumeSampling();
  }
}
