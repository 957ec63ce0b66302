// The board's peripherals, driven register by register.

#include "tests/support/support.h"

namespace sim {
namespace {

// Each write list below is a whole set-up; a test leaves one of them out.
class Peripherals : public testing::Test {
 protected:
  // Each store is made by the simulated processor, through the image's poke routine. The halt
  // afterwards gives a clock gate opened by that store the three clocks it needs before the next
  // access. A leftOut of 0 skips nothing, as no list writes to address 0.
  static void setUp(Board& board, const std::vector<Write>& writes, uint32_t leftOut = 0) {
    for (const auto& [address, value] : writes) {
      if (address == leftOut) continue;
      board.call("poke", address, value);
      board.haltFor(3);
    }
  }
};

TEST_F(Peripherals, AByteNeedsTheUartAndItsPin) {
  const std::vector<Write> writes{{0x400FE618, 1},    {0x400FE608, 1},     {0x4000C024, 8},
                                  {0x4000C02C, 0x70}, {0x4000C030, 0x301}, {0x4000451C, 2},
                                  {0x40004420, 2},    {0x4000452C, 0x10},  {0x4000C000, 'x'}};
  // The first case, 0, is the complete set-up. The two clock gates are not among the others,
  // because without them the later writes would fault instead of merely losing the byte.
  for (const uint32_t leftOut :
       {0U, 0x4000C024U, 0x4000C02CU, 0x4000C030U, 0x4000451CU, 0x40004420U, 0x4000452CU}) {
    BootedBoard board{kMistakes};
    setUp(board, writes, leftOut);
    EXPECT_EQ(board.drainConsole(), leftOut == 0 ? "x" : "") << std::hex << leftOut;
  }
}

TEST_F(Peripherals, AnEdgeNeedsADigitalOutput) {
  for (const uint32_t leftOut : {0U, 0x40025400U, 0x4002551CU}) {
    BootedBoard board{kMistakes};
    setUp(board, {{0x400FE608, 0x20}, {0x40025400, 2}, {0x4002551C, 2}}, leftOut);
    board.call("validPulses", kPortFData, 2);
    // Only with both writes made do the pulses reach the LEDs and give runUntil something to
    // return within 2000 cycles.
    EXPECT_EQ(board.runUntil(board.now() + 2000).has_value(), leftOut == 0) << std::hex << leftOut;
  }
}

TEST_F(Peripherals, TheLedsReportPulsesThatAreNoBits) {
  // At 16 MHz a cycle lasts 62.5 ns, so these times are 3, 10, 16 and 4 cycles. The last case
  // raises the pin and never lowers it.
  const std::pair<const char*, const char*> kCases[] = {{"pulsesTooShort", "high for 187.5 ns"},
                                                        {"pulsesBetween0And1", "high for 625 ns"},
                                                        {"pulsesTooLong", "high for 1000 ns"},
                                                        {"pulsesTooClose", "low for only 250 ns"},
                                                        {"poke", "the line stays high"}};
  for (const auto& mistake : kCases) {
    BootedBoard board{kMistakes};
    board.call("LEDstripInit");
    const auto make = [&] {
      board.call(mistake.first, kPortFData, 2);
      // A line that stays high has no falling edge to be judged by, so time has to pass before the
      // fault can come.
      board.runFor(2000);
    };
    EXPECT_THAT(make, faultsWith(mistake.second));
  }
}

TEST_F(Peripherals, TheLedsLatchAfter50Microseconds) {
  BootedBoard board{kMistakes};
  board.call("LEDstripInit");
  board.call("Write_Level", 3);
  // With 750 cycles the gap stays under the 800 that make 50 µs, so both levels belong to one
  // redraw. Columns that got no data read as -1.
  board.runFor(750);
  board.call("Write_Level", 9);
  board.call("validPulses", kPortFData, 2);  // too few bits for the next LED

  const Redraw redraw = board.nextRedraw();
  EXPECT_THAT(redraw.levels(), ElementsAre(3, 9, -1, -1, -1, -1, -1, -1));
  EXPECT_EQ(redraw.time - redraw.pulses.back().fall, 800);
}

class Sequencer : public Peripherals {
 protected:
  enum Address : uint32_t {
    ACTSS = 0x40038000,
    RIS = 0x40038004,
    IM = 0x40038008,
    ISC = 0x4003800C,
    PSSI = 0x40038028,
    SSFIFO3 = 0x400380A8,
    AMSEL = 0x40024528,
    EN0 = 0xE000E100,
  };

  // The three different samples let a test tell which conversion a result came from.
  void SetUp() override {
    setUp(board, {{0x400FE608, 0x10},
                  {0x40024420, 8},
                  {AMSEL, 8},
                  {0x400FE638, 1},
                  {0x400380A4, 6},
                  {ACTSS, 8}});
    board.connect(repeating({100, 200, 300}));
  }

  // Going through setUp adds the halt of three clocks after the store.
  void poke(uint32_t address, uint32_t value) { setUp(board, {{address, value}}); }
  int peek(uint32_t address) { return board.call("peek", address).as<int>(); }

  void convert() {
    // This write starts one conversion, and the 100 cycles after it are enough for it to finish.
    poke(PSSI, 8);
    board.runFor(100);
  }

  BootedBoard board{kMistakes};
};

TEST_F(Sequencer, KeepsItsFirstResultAndItsStatus) {
  convert();
  convert();
  // The second conversion used up the 200 but did not replace the unread 100. Reading the result
  // leaves the status set, and only the write to ISC clears it.
  EXPECT_EQ(peek(SSFIFO3), 100);
  EXPECT_EQ(peek(RIS), 8);
  poke(ISC, 8);
  EXPECT_EQ(peek(RIS), 0);
  convert();
  EXPECT_EQ(peek(SSFIFO3), 300);
}

TEST_F(Sequencer, ConvertsOnlyWhileOnAndSeesOnlyAnAnalogPin) {
  poke(ACTSS, 0);
  convert();
  EXPECT_EQ(peek(RIS), 0);

  poke(ACTSS, 8);
  poke(AMSEL, 0);
  convert();
  EXPECT_EQ(peek(RIS), 8);
  // The conversion still completes and sets its status, but a pin that is not analog reads as 0
  // instead of the signal.
  EXPECT_EQ(peek(SSFIFO3), 0);
}

TEST_F(Sequencer, AnInterruptStaysPendingOnceItHasPassedTheMask) {
  // Bit 17 enables interrupt 17, whose vector is entry 16 + 17 = 33. The braces turn the
  // enumerator into a plain uint32_t for the call.
  const auto enableCycles = [&] { return board.call("poke", uint32_t{EN0}, 1 << 17).cycles; };
  convert();
  // The order matters: opening the mask while the status is set makes the interrupt pending, and
  // neither clearing the status nor closing the mask takes that back.
  poke(IM, 8);
  poke(ISC, 8);
  poke(IM, 0);

  // The store and its return take 3 cycles; the empty handler, with entry and return, 26.
  const uint32_t stackPointer = board.core().stackPointer();
  EXPECT_EQ(enableCycles(), 3 + 26);
  EXPECT_EQ(board.image().symbol("pui32Stack").address + 4096 - board.core().deepestStack(),
            stackPointer - 32);  // no floating point so far, so the short frame

  convert();  // masked
  EXPECT_EQ(enableCycles(), 3);
}

}  // namespace
}  // namespace sim
