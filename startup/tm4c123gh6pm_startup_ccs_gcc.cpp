// The vector table, the stack area, and the way from reset to main.

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "drivers/registers.h"

constexpr int kStackBytes = 4096;

// The one stack, for main and every handler. The label keeps its symbol unmangled.
alignas(8) static uint32_t pui32Stack[kStackBytes / sizeof(uint32_t)] asm("pui32Stack");

// C++ does not let a program call main by that name.
int imageMain() asm("main");

// The empty statement makes the endless loop well defined.
[[noreturn, gnu::always_inline]] inline void stop() {
  for (;;) asm volatile("");
}

extern "C" {

// From the linker script.
extern uint32_t __data_load__[], __data_start__[], __data_end__[], __bss_start__[], __bss_end__[];

// From the image.
void ADC0_SS3_ISR();

[[noreturn]] void ResetISR() {
  const uint32_t* pui32Src = __data_load__;
  for (uint32_t* pui32Dest = __data_start__; pui32Dest < &__data_end__[0];) {
    *pui32Dest++ = *pui32Src++;
  }

  // This clears the stack area too, our own frame included, so it must work in registers alone.
  uint32_t* word = __bss_start__;
  asm volatile(
      "zero_loop:\n"
      "  cmp %[word], %[end]\n"
      "  itt lt\n"
      "  strlt %[zero], [%[word]], #4\n"
      "  blt zero_loop\n"
      : [word] "+&r"(word)
      : [end] "r"(__bss_end__), [zero] "r"(0)
      : "cc", "memory");

  setBits(scb::CPACR, scb::CP10_FULL | scb::CP11_FULL);

  imageMain();
  stop();
}

// Three loops that the optimiser must not merge: where the core stands tells a debugger why.
[[gnu::noipa]] static void NmiSR() { stop(); }
[[gnu::noipa]] static void FaultISR() { stop(); }
[[gnu::noipa]] static void IntDefaultHandler() { stop(); }

}  // extern "C"

namespace {

constexpr int kVectors = 155;

constexpr int vectorOfIrq(int irq) { return 16 + irq; }

constexpr bool isReserved(int vector) {
  constexpr int kRanges[][2] = {
      {7, 10},
      {13, 13},
      {vectorOfIrq(41), vectorOfIrq(42)},
      {vectorOfIrq(52), vectorOfIrq(53)},
      {vectorOfIrq(64), vectorOfIrq(67)},
      {vectorOfIrq(72), vectorOfIrq(91)},
      {vectorOfIrq(107), vectorOfIrq(108)},
      {vectorOfIrq(114), vectorOfIrq(115)},
  };
  return std::ranges::any_of(
      kRanges, [=](const auto& range) { return range[0] <= vector && vector <= range[1]; });
}

using Handler = void (*)();

constexpr Handler handlerOf(int vector) {
  switch (vector) {
    case 1:
      return ResetISR;
    case 2:
      return NmiSR;
    case 3:
      return FaultISR;
    case vectorOfIrq(nvic::kAdc0Sequencer3Irq):
      return ADC0_SS3_ISR;
    default:
      return isReserved(vector) ? nullptr : IntDefaultHandler;
  }
}

}  // namespace

struct VectorTable {
  uint32_t* initialStackPointer;
  std::array<Handler, kVectors - 1> handlers;
};

[[gnu::section(".intvecs")]] extern constexpr VectorTable g_pfnVectors = [] {
  VectorTable table{std::end(pui32Stack), {}};
  int vector = 1;
  for (Handler& handler : table.handlers) handler = handlerOf(vector++);
  return table;
}();
