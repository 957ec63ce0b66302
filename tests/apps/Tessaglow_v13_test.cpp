// Tessaglow_v13 as it is used: sound in, bars out.

#include "tests/support/support.h"

namespace sim {
namespace {

// Feeds the whole image with tones, constant codes and noise, and checks the bars and the timing
// of its redraws. Each case starts a fresh board, so nothing carries over from the case before. A
// bin is 16e6 / 1954 / 64, or about 128 Hz, wide.
constexpr double kBinHertz = 16e6 / 1954 / 64;

TEST(Tessaglow_v13, AToneLightsItsColumnAloneBlockAfterBlock) {
  // The first and last bin of each band; bin 32 would depend on the tone's phase.
  for (const size_t bin :
       {1U, 4U, 5U, 8U, 9U, 12U, 13U, 16U, 17U, 20U, 21U, 24U, 25U, 28U, 29U, 31U}) {
    Board board{image("Tessaglow_v13")};
    board.connect(tone(static_cast<double>(bin) * kBinHertz, /*codes=*/700));
    Levels expected{};
    // Four bins share a column: 5 to 8 all give (bin - 1) / 4 = 1.
    expected[(bin - 1) / 4] = 14;
    for (int block = 0; block < 20; ++block) {
      ASSERT_EQ(board.nextRedraw().levels(), expected) << "bin " << bin << ", block " << block;
    }
  }
}

TEST(Tessaglow_v13, SilenceShowsNothingAtAnyBias) {
  const std::pair<int, float> kBiases[] = {{0, 116}, {1400, 0}, {2048, 54}, {4095, 224}};
  for (const auto& [code, mean] : kBiases) {
    Board board{image("Tessaglow_v13")};
    board.connect(constant(code));
    EXPECT_THAT(board.nextRedraw().levels(), Each(0)) << code;
    EXPECT_EQ(board.read<float>("fftabs")[0], mean);
  }
}

TEST(Tessaglow_v13, KeepsItsRedrawRate) {
  const std::pair<Signal, double> kRates[] = {{noise(), 72}, {constant(kRestCode), 76}};
  for (const auto& [input, redrawsPerSecond] : kRates) {
    Board board{image("Tessaglow_v13")};
    board.connect(input);
    const Cycles start = board.nextRedraw().time;
    for (int i = 0; i < 19; ++i) board.nextRedraw();
    // The start is taken at the first redraw, so booting does not count. The loop's 19 redraws and
    // this one make 20 periods.
    EXPECT_GE(20 / secondsIn(board.nextRedraw().time - start), redrawsPerSecond);
  }
}

}  // namespace
}  // namespace sim
