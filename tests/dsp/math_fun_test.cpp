// The floating-point transform and the square root, called inside Tessaglow_v13.

#include <bit>
#include <climits>
#include <numbers>

#include "tests/support/reference.h"
#include "tests/support/support.h"

namespace sim {
namespace {

using reference::Complex;
using Points = std::vector<Complex>;

// Unlike ==, this tells 0 from -0.
std::vector<uint64_t> bitsOf(const Points& points) {
  std::vector<uint64_t> bits;
  for (const Complex point : points) bits.push_back(std::bit_cast<uint64_t>(point));
  return bits;
}

// The fixed seed gives the same points on every run, and the braces draw each real part before its
// imaginary one.
Points randomPoints(size_t n) {
  std::mt19937 random{1};
  std::uniform_real_distribution<float> part{-256, 256};
  Points points(n);
  for (Complex& point : points) point = {part(random), part(random)};
  return points;
}

class MathFun : public testing::Test {
 protected:
  // The routine works in place, so the by-value copy takes the result and the caller keeps its
  // input to compare with. The scratch area must be as long as the points.
  Points transformed(Points points) {
    Points scratch(points.size());
    board.call("fft", points, static_cast<int>(points.size()), scratch);
    return points;
  }

  float root(int number) { return board.call("sqrt", number).as<float>(); }

  BootedBoard board{"Tessaglow_v13"};
};

TEST_F(MathFun, TransformAgreesWithADirectDft) {
  for (const size_t n : {2U, 16U, 64U, 128U}) {
    const Points points = randomPoints(n);
    const Points bins = transformed(points);
    for (size_t k = 0; k < n; ++k) {
      std::complex<double> exact;
      for (size_t j = 0; j < n; ++j) {
        const double turns = static_cast<double>(j * k) / static_cast<double>(n);
        // The angle is positive, so bin k is the sum of points[j] times e^(+2πi·jk/n).
        exact += std::complex<double>(points[j]) * std::polar(1.0, 2 * std::numbers::pi * turns);
      }
      // The five-digit roots cost up to 3e-4 of a bin, and the bins reach some 5,000.
      EXPECT_LT(std::abs(std::complex<double>(bins[k]) - exact), 2) << n << " points, bin " << k;
    }
  }
}

TEST_F(MathFun, TransformRoundsAsIfEveryTwiddleWereAPower) {
  // The reference transform builds its twiddles from these roots, so the tables must match to the
  // bit before the results can.
  EXPECT_EQ(bitsOf(board.read<Complex>("W")), bitsOf(reference::rootsOfUnity()));
  for (size_t n = 2; n <= 512; n *= 2) {
    // Equal points cancel to zero in every bin but the first, which, like the input of negative
    // zeros, brings out the sign of a zero.
    for (const Points& points : {randomPoints(n), Points(n, {-0.0F, -0.0F}), Points(n, -54)}) {
      EXPECT_EQ(bitsOf(transformed(points)), bitsOf(reference::fft(points))) << n << " points";
    }
  }
}

TEST_F(MathFun, TransformLeavesOtherSizesUntouched) {
  const Points original = randomPoints(1024);
  // The arrays hold 1024 points whatever n says, and both start out equal to the original, so a
  // stray write to either one shows.
  for (const int n : {INT_MIN, -4, 0, 1, 3, 48, 513, 1024}) {
    Points points = original;
    Points scratch = original;
    board.call("fft", points, n, scratch);
    EXPECT_TRUE(points == original && scratch == original) << n;
  }
}

TEST_F(MathFun, PowerAndLogarithm) {
  const Complex base{0.99518F, 0.098017F};
  for (const int n : {-3, 0, 1, 2, 31, 255}) {
    EXPECT_EQ(board.call("power", base, n).as<Complex>(), reference::power(base, n)) << n;
  }
  // The logarithm is rounded down, as 63 gives 5 and 64 gives 6, and zero or less gives 0.
  const std::pair<int, int> kLogarithms[] = {{-8, 0}, {0, 0},  {1, 0},   {2, 1},
                                             {63, 5}, {64, 6}, {512, 9}, {INT_MAX, 30}};
  for (const auto& [n, logarithm] : kLogarithms) {
    EXPECT_EQ(board.call("Log2n", n).as<int>(), logarithm) << n;
  }
}

TEST_F(MathFun, SquareRootIsWhereNewtonsIterationSettles) {
  // As a float, INT_MAX becomes 2^31, so its root is 2^15 times that of 2 and has the same
  // fraction bits, 0x3504F3.
  const std::pair<int, uint32_t> kBits[] = {
      {2, 0x3FB504F3}, {3, 0x3FDDB3D8}, {5, 0x400F1BBD}, {INT_MAX, 0x473504F3}};
  for (const auto& [number, bits] : kBits) EXPECT_EQ(std::bit_cast<uint32_t>(root(number)), bits);
  // 4097 squared is 16,785,409, which no float holds exactly, and 46340 has the largest square
  // that fits an int.
  for (const int k : {0, 1, 2, 3, 4097, 14336, 46340}) EXPECT_EQ(root(k * k), k);
  for (const int negative : {-1, -3, INT_MIN}) EXPECT_EQ(root(negative), 0);

  for (const uint32_t bits : randomValues<uint32_t>(2000, 1)) {
    // The shift of 1 to 31 places clears the sign bit and spreads the numbers over all magnitudes.
    const auto number = static_cast<int>(bits >> (1 + bits % 31));
    ASSERT_EQ(root(number), reference::newtonRoot(number)) << number;
  }
}

}  // namespace
}  // namespace sim
