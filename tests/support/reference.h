// The firmware's arithmetic and texts, worked out a second time on the host in the plainest way.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "sim/led_chain.h"

namespace sim::reference {

using Complex = std::complex<float>;

// e^(2πi / 2^k) to five digits, for k = 0 to 9.
std::vector<Complex> rootsOfUnity();
Complex power(Complex a, int n);
// Raises a root of unity to a power anew for every butterfly.
std::vector<Complex> fft(const std::vector<Complex>& points);
float newtonRoot(int number);

struct FixedPoints {
  std::vector<int> re;
  std::vector<int> im;
  int halvedPasses = 0;  // of an inverse transform
};

// The Q15 transform (bits = 16) or the Q7 one (bits = 8).
FixedPoints fixedFft(int bits, const FixedPoints& points, bool inverse);
// Entry k of that transform's sine table.
int fixedSine(int bits, int k);

std::string numberLine(int value);
std::string numberText(float value);
std::string complexLine(Complex value);

Leds ledsFor(const Levels& levels);

}  // namespace sim::reference
