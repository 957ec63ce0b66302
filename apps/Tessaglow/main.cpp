// Tessaglow: a level meter with a signed term around 8, over blocks of 256 samples at 8 kHz.

#include "apps/common/block.h"
#include "apps/common/level_meter.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"
#include "drivers/UART_text.h"

constexpr int kBlockSize = 256;
constexpr int kRaisedRestCode = 1560;

volatile uint16_t samplesRead;
volatile int8_t Samples[kBlockSize];

void ADC0_SS3_ISR() {
  appendSample(Samples, kBlockSize, int8Sample(takeConversion(), kRaisedRestCode));
}

// No pause: the greeting is all that this image ever sends.
void UART_debug(int a) { sendNumberLine(a); }

// 8 to 15 for a sample of 0 or more, -8 to 0 for a negative one. Silence shows level 8.
static int signedTerm(int sample) {
  const int term = sample / 16 + 8;
  return sample >= 0 ? term : -term;
}

int main() { runLevelMeter(Samples, kCountLoad8kHz, signedTerm); }
