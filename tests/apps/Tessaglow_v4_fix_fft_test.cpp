// The Q7 unit, called inside Tessaglow_v4.

#include "tests/support/fixed_fft_checks.h"

namespace sim {
namespace {

using Bytes = std::vector<int8_t>;

// Calls the image's 8-bit routines on a booted board and compares their results and in-place
// changes with fixed values and a reference. The one-array form is checked against the two-array
// form, so a fault in fix_fft can also show in the tests of fix_fftr.
class Q7 : public testing::Test {
 protected:
  std::pair<Bytes, int> fftr(Bytes f, int m, int inverse) {
    const int result = board.call("fix_fftr", f, m, inverse).as<int>();
    return {f, result};
  }

  BootedBoard board{"Tessaglow_v4"};
  FixedFft<int8_t> fft{board, "fix_fft", 8};
};

TEST_F(Q7, TableFollowsItsFormula) {
  const Bytes sine = board.read<int8_t>("Sinewave");
  // Three quarters of a 256-step period: the peak is at 64, and 191 is the last step before the
  // trough.
  ASSERT_EQ(sine.size(), 192);
  for (size_t k = 0; k < 192; ++k) ASSERT_EQ(sine[k], reference::fixedSine(8, int(k))) << k;
  EXPECT_THAT((Bytes{sine[58], sine[64], sine[129], sine[191]}), ElementsAre(126, 127, -3, -127));
}

TEST_F(Q7, ProductRoundsHalfUp) {
  // The product is (a * b + 64) >> 7, kept in 8 bits: 63 gives 127 >> 7 = 0, and -128 times itself
  // gives 128, which wraps to -128.
  const int kCases[][3] = {{64, 1, 1},   {63, 1, 0},      {-64, 1, 0},       {3, -64, -1},
                           {64, 64, 32}, {127, 127, 126}, {-128, 127, -127}, {-128, -128, -128}};
  for (const auto& [a, b, product] : kCases) {
    EXPECT_EQ(board.call("FIX_MPY", a, b).as<int>(), product) << a << " × " << b;
  }
}

TEST_F(Q7, TransformGivesTheKnownResults) {
  const Bytes zeros(8);
  // Forward gives half the sum and half the difference, 60 and 40; the inverse below does not
  // halve.
  EXPECT_EQ(fft({100, 20}, {0, 0}, 1, 0), std::tuple(Bytes{60, 40}, Bytes{0, 0}, 0));
  EXPECT_EQ(fft({100, 20}, {0, 0}, 1, 1), std::tuple(Bytes{120, 80}, Bytes{0, 0}, 0));
  EXPECT_EQ(fft({100, 70, 0, -70, -100, -70, 0, 70}, zeros, 3, 0),
            std::tuple(Bytes{0, 48, 0, 0, 0, 0, 0, 48}, zeros, 0));
  EXPECT_EQ(fft({16, 0, 0, 0, 0, 0, 0, 0}, zeros, 3, 1), std::tuple(Bytes(8, 16), zeros, 0));
}

TEST_F(Q7, TransformAgreesWithTheReference) { fft.expectReferenceResults(); }

TEST_F(Q7, TransformRefusesOtherSizes) { fft.expectOtherSizesRefused(); }

TEST_F(Q7, OneArrayFormExchangesBeforeAForwardAndAfterAnInverseTransform) {
  // Where each of sixteen values comes from.
  const auto exchanged = [](const Bytes& f) {
    Bytes result;
    // The pairs 1 and 8, 3 and 10, 5 and 12, 7 and 14 change places. Doing it twice restores the
    // order, so one function serves both directions.
    for (const size_t from :
         {0U, 8U, 2U, 10U, 4U, 12U, 6U, 14U, 1U, 9U, 3U, 11U, 5U, 13U, 7U, 15U}) {
      result.push_back(f[from]);
    }
    return result;
  };
  const auto transformed = [&](const Bytes& f, int inverse) {
    // The array's first half is the imaginary part and its second half the real part, and the
    // result is joined in the same order.
    auto [re, im, result] = fft({f.begin() + 8, f.end()}, {f.begin(), f.begin() + 8}, 3, inverse);
    im.insert(im.end(), re.begin(), re.end());
    return im;
  };
  const Bytes f = randomValues<int8_t>(16, 3);
  EXPECT_EQ(fftr(f, 4, 0), std::pair(transformed(exchanged(f), 0), 0));
  EXPECT_EQ(fftr(f, 4, 1), std::pair(exchanged(transformed(f, 1)), 0));
  EXPECT_EQ(fftr(f, 1, 0), std::pair(f, 0));

  // Nine is the largest m: each half is a constant 64, whose average lands in the half's first
  // element.
  Bytes largest(512);
  largest[0] = largest[256] = 64;
  EXPECT_EQ(fftr(Bytes(512, 64), 9, 0), std::pair(largest, 0));
}

TEST_F(Q7, OneArrayFormLeavesWhatItRefusesUntouched) {
  const Bytes f = randomValues<int8_t>(2048, 1);
  for (const int m : {-32768, -1, 0, 10, 11, 16, 33}) {
    for (const int inverse : {0, 1}) EXPECT_TRUE(fftr(f, m, inverse) == std::pair(f, -1)) << m;
  }
}

}  // namespace
}  // namespace sim
