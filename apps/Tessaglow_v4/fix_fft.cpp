// The Q7 transform and its sine table.
//
// This unit is also delivered as Tessaglow_v4_fix_fft.o, which holds the three public functions and
// no other (hence `flatten`), with the calls between them left to the linker (hence `noipa`).

#include "apps/Tessaglow_v4/fix_fft.h"

#include <algorithm>
#include <numbers>
#include <utility>

namespace {

constexpr int kLog2Period = 8;
constexpr int kPeriod = 1 << kLog2Period;  // of the sine table, and so the largest transform

// The factor wr + i wi of one group of butterflies.
struct Twiddle {
  int8_t wr;
  int8_t wi;
  int shift;  // 1 halves the data; wr and wi have had it already
};

int8_t lowByte(int value) { return static_cast<int8_t>(value); }

// `angle` is in 1/kPeriod of a turn.
Twiddle twiddleAt(size_t angle, bool inverse) {
  const int8_t sine = Sinewave[angle];
  const int8_t cosine = Sinewave[angle + kPeriod / 4];
  if (inverse) return {cosine, sine, 0};
  return {lowByte(cosine >> 1), lowByte(-sine >> 1), 1};
}

// Adds 1 to a counter of n states whose bits are in reverse order: the carry runs downward.
int nextReversed(int mr, int n) {
  int bit = n / 2;
  for (; (mr & bit) != 0; bit /= 2) mr ^= bit;
  return mr | bit;
}

void sortByReversedIndex(int8_t fr[], int8_t fi[], int n) {
  for (int t = 0, mr = 0; t < n; ++t, mr = nextReversed(mr, n)) {
    if (mr > t) {
      std::swap(fr[t], fr[mr]);
      std::swap(fi[t], fi[mr]);
    }
  }
}

void combinePoints(int8_t fr[], int8_t fi[], int i, int j, Twiddle w) {
  const int tr = FIX_MPY(w.wr, fr[j]) - FIX_MPY(w.wi, fi[j]);
  const int ti = FIX_MPY(w.wr, fi[j]) + FIX_MPY(w.wi, fr[j]);
  const int qr = fr[i] >> w.shift;
  const int qi = fi[i] >> w.shift;
  fr[j] = lowByte(qr - tr);
  fi[j] = lowByte(qi - ti);
  fr[i] = lowByte(qr + tr);
  fi[i] = lowByte(qi + ti);
}

// Its own inverse.
void exchangeBetweenHalves(int8_t f[], int half) {
  for (int i = 1; i < half; i += 2) std::swap(f[i], f[half + i - 1]);
}

}  // namespace

alignas(4) constinit const SineTable Sinewave = [] {
  SineTable table{};
  for (size_t k = 0; k < table.size(); ++k) {
    const double exact = 128 * __builtin_sin(2 * std::numbers::pi * k / kPeriod);
    table[k] = static_cast<int8_t>(std::min(exact, double{INT8_MAX}));
  }
  return table;
}();

[[gnu::noipa]] int8_t FIX_MPY(int8_t a, int8_t b) { return lowByte((a * b + 64) >> 7); }

[[gnu::noipa, gnu::flatten]] int16_t fix_fft(int8_t fr[], int8_t fi[], int16_t m, int16_t inverse) {
  if (m < 0 || m > kLog2Period) return -1;

  const int n = 1 << m;
  sortByReversedIndex(fr, fi, n);
  for (int l = 1, k = kLog2Period - 1; l < n; l *= 2, --k) {
    for (int u = 0; u < l; ++u) {
      const Twiddle w = twiddleAt(static_cast<size_t>(u) << k, inverse != 0);
      for (int i = u; i < n; i += 2 * l) combinePoints(fr, fi, i, i + l, w);
    }
  }
  return 0;
}

[[gnu::flatten]] int16_t fix_fftr(int8_t f[], int16_t m, int16_t inverse) {
  if (m < 1 || m > kLog2Period + 1) return -1;

  const auto log2Points = static_cast<int16_t>(m - 1);
  const int points = 1 << log2Points;
  if (inverse == 0) {
    exchangeBetweenHalves(f, points);
    return fix_fft(f + points, f, log2Points, inverse);
  }
  const int16_t result = fix_fft(f + points, f, log2Points, inverse);
  exchangeBetweenHalves(f, points);
  return result;
}
