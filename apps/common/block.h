// How a block of samples passes from the interrupt handler to the main loop, and back.
#pragma once

#include <cstdint>

#include "apps/common/sampling.h"
#include "drivers/registers.h"

// Each image defines these two. The handler counts up; main resets the count, and touches the
// block, only while the handler is kept out.
extern volatile uint16_t samplesRead;
extern "C" void ADC0_SS3_ISR();

// Drops the sample if the block is full.
template <typename Element, typename Sample>
void appendSample(volatile Element* block, int blockSize, Sample sample) {
  const uint16_t index = samplesRead;
  if (index >= blockSize) return;
  block[index] = sample;
  samplesRead = static_cast<uint16_t>(index + 1);
}

inline void waitForBlock(int blockSize) {
  while (samplesRead < blockSize) {
  }
}

// Two ways to keep the handler out such that the next block is made of consecutive conversions. A
// pause must begin within one timer period of the last conversion.

namespace by_adc_mask {

inline void pauseSampling() {
  maskSampleInterrupt();
  stopSequencer();
}

// The sequencer comes last: a conversion made before the status is cleared would stay in the FIFO
// unannounced, and the next one would be lost.
inline void resumeSampling() {
  clearAdcStatus();
  unmaskSampleInterrupt();
  startSequencer();
}

}  // namespace by_adc_mask

namespace by_primask {

inline void pauseSampling() {
  maskInterrupts();
  stopSequencer();
}

inline void resumeSampling() {
  startSequencer();
  unmaskInterrupts();
}

}  // namespace by_primask
