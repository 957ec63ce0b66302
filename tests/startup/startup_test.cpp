// The vector table, and the way from reset to main.

#include "sim/memory_map.h"
#include "tests/support/support.h"

namespace sim {
namespace {

// Checks the image's vector table, the memory that main finds, and the state after a fault.
// Expected addresses come from the image's symbols, so they follow the linker's layout. Write
// recording begins just before the stretch under test, so the list holds that stretch alone.
TEST(Startup, VectorTableLeadsToTheHandlers) {
  Board board{image("Tessaglow_v13")};
  const auto thumb = [&](const char* name) { return board.image().symbol(name).address | 1; };
  const Symbol stack = board.image().symbol("pui32Stack");

  // Entries default to IntDefaultHandler, and the exceptions are then written over it. Entry 0 is
  // the initial stack pointer, the end of the stack array. Code addresses have bit 0 set for Thumb
  // state, and the ranges set to zero below include both ends.
  std::vector<uint32_t> expected(155, thumb("IntDefaultHandler"));
  expected[0] = stack.address + 4096;
  expected[1] = thumb("ResetISR");
  expected[2] = thumb("NmiSR");
  expected[3] = thumb("FaultISR");
  expected[33] = thumb("ADC0_SS3_ISR");
  for (const auto& [first, last] : std::vector<std::pair<int, int>>{
           {7, 10}, {13, 13}, {57, 58}, {68, 69}, {80, 83}, {88, 107}, {123, 124}, {130, 131}}) {
    std::fill(expected.begin() + first, expected.begin() + last + 1, 0);
  }

  EXPECT_EQ(board.image().symbol("g_pfnVectors").address, 0);
  EXPECT_EQ(board.read<uint32_t>("g_pfnVectors"), expected);
  EXPECT_EQ(stack.size, 4096);
  EXPECT_EQ(stack.address % 8, 0);
}

TEST(Startup, MainFindsItsDataInitialisedAndNothingElseTouched) {
  Board board{image("Tessaglow_v13")};
  const auto at = [&](const char* name) { return board.image().symbol(name).address; };
  const auto bytes = [&](uint32_t from, uint32_t to) {
    return board.read<uint8_t>(from, to - from);
  };
  const auto garbage = bytes(at("end"), kSram.end());
  // Memory starts without a single zero byte, so zeros found later in the .bss area must have been
  // written by the startup code.
  ASSERT_THAT(bytes(kSram.base, kSram.end()), Each(testing::Ne(0)));

  const auto writes = recordWrites(board);
  board.runTo("main");

  EXPECT_EQ(at("__data_start__"), kSram.base);
  EXPECT_EQ(at("__bss_start__"), at("__data_end__"));
  EXPECT_EQ(at("end"), at("__bss_end__"));
  EXPECT_THAT(board.read<int8_t>("A"), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
  EXPECT_EQ(bytes(kSram.base, at("__data_end__")),
            board.read<uint8_t>(at("__data_load__"), at("__data_end__") - kSram.base));
  EXPECT_THAT(bytes(at("__bss_start__"), at("__bss_end__")), Each(0));
  EXPECT_EQ(bytes(at("end"), kSram.end()), garbage);

  // The one recorded write gives full access to coprocessors 10 and 11, the floating-point unit.
  EXPECT_THAT(*writes, ElementsAre(Write{0xE000ED88, 0x00F00000}));
  EXPECT_FALSE(board.core().interruptsMasked());
  EXPECT_EQ(board.core().stackPointer() % 8, 0);
  EXPECT_LE(board.core().deepestStack(), 16);
}

TEST(Startup, AFaultStopsEverythingInFaultISR) {
  Board board{image("Tessaglow_v13")};
  // The first redraw shows that main is at work, and taking the console text clears what was sent
  // before the fault.
  board.nextRedraw();
  board.takeConsole();
  const auto writes = recordWrites(board);
  const uint32_t nowhere = 0x30000000;

  EXPECT_THAT([&] { board.call("screenUpdate", nowhere); }, faultsWith("in screenUpdate"));
  board.runFor(cyclesIn(0.1));

  EXPECT_EQ(board.currentFunction(), "FaultISR");
  EXPECT_THAT(*writes, IsEmpty());  // no LED bit, no byte, and no run of the sample handler
}

}  // namespace
}  // namespace sim
