// The registers of the TM4C123GH6PM that the firmware uses, under their datasheet names.
#pragma once

#include <cstdint>

// The clock that the chip runs from after reset. Nothing changes it.
constexpr int kClockHertz = 16'000'000;

enum class Register : uintptr_t {};

inline uint32_t load(Register reg) { return *reinterpret_cast<volatile uint32_t*>(reg); }
inline void store(Register reg, uint32_t value) {
  *reinterpret_cast<volatile uint32_t*>(reg) = value;
}
inline void setBits(Register reg, uint32_t bits) { store(reg, load(reg) | bits); }
inline void clearBits(Register reg, uint32_t bits) { store(reg, load(reg) & ~bits); }

// A peripheral faults if it is touched within 3 clocks of getting its clock. Each read of the gate
// takes at least one and, unlike a NOP, can't overtake the write.
inline void openClockGate(Register gate, uint32_t bits) {
  setBits(gate, bits);
  load(gate);
  load(gate);
  load(gate);
}

// PRIMASK
inline void maskInterrupts() { asm volatile("cpsid i" ::: "memory"); }
inline void unmaskInterrupts() { asm volatile("cpsie i" ::: "memory"); }

namespace sysctl {
constexpr Register RCGC2{0x400FE108};
constexpr Register RCGCGPIO{0x400FE608};
constexpr Register RCGCUART{0x400FE618};
constexpr Register RCGCADC{0x400FE638};
constexpr Register RCGCWTIMER{0x400FE65C};

constexpr uint32_t GPIOA = 1 << 0;  // RCGC2 and RCGCGPIO
constexpr uint32_t GPIOE = 1 << 4;
constexpr uint32_t GPIOF = 1 << 5;
constexpr uint32_t UART0 = 1 << 0;
constexpr uint32_t ADC0 = 1 << 0;
constexpr uint32_t WTIMER0 = 1 << 0;
}  // namespace sysctl

namespace gpioA {
constexpr Register AFSEL{0x40004420};
constexpr Register DEN{0x4000451C};
constexpr Register AMSEL{0x40004528};
constexpr Register PCTL{0x4000452C};

constexpr uint32_t PA0 = 1 << 0;
constexpr uint32_t PA1 = 1 << 1;
constexpr uint32_t PMC0 = 0xF << 0;  // PCTL
constexpr uint32_t PMC1 = 0xF << 4;
constexpr uint32_t PMC0_U0RX = 1 << 0;
constexpr uint32_t PMC1_U0TX = 1 << 4;
}  // namespace gpioA

namespace gpioE {
constexpr Register AFSEL{0x40024420};
constexpr Register DEN{0x4002451C};
constexpr Register AMSEL{0x40024528};

constexpr uint32_t PE3 = 1 << 3;
}  // namespace gpioE

// DATA is written by LEDstrip_frames.S alone, and defined there.
namespace gpioF {
constexpr Register DIR{0x40025400};
constexpr Register DEN{0x4002551C};

constexpr uint32_t PF1 = 1 << 1;
}  // namespace gpioF

namespace uart0 {
constexpr Register DR{0x4000C000};
constexpr Register FR{0x4000C018};
constexpr Register IBRD{0x4000C024};
constexpr Register FBRD{0x4000C028};
constexpr Register LCRH{0x4000C02C};
constexpr Register CTL{0x4000C030};

constexpr uint32_t RXFE = 1 << 4;  // FR
constexpr uint32_t TXFF = 1 << 5;
constexpr uint32_t FEN = 1 << 4;  // LCRH
constexpr uint32_t WLEN_8 = 3 << 5;
constexpr uint32_t UARTEN = 1 << 0;  // CTL
constexpr uint32_t TXE = 1 << 8;
constexpr uint32_t RXE = 1 << 9;
}  // namespace uart0

namespace adc0 {
constexpr Register ACTSS{0x40038000};
constexpr Register IM{0x40038008};
constexpr Register ISC{0x4003800C};
constexpr Register EMUX{0x40038014};
constexpr Register PSSI{0x40038028};
constexpr Register SSMUX3{0x400380A0};
constexpr Register SSCTL3{0x400380A4};
constexpr Register SSFIFO3{0x400380A8};
constexpr Register PC{0x40038FC4};

constexpr uint32_t ASEN3 = 1 << 3;  // ACTSS
constexpr uint32_t MASK3 = 1 << 3;  // IM
constexpr uint32_t IN3 = 1 << 3;    // ISC
constexpr uint32_t IN_ALL = 0xFF;
constexpr uint32_t EM3 = 0xF << 12;  // EMUX; 0 selects the processor's trigger
constexpr uint32_t EM3_TIMER = 0x5 << 12;
constexpr uint32_t SS3 = 1 << 3;   // PSSI
constexpr uint32_t MUX0_AIN0 = 0;  // SSMUX3
constexpr uint32_t END0 = 1 << 1;  // SSCTL3
constexpr uint32_t IE0 = 1 << 2;
constexpr uint32_t SR = 0xF;  // PC
constexpr uint32_t SR_500KSPS = 0x5;
constexpr uint32_t SR_1MSPS = 0x7;
}  // namespace adc0

namespace wtimer0 {
constexpr Register CFG{0x40036000};
constexpr Register TAMR{0x40036004};
constexpr Register CTL{0x4003600C};
constexpr Register TAILR{0x40036028};

constexpr uint32_t CFG_32_BIT = 0x4;
constexpr uint32_t TAMR_PERIODIC = 0x2;
constexpr uint32_t TAEN = 1 << 0;  // CTL
constexpr uint32_t TAOTE = 1 << 5;
}  // namespace wtimer0

namespace nvic {
constexpr int kAdc0Sequencer3Irq = 17;

constexpr Register EN0{0xE000E100};
constexpr Register PRI4{0xE000E410};

constexpr uint32_t INTB = 7 << 13;  // PRIn: the priority of IRQ 4n + 1
constexpr uint32_t INTB_1 = 1 << 13;
}  // namespace nvic

namespace scb {
constexpr Register CPACR{0xE000ED88};

constexpr uint32_t CP10_FULL = 3 << 20;
constexpr uint32_t CP11_FULL = 3 << 22;
}  // namespace scb
