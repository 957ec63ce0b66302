// Tessaglow_v4 and Tessaglow_v2: a level meter over blocks of 1,024 samples at 16 kHz.

#include "apps/common/block.h"
#include "apps/common/level_meter.h"
#include "apps/common/samples.h"
#include "apps/common/sampling.h"

constexpr int kBlockSize = 1024;

volatile uint16_t samplesRead;
volatile int8_t Samples[kBlockSize];

void ADC0_SS3_ISR() { appendSample(Samples, kBlockSize, int8Sample(takeConversion())); }

int main() { runLevelMeter(Samples, kCountLoad16kHz, eighthOfMagnitude); }
