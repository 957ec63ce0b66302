// Tessaglow_v3: bins 0 to 3 of an 8-point fixed-point spectrum at 16 kHz, two columns to a bin.

#include <cstdint>

#include "apps/Tessaglow_v3/fix_fft.h"
#include "apps/Tessaglow_v3/square_root.h"
#include "apps/common/block.h"
#include "apps/common/level.h"
#include "apps/common/outputs.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"
#include "drivers/LEDstrip.h"
#include "drivers/UART_text.h"

constexpr int kLog2BlockSize = 3;
constexpr int kBlockSize = 1 << kLog2BlockSize;
constexpr int kBins = kBlockSize / 2;
constexpr int kColumnsPerBin = kColumns / kBins;
constexpr int kMagnitudePerLevel = 4;

volatile uint16_t samplesRead;
volatile int16_t Samples[kBlockSize];
volatile int16_t imag[kBlockSize];
volatile int16_t Samples_in[kBlockSize] = {100, 100, 100, 100, 0, 0, 0, 0};

void ADC0_SS3_ISR() { appendSample(Samples, kBlockSize, int16Sample(takeConversion())); }

// Leaves the bins' real parts in `block`, and their imaginary parts in `imag`. Called only while
// sampling is paused, when nothing else can change either.
static void transform(volatile int16_t (&block)[kBlockSize]) {
  for (volatile int16_t& part : imag) part = 0;
  q15_spectrum_fix_fft(const_cast<int16_t*>(block), const_cast<int16_t*>(imag), kLog2BlockSize,
                       /*inverse=*/0);
}

static void printTestTransform() {
  transform(Samples_in);
  for (int i = 0; i < kBins; ++i) {
    UART_debug(Samples_in[i]);
    UART_debug(imag[i]);
  }
}

static void replaceBinsWithMagnitudes() {
  for (int i = 0; i < kBins; ++i) {
    const int re = Samples[i];
    const int im = imag[i];
    Samples[i] = static_cast<int16_t>(squareRoot(re * re + im * im));
  }
}

int main() {
  setUpOutputsAndGreet();
  maskInterrupts();
  startTimedSampling(kCountLoad16kHz);
  stopSequencer();  // before its first trigger, so that sampling begins paused
  printTestTransform();
  by_primask::resumeSampling();

  for (;;) {
    waitForBlock(kBlockSize);
    by_primask::pauseSampling();
    samplesRead = 0;

    transform(Samples);
    replaceBinsWithMagnitudes();
    int8_t A[kColumns];
    for (int j = 0; j < kColumns; ++j) {
      A[j] = limitedLevel(Samples[j / kColumnsPerBin] / kMagnitudePerLevel);
    }

    screenUpdate(A);
    by_primask::resumeSampling();
  }
}
