// The board as a witness: it counts cycles by its table, and catches what the chip would.

#include <fmt/core.h>

#include "tests/support/support.h"

namespace sim {
namespace {

// Calls small routines of the kMistakes image, and the sample handler of Tessaglow_v13, to pin
// down cycle totals, faults, stack depth and the cost of an interrupt. A fault shows twice: as an
// exception out of the call, and on the simulated chip, which goes on in FaultISR. A BootedBoard
// has floating point enabled, while a plain Board still has to run its way there.
constexpr uint32_t kRcgcUart = 0x400FE618;
constexpr uint32_t kUartFlags = 0x4000C018;

TEST(Core, CountsCyclesByTheTable) {
  BootedBoard board{kMistakes};
  std::vector<uint32_t> words(2);
  EXPECT_EQ(board.call("memoryCosts", words).cycles, 31);
  EXPECT_EQ(board.call("arithmeticCosts", words).cycles, 55);
  EXPECT_EQ(board.call("conditionalCosts", words).cycles, 16);
}

TEST(Core, SendsEachMistakeToTheHardFaultHandlerAndSaysWhere) {
  // Arguments left out of a row are zero, and all three are passed regardless. The jump goes to an
  // odd address because bit 0 selects Thumb state, and the message names the address without that
  // bit.
  const struct {
    const char* routine;
    uint32_t arguments[3];
    const char* message;
  } kCases[] = {
      {"peek", {kUartFlags}, "read of 0x4000c018 (UART0): its clock gate is shut"},
      {"poke", {0x40025400, 2}, "write to 0x40025400 (GPIO port F): its clock gate is shut"},
      {"poke", {0x40038000, 0}, "(ADC0): its clock gate is shut"},
      {"poke", {0x4003600C, 0}, "(Wide Timer 0): its clock gate is shut"},
      {"readAfter2", {kRcgcUart, 1, kUartFlags}, "opened fewer than 3 clocks ago"},
      {"readAfter3", {0x400FE108, 0x10, 0x40025400}, "(GPIO port F): its clock gate is shut"},
      {"readAfter3", {kRcgcUart, 1, 0x4000C038}, "(UART0): the register is not modelled"},
      {"peek", {0x40008000}, "read of 0x40008000: no peripheral is modelled there"},
      {"pokeByte", {kRcgcUart, 1}, "only whole, aligned words"},
      {"peek", {0x00040000}, "read of 0x00040000: outside the memory map"},
      {"poke", {0x20008000}, "write to 0x20008000: outside the memory map"},
      {"poke", {0x00001000}, "write to 0x00001000: not possible in that memory"},
      {"jumpTo", {0x10000001}, "jump to 0x10000000: outside the memory map"},
      {"undefined", {}, "an instruction that the board cannot execute"},
  };
  for (const auto& mistake : kCases) {
    // The chip does not leave FaultISR after a mistake, so each case needs a fresh board.
    BootedBoard board{kMistakes};
    const auto make = [&] {
      board.call(mistake.routine, mistake.arguments[0], mistake.arguments[1], mistake.arguments[2]);
    };
    EXPECT_THAT(make,
                testing::ThrowsMessage<FirmwareFault>(testing::AllOf(
                    HasSubstr(mistake.message), testing::EndsWith(" in "s + mistake.routine))));
    // The extra 1000 cycles show that the handler keeps control and does not return to the
    // routine.
    board.runFor(1000);
    EXPECT_EQ(board.currentFunction(), "FaultISR") << mistake.message;
  }
}

// Together with the readAfter2 case above, this fixes the limit: two clocks after the gate opens
// are too few, three are enough.
TEST(Core, AllowsAnAccessThreeClocksAfterTheGateOpens) {
  BootedBoard board{kMistakes};
  EXPECT_EQ(board.call("readAfter3", kRcgcUart, 1, kUartFlags).as<int>(), 0x90);
}

TEST(Core, FaultsOnFloatingPointUntilItIsEnabled) {
  Board board{image(kMistakes)};
  // The message must name the routine's own address, so its very first instruction has to be the
  // one that faults.
  const uint32_t address = board.image().symbol("useFloatingPoint").address;
  EXPECT_THAT([&] { board.call("useFloatingPoint"); },
              faultsWith(fmt::format("before CPACR allows it, at {:#010x}", address)));
  EXPECT_EQ(board.currentFunction(), "FaultISR");

  EXPECT_NO_THROW(BootedBoard{kMistakes}.call("useFloatingPoint"));
}

TEST(Core, ReportsAStackPointerBelowItsArea) {
  BootedBoard board{kMistakes};
  // This is the number of bytes left between the stack pointer and the low end of the stack array.
  // Using exactly that many reaches the full depth of 4096, and one word more falls below the
  // array.
  const uint32_t room = board.core().stackPointer() - board.image().symbol("pui32Stack").address;
  board.call("useStack", room);
  EXPECT_EQ(board.core().deepestStack(), 4096);
  EXPECT_THAT([&] { board.call("useStack", room + 4); }, faultsWith("below pui32Stack"));
}

TEST(Core, AnInterruptTakesItsFrameAndItsCycles) {
  Board board{image("Tessaglow_v13")};
  board.runTo("ADC0_SS3_ISR");
  // Read on entry, before the handler pushes anything, so the difference is the hardware's frame
  // alone: 104 bytes are 26 words, the long frame that also keeps floating-point registers.
  const uint32_t inHandler = board.core().stackPointer();
  board.runFor(500);
  ASSERT_EQ(board.currentFunction(), "main");
  EXPECT_EQ(board.core().stackPointer() - inHandler, 104);

  // 45 × 100 + 21 cycles begun here take in two conversions, each with entry, handler and return.
  // Each may also part a pair of loads, which costs one cycle more.
  const Cycles interrupted = board.call("delayUs", 100).cycles;
  // A direct call has no exception entry or return, so 12 cycles for each are added per
  // conversion.
  const Cycles handler = board.call("ADC0_SS3_ISR").cycles;
  EXPECT_THAT(interrupted - 4521 - 2 * (12 + handler + 12), testing::Le(2));
}

}  // namespace
}  // namespace sim
