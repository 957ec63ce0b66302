// Sampling AIN0 (PE3) with ADC0's sequencer 3, triggered by Wide Timer 0 or by the processor.
//
// Everything in this folder is inline, because Tessaglow_v13_main.o must stand alone.
#pragma once

#include <cstdint>
#include <optional>

#include "drivers/registers.h"

// Timer loads. A conversion comes every load + 1 cycles.
constexpr uint32_t kCountLoad8kHz = 1953;       // 8,188.33 Hz
constexpr uint32_t kCountLoad16kHz = 976;       // 16,376.66 Hz
constexpr uint32_t kCountLoad16Hz = 1'000'000;  // 15.99998 Hz

// The FIFO holds one result. Left running while a block is processed, the sequencer keeps one from
// the start of that time and hands it to the next block as its first sample. Switched off, it
// ignores its triggers, so that the next block is made of consecutive conversions.
inline void stopSequencer() { clearBits(adc0::ACTSS, adc0::ASEN3); }
inline void startSequencer() { setBits(adc0::ACTSS, adc0::ASEN3); }

inline void maskSampleInterrupt() { store(adc0::IM, 0); }
inline void unmaskSampleInterrupt() { store(adc0::IM, adc0::MASK3); }
inline void clearAdcStatus() { store(adc0::ISC, adc0::IN_ALL); }

namespace detail {

inline void connectAnalogInput() {
  openClockGate(sysctl::RCGC2, sysctl::GPIOE);
  openClockGate(sysctl::RCGCGPIO, sysctl::GPIOE);
  setBits(gpioE::AFSEL, gpioE::PE3);
  clearBits(gpioE::DEN, gpioE::PE3);
  setBits(gpioE::AMSEL, gpioE::PE3);
  openClockGate(sysctl::RCGCADC, sysctl::ADC0);
}

// Between these two the sequencer is off, and its trigger may be changed from the processor's.
inline void beginSequencerSetUp() {
  stopSequencer();
  clearBits(adc0::EMUX, adc0::EM3);
}

inline void finishSequencerSetUp() {
  store(adc0::SSMUX3, adc0::MUX0_AIN0);
  setBits(adc0::SSCTL3, adc0::END0 | adc0::IE0);
  startSequencer();
}

inline void startTimer(uint32_t countLoad) {
  store(wtimer0::CTL, 0);
  store(wtimer0::CFG, wtimer0::CFG_32_BIT);
  store(wtimer0::TAMR, wtimer0::TAMR_PERIODIC);
  store(wtimer0::TAILR, countLoad);
  setBits(wtimer0::CTL, wtimer0::TAOTE);
  setBits(wtimer0::CTL, wtimer0::TAEN);
}

inline void enableSampleInterrupt() {
  clearAdcStatus();
  unmaskSampleInterrupt();
  store(nvic::PRI4, (load(nvic::PRI4) & ~nvic::INTB) | nvic::INTB_1);
  store(nvic::EN0, 1U << nvic::kAdc0Sequencer3Irq);
}

}  // namespace detail

// From one timer period after this on, every conversion raises ADC0_SS3_ISR. `converterSpeed` is an
// adc0::SR_ value; without one, the converter keeps the speed that it has from reset.
inline void startTimedSampling(uint32_t countLoad, std::optional<uint32_t> converterSpeed = {}) {
  detail::connectAnalogInput();
  openClockGate(sysctl::RCGCWTIMER, sysctl::WTIMER0);
  detail::beginSequencerSetUp();
  setBits(adc0::EMUX, adc0::EM3_TIMER);
  if (converterSpeed) {
    clearBits(adc0::PC, adc0::SR);
    setBits(adc0::PC, *converterSpeed);
  }
  detail::finishSequencerSetUp();
  detail::startTimer(countLoad);
  detail::enableSampleInterrupt();
}

// No timer and no interrupt: each conversion is asked for with triggerConversion.
inline void setUpPolledSampling() {
  detail::connectAnalogInput();
  detail::beginSequencerSetUp();
  detail::finishSequencerSetUp();
  clearAdcStatus();
}

inline void triggerConversion() { store(adc0::PSSI, adc0::SS3); }

// Returns the waiting conversion's code, 0 to 4095, and acknowledges it.
inline int takeConversion() {
  const auto voltage = static_cast<int>(load(adc0::SSFIFO3));
  store(adc0::ISC, adc0::IN3);
  return voltage;
}
