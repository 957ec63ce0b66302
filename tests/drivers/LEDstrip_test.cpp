// What the LED driver puts on PF1.

#include <bitset>
#include <climits>

#include "tests/support/reference.h"
#include "tests/support/support.h"

namespace sim {
namespace {

class LedStrip : public testing::Test {
 protected:
  // The board has booted by now, as members are constructed before SetUp runs.
  void SetUp() override { board.call("LEDstripInit"); }

  Redraw draw(std::vector<int8_t> levels) {
    board.call("screenUpdate", levels);
    return board.nextRedraw();
  }

  // An image whose main leaves the pin alone; the driver is the same object in all.
  BootedBoard board{kMistakes};
};

std::string bitsOfColumn(int level) {
  const Leds leds = reference::ledsFor({level});
  std::string bits;
  for (const Colour& led : std::span(leds).first(16)) {
    // Bytes go out green, red, blue, and bitset's text starts with the highest bit. Sixteen LEDs
    // of 24 bits make 384 bits.
    for (const uint8_t byte : {led.green, led.red, led.blue})
      bits += std::bitset<8>(byte).to_string();
  }
  return bits;
}

TEST_F(LedStrip, EveryPhaseOfEveryFrameHasItsLength) {
  // The number of one bits at each level, a check on the reference that does not depend on the
  // driver.
  const int kOnes[] = {5, 10, 16, 22, 28, 33, 38, 43, 49, 55, 61, 67, 72, 77, 82, 87};
  for (int level = 0; level <= 15; ++level) {
    const std::string bits = bitsOfColumn(level);
    ASSERT_EQ(std::ranges::count(bits, '1'), kOnes[level]);

    board.call("Write_Level", level);
    const std::vector<Pulse> pulses = board.nextRedraw().pulses;

    ASSERT_EQ(pulses.size(), 384);
    for (size_t n = 0; n < 384; ++n) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", bit " << n);
      // Every ninth bit takes 22 cycles instead of 20. A one has the extra two in its high phase
      // (15 + 7), a zero in its low phase (6 + 16).
      const Cycles stretch = n % 9 == 8 ? 2 : 0;
      ASSERT_EQ(pulses[n].fall - pulses[n].rise, bits[n] == '1' ? 13 + stretch : 6);
      if (n == 383) continue;
      ASSERT_EQ(pulses[n + 1].rise - pulses[n].fall, bits[n] == '1' ? 7 : 14 + stretch);
    }
    // 384 * 20 cycles and 42 stretches of 2 make 7764; the low phase of the last bit, a zero, is
    // not counted: 7764 - 14 = 7750.
    EXPECT_EQ(pulses.back().fall - pulses.front().rise, 7750);
  }
}

TEST_F(LedStrip, SendsNothingForALevelOutOfRange) {
  const auto writes = recordWrites(board);
  // 256 would pass for 0 if the level were cut to a byte before the range check.
  for (const int level : {16, -1, -128, 255, 256, INT_MAX, INT_MIN})
    board.call("Write_Level", level);
  EXPECT_THAT(*writes, IsEmpty());
}

TEST_F(LedStrip, SendsTheColumnsInOrderAsOneStream) {
  const Redraw redraw = draw({3, 15, 0, 8, 12, 1, 5, 11});

  EXPECT_EQ(redraw.leds, reference::ledsFor({3, 15, 0, 8, 12, 1, 5, 11}));
  ASSERT_EQ(redraw.pulses.size(), 3072);
  for (size_t first = 384; first < 3072; first += 384) {
    // From the last fall of one column to the first rise of the next. The lower limit of 14 is the
    // usual low phase of a zero.
    const Cycles gap = redraw.pulses[first].rise - redraw.pulses[first - 1].fall;
    EXPECT_THAT(gap, testing::AllOf(testing::Ge(14), testing::Le(80)));
  }
}

TEST_F(LedStrip, AColumnThatIsNotSentShiftsTheRest) {
  draw({15, 15, 15, 15, 15, 15, 15, 14});
  // Only seven columns are sent, so each one after the gap moves up a place and the last position
  // keeps the 14 of the redraw before.
  EXPECT_THAT(draw({3, 5, 1, 16, 2, 0, 7, 9}).levels(), ElementsAre(3, 5, 1, 2, 0, 7, 9, 14));
  // Six columns are sent this time, and the last two positions still show 9 and 14. The test
  // depends on the order of these three draws.
  EXPECT_THAT(draw({-1, -128, 4, 4, 4, 4, 4, 4}).levels(), ElementsAre(4, 4, 4, 4, 4, 4, 9, 14));
}

}  // namespace
}  // namespace sim
