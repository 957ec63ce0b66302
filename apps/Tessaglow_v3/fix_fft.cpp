// The Q15 transform, window, loudness, scaling and dot product, with their tables.

#include "apps/Tessaglow_v3/fix_fft.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace {

constexpr int kFullScale = 32767;
constexpr int kHalf = 16384;
constexpr int kLog2Period = 10;
constexpr int kPeriod = 1 << kLog2Period;  // of the sine table, and so the largest transform
constexpr size_t kDecibelSteps = 100;

template <size_t kSize>
constexpr std::array<short, kSize> q15Table(double (*formula)(double index)) {
  std::array<short, kSize> table{};
  for (size_t i = 0; i < kSize; ++i) table[i] = static_cast<short>(kFullScale * formula(i));
  return table;
}

}  // namespace

constinit auto q15_spectrum_Sinewave =
    q15Table<kPeriod>([](double k) { return __builtin_sin(2 * std::numbers::pi * k / kPeriod); });

// The amplitude that lies i decibels below full scale.
constinit auto q15_spectrum_Loudampl =
    q15Table<kDecibelSteps>([](double i) { return __builtin_pow(10, -i / 20); });

// The least squared amplitude that counts as i decibels below full scale; built on first use.
static uint32_t loud2[kDecibelSteps] asm("loud2");

static uint32_t square(int value) { return static_cast<uint32_t>(value * value); }

// Each threshold lies midway between two neighbouring steps. The last one stays 0.
static void buildThresholds() {
  for (size_t i = 0; i + 1 < kDecibelSteps; ++i) {
    loud2[i] = (square(q15_spectrum_Loudampl[i]) + square(q15_spectrum_Loudampl[i + 1])) / 2;
  }
}

// Private to this unit, but kept in the image under these names even where they are inlined.
extern "C" {

[[gnu::used]] static short q15_spectrum_fix_mpy(short a, short b) {
  return static_cast<short>((a * b) >> 15);
}

[[gnu::used]] static int q15_spectrum_db_from_ampl(short re, short im) {
  if (loud2[0] == 0) buildThresholds();
  const uint32_t squaredAmplitude = square(re) + square(im);
  int below = 0;
  while (squaredAmplitude < loud2[below]) ++below;
  return -below;
}

}  // extern "C"

namespace {

// Angles are in 1/kPeriod of a turn.
int sine(int angle) { return q15_spectrum_Sinewave[static_cast<size_t>(angle)]; }
int cosine(int angle) { return sine(angle + kPeriod / 4); }

short wrapped(int value) { return static_cast<short>(value); }

int wrappedProduct(int a, int b) { return static_cast<int>(int64_t{a} * b); }

int reversedBits(int index, int bits) {
  int reversed = 0;
  for (int bit = 0; bit < bits; ++bit) reversed = reversed << 1 | (index >> bit & 1);
  return reversed;
}

void reorder(short fr[], short fi[], int m) {
  for (int index = 1; index < 1 << m; ++index) {
    const int mr = reversedBits(index, m);
    if (mr <= index) continue;
    std::swap(fr[index], fr[mr]);
    std::swap(fi[index], fi[mr]);
  }
}

bool nearOverflow(const short values[], int n) {
  return std::any_of(values, values + n, [](int value) { return std::abs(value) >= kHalf; });
}

// Combines points i and j. The twiddle factor wr + i wi has had its shift already.
void butterfly(short fr[], short fi[], int i, int j, short wr, short wi, int shift) {
  const int tr = q15_spectrum_fix_mpy(wr, fr[j]) - q15_spectrum_fix_mpy(wi, fi[j]);
  const int ti = q15_spectrum_fix_mpy(wr, fi[j]) + q15_spectrum_fix_mpy(wi, fr[j]);
  const int qr = fr[i] >> shift;
  const int qi = fi[i] >> shift;
  fr[j] = wrapped(qr - tr);
  fi[j] = wrapped(qi - ti);
  fr[i] = wrapped(qr + tr);
  fi[i] = wrapped(qi + ti);
}

// Joins transforms of l points into ones of 2 l points, halving the data if shift is 1.
void pass(short fr[], short fi[], int n, int l, bool inverse, int shift) {
  const int istep = 2 * l;
  for (int group = 0; group < l; ++group) {
    const int angle = group * (kPeriod / istep);
    const short wr = wrapped(cosine(angle) >> shift);
    const short wi = wrapped((inverse ? sine(angle) : -sine(angle)) >> shift);
    for (int i = group; i < n; i += istep) butterfly(fr, fi, i, i + l, wr, wi, shift);
  }
}

}  // namespace

int q15_spectrum_fix_fft(short fr[], short fi[], int m, int inverse) {
  if (m < 0 || m > kLog2Period) return -1;

  const int n = 1 << m;
  reorder(fr, fi, m);
  int scale = 0;
  for (int l = 1; l < n; l *= 2) {
    const int shift = inverse == 0 || nearOverflow(fr, n) || nearOverflow(fi, n) ? 1 : 0;
    if (inverse != 0) scale += shift;
    pass(fr, fi, n, l, inverse != 0, shift);
  }
  return scale;
}

void q15_spectrum_window(short fr[], int n) {
  if (n < 2 || n > kPeriod) return;

  const int stride = kPeriod / n;
  const int half = n / 2;
  for (int i = 0; i < half; ++i) {
    const short weight = wrapped(kHalf - (cosine(i * stride) >> 1));
    const int mirror = 2 * half - 1 - i;
    fr[i] = q15_spectrum_fix_mpy(weight, fr[i]);
    fr[mirror] = q15_spectrum_fix_mpy(weight, fr[mirror]);
  }
}

void q15_spectrum_fix_loud(short loud[], const short fr[], const short fi[], int n,
                           int scale_shift) {
  constexpr int kDecibelsPerShift = 6;
  const short max = scale_shift > 0 ? 10 : 0;
  const int offset = (wrapped(scale_shift) + 1) * kDecibelsPerShift;  // only 16 bits will count
  for (int i = 0; i < n; ++i) {
    loud[i] = std::min(wrapped(q15_spectrum_db_from_ampl(fr[i], fi[i]) + offset), max);
  }
}

int q15_spectrum_iscale(int value, int numer, int denom) {
  const int product = wrappedProduct(value, numer);
  if (denom == 0) return 0;
  if (denom == -1) return wrappedProduct(product, -1);  // the one quotient that can overflow
  return product / denom;
}

short q15_spectrum_fix_dot(const short hpa[], const short pb[], int n) {
  uint32_t sum = 0;  // unsigned, so that it may wrap
  for (int i = 0; i < n; ++i) sum += static_cast<uint32_t>(q15_spectrum_fix_mpy(hpa[i], pb[i]));
  return static_cast<short>(std::clamp(static_cast<int>(sum), -kFullScale, kFullScale));
}
