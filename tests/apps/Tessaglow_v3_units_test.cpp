// The Q15 unit and the decimal square root, called inside Tessaglow_v3.

#include <climits>
#include <cmath>

#include "tests/support/fixed_fft_checks.h"

namespace sim {
namespace {

using Shorts = std::vector<int16_t>;

// Calls the image's Q15 routines one by one on a booted board and compares what they return, or
// leave in their arrays, with fixed values, formulas and a reference. googletest builds a new
// fixture for each test, so no test sees memory that another has changed.
class Q15 : public testing::Test {
 protected:
  // The call changes this copy, so the caller's array can still be compared with the result.
  Shorts windowed(Shorts values, int n) {
    board.call("q15_spectrum_window", values, n);
    return values;
  }

  // Must stay ahead of fft, which is constructed from it.
  BootedBoard board{"Tessaglow_v3"};
  FixedFft<int16_t> fft{board, "q15_spectrum_fix_fft", 10};
};

TEST_F(Q15, TablesFollowTheirFormulas) {
  const Shorts sine = board.read<int16_t>("q15_spectrum_Sinewave");
  ASSERT_EQ(sine.size(), 1024);
  for (size_t k = 0; k < 1024; ++k) ASSERT_EQ(sine[k], reference::fixedSine(16, int(k))) << k;
  // The table spans one full period: 256 and 768 are its peaks, and 513 lies just past the half
  // period.
  EXPECT_THAT((Shorts{sine[7], sine[256], sine[513], sine[768]}),
              ElementsAre(1406, 32767, -201, -32767));

  const Shorts amplitudes = board.read<int16_t>("q15_spectrum_Loudampl");
  ASSERT_EQ(amplitudes.size(), 100);
  for (size_t i = 0; i < 100; ++i) {
    // Entry i is i decibels below full scale, rounded down: entry 20 is 3276.7 cut to 3276.
    ASSERT_EQ(amplitudes[i], std::floor(32767 / std::pow(10, static_cast<double>(i) / 20))) << i;
  }
}

TEST_F(Q15, TransformGivesTheKnownResults) {
  const Shorts zeros(8);
  const Shorts re{48, 12, 0, 12, 0, 12, 0, 12};
  const Shorts im{0, -31, -1, -6, 0, 5, 1, 30};
  // A forward transform divides by the length. Bin 0 would be 400 / 8 = 50 in exact arithmetic;
  // the 48 shows what the fixed-point stages lose, and the inverse below does not win it back.
  EXPECT_EQ(fft({100, 100, 100, 100, 0, 0, 0, 0}, zeros, 3, 0), std::tuple(re, im, 0));
  EXPECT_EQ(fft(re, im, 3, 1),
            std::tuple(Shorts{92, 99, 97, 96, 4, -1, -1, -2}, Shorts{-6, 0, 1, -1, 4, 0, 1, 1}, 0));
  EXPECT_EQ(fft(Shorts(8, 32767), zeros, 3, 0),
            std::tuple(Shorts{32761, 0, 0, 1, 1, 0, 0, -1}, Shorts{0, -2, -1, -1, 0, 0, 1, 1}, 0));
  EXPECT_EQ(fft({16383, 0, 0, 0, 0, 0, 0, 0}, zeros, 3, 1), std::tuple(Shorts(8, 16383), zeros, 0));
  // The last result counts the halvings that kept an inverse transform in range: 16383 passes as
  // it is, but -16384 is halved once to -8192.
  EXPECT_EQ(fft({-16384, 0, 0, 0, 0, 0, 0, 0}, zeros, 3, 1),
            std::tuple(Shorts(8, -8192), zeros, 1));
}

TEST_F(Q15, TransformAgreesWithTheReference) { fft.expectReferenceResults(); }

TEST_F(Q15, TransformRefusesOtherSizes) { fft.expectOtherSizesRefused(); }

TEST_F(Q15, WindowMirrorsItsFirstHalf) {
  // The weights are (1 - cos(2πi / 8)) / 2 for i = 0 to 3, then the same backwards. For i = 1 that
  // is 0.146 of 32767, about 4799.
  EXPECT_THAT(windowed(Shorts(8, 32767), 8),
              ElementsAre(0, 4799, 16383, 27968, 27968, 16383, 4799, 0));
  // Two mirrored pairs cover only four of the five values, so the last one stays as it was.
  EXPECT_THAT(windowed(Shorts(5, 32767), 5), ElementsAre(0, 11244, 11244, 0, 32767));
  EXPECT_THAT(windowed({-5, 5, 5}, 2), ElementsAre(-1, 0, 5));
  EXPECT_EQ(windowed(Shorts(1024, -32768), 1024)[511], -32767);

  const Shorts data = randomValues<int16_t>(2048, 1);
  // The array is long enough for all these lengths, so a routine that wrongly accepted one would
  // show up as changed data.
  for (const int n : {-2, 0, 1, 1025, 2048}) EXPECT_TRUE(windowed(data, n) == data) << n;
}

TEST_F(Q15, DecibelsChangeMidwayBetweenSteps) {
  // The border between two steps lies midway between their squares. For the table's 32767 and
  // 29203 that is at about 31036.2, so 31037 still gives 0 and 31036 gives -1.
  const int kCases[][3] = {{32767, 0, 0},  {-32768, -32768, 0}, {31037, 0, 0},  {31036, 0, -1},
                           {0, 27661, -1}, {0, -27660, -2},     {15555, 0, -6}, {1000, 0, -30},
                           {60, 80, -50},  {2, 0, -81},         {1, 0, -85},    {0, 0, -90}};
  for (const auto& [re, im, decibels] : kCases) {
    EXPECT_EQ(board.call("q15_spectrum_db_from_ampl", re, im).as<int>(), decibels)
        << re << " " << im;
  }
}

TEST_F(Q15, LoudnessIsOffsetAndCapped) {
  // The offset is 6 * (scaleShift + 1), and the cap is 0, or 10 for a positive shift. With shift 1
  // an amplitude of 1000 gives -30 + 12 = -18, while full scale would give 12 and stops at 10. For
  // INT_MAX the sum and the product wrap in 32 bits and the offset comes to 0.
  const std::pair<int, Shorts> kCases[] = {{0, {0, 0, -24, -84, 99}},
                                           {1, {10, 6, -18, -78, 99}},
                                           {3, {10, 10, -6, -66, 99}},
                                           {-1, {0, -6, -30, -90, 99}},
                                           {INT_MAX, {0, -6, -30, -90, 99}}};
  for (const auto& [scaleShift, expected] : kCases) {
    // Only four values are asked for, so the fifth must keep its 99.
    Shorts loud(5, 99);
    board.call("q15_spectrum_fix_loud", loud, Shorts{32767, 0, 1000, 0}, Shorts{0, 16384, 0, 0}, 4,
               scaleShift);
    EXPECT_EQ(loud, expected) << scaleShift;
  }
}

TEST_F(Q15, ScalingWrapsAndSurvivesEveryDivisor) {
  // The product wraps at 32 bits: 70000 * 70000 is 4900000000, which leaves 605032704. Division
  // cuts towards zero, so -7 / 2 gives -3, and a zero divisor gives 0.
  const int kCases[][4] = {{1000, 3, 4, 750},
                           {-7, 1, 2, -3},
                           {5, 5, 0, 0},
                           {5, 5, -1, -25},
                           {70000, 70000, 1, 605032704},
                           {INT_MIN, 1, -1, INT_MIN}};
  for (const auto& [value, numer, denom, result] : kCases) {
    EXPECT_EQ(board.call("q15_spectrum_iscale", value, numer, denom).as<int>(), result);
  }
}

TEST_F(Q15, DotProductLimitsItsSumButNotItsProducts) {
  // Each product is shifted down by 15 bits and kept in 16, and the sum is limited to ±32767. So
  // -32768 times itself, which should be 32768, wraps to -32768 and then counts as -32767.
  const struct {
    Shorts a;
    Shorts b;
    int result;
  } kCases[] = {{{16384, 16384}, {16384, 16384}, 16384},
                {Shorts(3, 32767), Shorts(3, 32767), 32767},
                {Shorts(3, -32768), Shorts(3, 32767), -32767},
                {{-32768}, {-32768}, -32767},
                {{-1}, {1}, -1},
                {{}, {}, 0}};
  for (auto [a, b, result] : kCases) {
    EXPECT_EQ(board.call("q15_spectrum_fix_dot", a, b, static_cast<int>(a.size())).as<int>(),
              result);
  }
}

TEST(DecimalRoot, CarriesTheRoundingOfItsPlaces) {
  BootedBoard board{"Tessaglow_v3"};
  const std::pair<int, double> kPowers[] = {
      {0, 1}, {8, 1e8}, {-1, 0.1}, {-3, 0.0010000000000000002}, {-8, 1.0000000000000005e-8}};
  // The comparison is exact, so a change in the order of the image's floating-point steps can show
  // here.
  for (const auto& [exponent, power] : kPowers) {
    EXPECT_EQ(board.call("powerOfTen", exponent).as<double>(), power);
  }
  // Roots stop at eight decimal places and are not rounded up, so 0.01 ends just above 0.09999999
  // instead of at 0.1. Negative input and NaN give 0.
  const std::pair<double, double> kRoots[] = {{2, 1.41421356},
                                              {3, 1.7320508000000003},
                                              {99, 9.94987437},
                                              {123456.789, 351.36418286},
                                              {0.25, 0.5},
                                              {0.5, 0.7071067799999999},
                                              {0.01, 0.09999999000000002},
                                              {0.000001, 0.0009999900000000005},
                                              {2147395600, 46340},
                                              {2147483648, 46340.95001184001},
                                              {1e18, 1e9},
                                              {0, 0},
                                              {-4, 0},
                                              {NAN, 0}};
  for (const auto& [a, root] : kRoots)
    EXPECT_EQ(board.call("squareRoot", a).as<double>(), root) << a;
}

TEST(DecimalRoot, HasTheIntegerRootAsItsWholePart) {
  BootedBoard board{"Tessaglow_v3"};
  for (const double k : {1, 2, 9, 10, 99, 100, 253, 1000, 9999, 32768, 46340}) {
    // Tests the border from below: 99 gives 9.94987437, whose whole part is 9, while 100 must
    // reach 10.
    EXPECT_EQ(std::floor(board.call("squareRoot", k * k - 1).as<double>()), k - 1);
    EXPECT_EQ(std::floor(board.call("squareRoot", k * k).as<double>()), k);
  }
}

}  // namespace
}  // namespace sim
