// Inputs whose result is known by heart, and what is special about single images' sampling.

#include <cmath>
#include <numbers>

#include "tests/support/support.h"

namespace sim {
namespace {

// One period of n codes with `bin` cycles in it.
std::vector<int> cosine(int bin, int n, double codes) {
  std::vector<int> block;
  block.reserve(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    // lround takes halves away from zero, so the cast drops nothing. With bin at n / 2 the cosine
    // only alternates: cosine(64, 128, 1050) gives the rest code plus 1050, then minus 1050, and
    // so on.
    const double swing = codes * std::cos(2 * std::numbers::pi * bin * j / n);
    block.push_back(kRestCode + static_cast<int>(std::lround(swing)));
  }
  return block;
}

// Each of the codes `times` times in a row.
std::vector<int> steps(size_t times, std::initializer_list<int> codes) {
  std::vector<int> block;
  // steps(16, {2240, 1400}) is 32 codes, which is one column's share of a 256-code block, so both
  // halves are averaged into each column.
  for (const int code : codes) block.insert(block.end(), times, code);
  return block;
}

TEST(Examples, GiveTheirLevels) {
  // Expected levels are worked out by hand, not taken from image_rules. For Tessaglow_v9, 220
  // codes / 10.5 is a magnitude of 20, halved to level 10. For Tessaglow_v10, 100 units in one bin
  // are averaged over eight bins: 100 / 8 = 12.
  const struct {
    const char* image;
    std::vector<int> codes;
    Levels levels;
  } kCases[] = {
      {"Tessaglow_v13", {4095, 0}, {0, 0, 0, 0, 0, 0, 0, 15}},
      {"Tessaglow_v12", {2048}, {0, 0, 0, 0, 0, 0, 0, 0}},
      // 1,050 codes are 100 sample units.
      {"Tessaglow_v10", cosine(7, 128, 1050), {12, 0, 0, 0, 0, 0, 0, 0}},
      {"Tessaglow_v10", cosine(8, 128, 1050), {0, 12, 0, 0, 0, 0, 0, 0}},
      {"Tessaglow_v10", cosine(63, 128, 1050), {0, 0, 0, 0, 0, 0, 0, 12}},
      {"Tessaglow_v10", cosine(64, 128, 1050), {0, 0, 0, 0, 0, 0, 0, 0}},
      {"Tessaglow_v9", cosine(3, 16, 220), {0, 0, 10, 0, 0, 0, 0, 0}},
      {"Tessaglow_v9", {2744, 56}, {0, 0, 0, 0, 0, 0, 0, 15}},  // a magnitude of 256
      {"Tessaglow_v8", {4095}, {8, 15, 15, 15, 15, 15, 15, 15}},
      {"Tessaglow_v8", {0, 0, 1568, 1567, 1232, 1233, 1400, 2240}, {4, 8, 1, 0, 1, 0, 0, 5}},
      {"Tessaglow_v7", cosine(3, 16, 220), {0, 0, 0, 10, 0, 0, 0, 0}},
      {"Tessaglow_v7", {4095}, {15, 0, 0, 0, 0, 0, 0, 0}},
      {"Tessaglow_v5", {1694}, {14, 0, 0, 0, 0, 0, 0, 0}},
      {"Tessaglow_v5", {2744}, {15, 0, 0, 0, 0, 0, 0, 0}},
      // Magnitudes 253, 2, 0, 1, and 59, 128, 0, 52.
      {"Tessaglow_v3", {4095}, {15, 15, 0, 0, 0, 0, 0, 0}},
      {"Tessaglow_v3", steps(4, {4095, 0}), {14, 14, 15, 15, 0, 0, 13, 13}},
      {"Tessaglow_v4",
       steps(128, {1400, 1483, 1484, 1316, 2240, 50, 0, 4095}),
       {0, 0, 1, 1, 10, 15, 15, 15}},
      {"Tessaglow_v1", steps(16, {2240, 1400}), {5, 5, 5, 5, 5, 5, 5, 5}},
      {"Tessaglow",
       steps(32, {1560, 1550, 1549, 1728, 2894, 4095, 210, 0}),
       {8, 8, 0, 9, 15, 15, 0, 0}},
  };
  for (const auto& [name, codes, levels] : kCases) {
    // Each row gets its own board, so no row starts with another's samples or lights.
    Board board{image(name)};
    board.connect(repeating(codes));
    EXPECT_EQ(board.nextRedraw().levels(), levels) << name << ", from code " << codes[0];
  }
}

TEST(Examples, GiveTheirSamples) {
  // Stops at the function that first uses the block, so the buffer is read as the sampling left
  // it. The codes have to be connected before the run.
  const auto firstBlock = [](Board& board, std::vector<int> codes, const char* firstUser) {
    board.connect(repeating(std::move(codes)));
    board.runTo(firstUser);
  };
  using Complex = std::complex<float>;

  Board coarse{image("Tessaglow_v13")};
  firstBlock(coarse, {0, 1388, 1389, 1411, 1412, 2048, 4095}, "fft");
  // The division by 12 is in whole numbers and drops towards zero: 1389 and 1411 are both 11 codes
  // from 1400 and give 0, while 1388 and 1412 give -1 and 1. Comparing a complex value with a
  // plain float also requires its imaginary part to be 0.
  EXPECT_THAT(coarse.read<Complex>(coarse.image().symbol("q").address, 7),
              ElementsAre(-116.0F, -1.0F, 0.0F, 0.0F, 1.0F, 54.0F, 224.0F));

  Board fine{image("Tessaglow_v10")};
  firstBlock(fine, {0, 1399, 1421, 4088, 4095}, "fft");
  // Here the fraction survives: 1399 gives -1 / 10.5, and 4095 gives 2695 / 10.5.
  EXPECT_THAT(fine.read<Complex>(fine.image().symbol("q").address, 5),
              ElementsAre(-133.333328F, -0.0952381F, 2.0F, 256.0F, 256.666656F));

  Board bytes{image("Tessaglow_v2")};
  firstBlock(bytes, {0, 45, 56, 57, 1390, 1410, 2733, 2744, 4095}, "screenUpdate");
  // Samples are limited to a signed byte. Code 45 comes to -129 and is held at -128, 57 comes to
  // -127.9 and drops to -127, and 2744 comes to 128 and is held at 127.
  EXPECT_THAT(bytes.read<int8_t>(bytes.image().symbol("Samples").address, 9),
              ElementsAre(-128, -128, -128, -127, 0, 0, 126, 127, 127));
}

// The bound on a block, and the pause before its next conversion, both rest on this.
TEST(Sampling, TheSlowestHandlersLeaveRoomInTheShortestPeriod) {
  constexpr Cycles kEntryAndReturn = 24;
  for (const char* name : {"Tessaglow_v4", "Tessaglow_v3"}) {
    Board board{image(name)};
    board.connect(constant(4001));
    board.runTo("screenUpdate");
    // 977 is the timer's load value of 976 plus one. Three quarters of it is 732, so the handler's
    // own cycles must stay below 708.
    EXPECT_LT(board.call("ADC0_SS3_ISR").cycles + kEntryAndReturn, 977 * 3 / 4) << name;
  }
}

// Tries a pass that ends at each cycle around a conversion, with each way of keeping the handler
// out.
TEST(Sampling, ABlockIsConsecutiveWhereverThePassEnds) {
  // Both images sample consecutively, but one masks the interrupt at the converter and the other
  // with PRIMASK.
  const struct {
    const char* image;
    Cycles period;
    size_t blockSize;
  } kCases[] = {{"Tessaglow_v13", 1954, 64}, {"Tessaglow_v3", 977, 8}};

  for (const auto& [name, period, blockSize] : kCases) {
    Board board{image(name)};
    std::vector<Cycles> conversions;
    board.connect([&](Cycles time) {
      conversions.push_back(time);
      return kRestCode;
    });
    board.runTo("screenUpdate");
    const Cycles start = board.now();
    // Measured once and reused for every phase. That holds because the input stays at the rest
    // code, so the redraws are alike.
    const Cycles redrawCycles = board.nextRedraw().pulses.back().fall - start;
    board.runTo("screenUpdate");

    for (Cycles phase = period - 120; phase < period + 40; ++phase) {
      // Puts the end of the redraw `phase` cycles past a whole number of periods after the last
      // conversion. If that end would come 2000 cycles after it with a period of 977, the
      // remainder is 46; for phase 977 the halt is 1908 and the end moves to 3908 = 4 * 977. The
      // extra period keeps the halt positive, as phase alone can be smaller than the remainder.
      board.haltFor(period + phase - (board.now() + redrawCycles - conversions.back()) % period);
      // The halt above needs the last conversion of the previous block, so the list is cleared
      // only after it.
      conversions.clear();
      board.runTo("screenUpdate");
      // A conversion that was made but not stored would show as one too many.
      ASSERT_EQ(conversions.size(), blockSize) << name << ", phase " << phase;
      // With the count already right, the span shows that no period was skipped: 7 * 977 = 6839
      // cycles for Tessaglow_v3.
      ASSERT_EQ(conversions.back() - conversions.front(), (blockSize - 1) * period);
    }
  }
}

TEST(Sampling, Tessaglow_v3RunsItsStartUpTestWithInterruptsMasked) {
  Board board{image("Tessaglow_v3")};
  board.runTo("q15_spectrum_fix_fft");
  EXPECT_TRUE(board.core().interruptsMasked());
}

TEST(Sampling, Tessaglow_v5PollsAtAbout2800Hertz) {
  Board board{image("Tessaglow_v5")};
  std::vector<Cycles> conversions;
  board.connect([&](Cycles time) {
    conversions.push_back(time);
    return 4001;
  });
  board.nextRedraw();

  // Sixteen conversions fill the first block, so these 15 intervals all lie within it and no pass
  // falls between them.
  EXPECT_NEAR(15 / secondsIn(conversions.at(15) - conversions.at(0)), 2800, 100);
}

}  // namespace
}  // namespace sim
