// Reference arithmetic and texts.

#include "tests/support/reference.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace sim::reference {
namespace {

// Computes on the host, in plain and slow ways, the values and texts that the firmware's routines
// are compared with. Many comparisons are exact to the bit, so the order of operations, the
// rounding and the wrap-around here are part of the result, and a tidier formula could change it.
// Both transforms split the points into even and odd places, the floating-point one by recursion
// and the fixed-point one by reordering first and then making passes.
constexpr double kTurn = 2 * std::numbers::pi;

// Rounds to five significant digits by way of text, as 0.70710678 becomes 0.70711.
float toFiveDigits(double value) { return std::stof(fmt::format("{:.4e}", value)); }

std::string withoutTrailingZeros(std::string text) {
  return text.erase(text.find_last_not_of('0') + 1);
}

std::string plainText(double value, int decimals) {
  // The # keeps the decimal point even with no decimals, so stripping zeros stops there: 100
  // becomes "100." and then "100", not "1".
  std::string text = withoutTrailingZeros(fmt::format("{:#.{}f}", value, decimals));
  if (text.back() == '.') text.pop_back();
  return text;
}

int periodOfTable(int bits) { return bits == 16 ? 1024 : 256; }

int wrap(int bits, int value) {
  return bits == 16 ? int{static_cast<int16_t>(value)} : int{static_cast<int8_t>(value)};
}

int fixedProduct(int bits, int a, int b) {
  const double exact = std::ldexp(a * b, 1 - bits);
  // The 16-bit product is rounded down, the 8-bit one to the nearest: 3 × 64 / 128 = 1.5 gives 2.
  // Wrapping matters for -128 × -128, which gives 128 and so becomes -128.
  return wrap(bits, static_cast<int>(std::floor(bits == 16 ? exact : exact + 0.5)));
}

// Even places first, then odd ones, all the way down.
std::vector<int> decimated(const std::vector<int>& values) {
  if (values.size() < 2) return values;
  std::vector<int> halves[2];
  for (size_t i = 0; i < values.size(); ++i) halves[i % 2].push_back(values[i]);
  std::vector<int> result = decimated(halves[0]);
  std::ranges::copy(decimated(halves[1]), std::back_inserter(result));
  return result;
}

}  // namespace

std::vector<Complex> rootsOfUnity() {
  // Entry k is the root for 2^k points, up to 512, so the order must stay. The first three keep
  // their tiny residues instead of exact zeros, as these affect the low bits and the signs of
  // zeros.
  std::vector<Complex> roots{{1, 2.4493e-16F}, {-1, 1.2246e-15F}, {6.1232e-17F, 1}};
  for (int k = 3; k <= 9; ++k) {
    const double angle = kTurn / (1 << k);
    roots.emplace_back(toFiveDigits(std::cos(angle)), toFiveDigits(std::sin(angle)));
  }
  return roots;
}

// Multiplies one factor at a time, since std::pow or repeated squaring would round differently.
Complex power(Complex a, int n) { return n <= 0 ? 1 : a * power(a, n - 1); }

std::vector<Complex> fft(const std::vector<Complex>& points) {
  static const std::vector<Complex> kRoots = rootsOfUnity();
  const size_t n = points.size();
  // The number of points must be a power of two, so that halving ends here at one point.
  if (n == 1) return points;
  std::vector<Complex> even;
  std::vector<Complex> odd;
  for (size_t i = 0; i < n; ++i) (i % 2 == 0 ? even : odd).push_back(points[i]);
  even = fft(even);
  odd = fft(odd);

  std::vector<Complex> bins(n);
  for (size_t m = 0; m < n / 2; ++m) {
    // The index is the logarithm of n: 8 has a bit width of 4, which selects entry 3.
    const Complex z = power(kRoots[std::bit_width(n) - 1], static_cast<int>(m)) * odd[m];
    bins[m] = even[m] + z;
    bins[m + n / 2] = even[m] - z;
  }
  return bins;
}

float newtonRoot(int number) {
  // Halving 1 as an integer gives 0, which would end the loop at once with 0. For 0 that is the
  // right answer, and it also avoids a division by zero.
  if (number == 1) return 1;
  auto s = static_cast<float>(number >> 1);
  float t = 0;
  while (s != t) {
    t = s;
    s = (static_cast<float>(number) / t + t) / 2;
  }
  return s;
}

int fixedSine(int bits, int k) {
  const double sine = std::sin(kTurn * k / periodOfTable(bits));
  // Both are cut toward zero. A full 8-bit sine would be 128, which does not fit, so it is held at
  // 127, while -128 fits.
  return bits == 16 ? static_cast<int>(32767 * sine) : std::min(static_cast<int>(128 * sine), 127);
}

FixedPoints fixedFft(int bits, const FixedPoints& points, bool inverse) {
  const auto isLarge = [](int value) { return std::abs(value) >= 16384; };
  const int period = periodOfTable(bits);
  FixedPoints now{decimated(points.re), decimated(points.im)};
  for (size_t span = 1; span < now.re.size(); span *= 2) {
    // Both points of a pair need the values from before the pass, so results must not overwrite
    // their own inputs.
    const FixedPoints was = now;
    const bool large = std::ranges::any_of(was.re, isLarge) || std::ranges::any_of(was.im, isLarge);
    // A forward pass always halves, an inverse one only if some value is large, and only the
    // latter are counted. 8-bit values never reach 16384, so their inverse is not halved.
    const int shift = !inverse || large ? 1 : 0;
    if (inverse && large) ++now.halvedPasses;

    for (size_t point = 0; point < now.re.size(); ++point) {
      // The partners differ only in the span bit: with span 2, point 5 has i = 5 and j = 7. The
      // lower one gets the sum, the upper one the difference.
      const size_t i = point & ~span;
      const size_t j = point | span;
      // With 16 bits, span 4 and point 7 this is 3 × 1024 / 8 = 384, three eighths of a turn.
      const int angle = static_cast<int>(point % span) * period / static_cast<int>(2 * span);
      const int wr = fixedSine(bits, angle + period / 4) >> shift;
      // The sign is applied before the shift, and that shows in the rounding: -5 >> 1 is -3,
      // whereas -(5 >> 1) would be -2.
      const int wi = (inverse ? 1 : -1) * fixedSine(bits, angle) >> shift;
      const int tr = fixedProduct(bits, wr, was.re[j]) - fixedProduct(bits, wi, was.im[j]);
      const int ti = fixedProduct(bits, wr, was.im[j]) + fixedProduct(bits, wi, was.re[j]);
      const int sign = point == i ? 1 : -1;
      now.re[point] = wrap(bits, (was.re[i] >> shift) + sign * tr);
      now.im[point] = wrap(bits, (was.im[i] >> shift) + sign * ti);
    }
  }
  return now;
}

std::string numberLine(int value) {
  // Only the last four digits are kept, behind a minus sign or a 0: 12345 gives 02345 and -7 gives
  // -0007.
  return fmt::format("{}{:04}\n\r", value < 0 ? '-' : '0', std::abs(value % 10000));
}

std::string numberText(float value) {
  if (value == 0) return "0";
  const std::string sign = value < 0 ? "-" : "";
  // Negative numbers get one significant digit fewer: 12.3456 is written 12.3456, but -12.3456
  // becomes -12.346.
  const int n = value < 0 ? 5 : 6;
  const double size = std::abs(double{value});
  if (size <= 1e-4 || size >= std::pow(10, n)) {
    const std::string text = fmt::format("{:.{}e}", size, n - 1);
    const size_t e = text.find('e');
    // Only zeros are stripped from the mantissa, so the point stays and a million reads 1.e+06.
    return sign + withoutTrailingZeros(text.substr(0, e)) + text.substr(e);
  }
  const auto wholeDigits = size < 1 ? 0 : std::ssize(std::to_string(static_cast<int>(size)));
  return sign + plainText(size, n - static_cast<int>(wholeDigits));
}

std::string complexLine(Complex value) {
  return numberText(value.real()) + "+i" + numberText(value.imag()) + "\r\n";
}

Leds ledsFor(const Levels& levels) {
  const auto colourAt = [](int position) {
    if (position <= 2) return Colour{.blue = 0x1F};
    if (position <= 5) return Colour{.green = 0x07, .blue = 0x07};
    if (position <= 8) return Colour{.green = 0x1F};
    if (position <= 12) return Colour{.green = 0x07, .red = 0x07};
    return Colour{.red = 0x1F};
  };
  Leds leds;
  for (size_t led = 0; led < leds.size(); ++led) {
    const int position = static_cast<int>(led % 16) + 1;
    // Level n lights n + 1 LEDs from the start of its column of 16, so 0 lights one, 15 lights
    // all, and -1 leaves the column dark.
    if (position <= levels[led / 16] + 1) leds[led] = colourAt(position);
  }
  return leds;
}

}  // namespace sim::reference
