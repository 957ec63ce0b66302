// Single-precision spectrum math. Keep <cmath> and <math.h> away from it: they have their own sqrt.
#pragma once

using Complex = __complex__ float;

constexpr int kLargestTransform = 512;

extern "C" {

// Replaces the n points of v with X[k] = sum of v[j] e^(+2πi jk/n), unscaled and in natural order.
// tmp is work space of n points apart from v. Does nothing unless n is a power of two from 2 to
// kLargestTransform.
void fft(volatile Complex* v, int n, volatile Complex* tmp);

// a to the power n, by n multiplications; 1 for n <= 0. One that overflows may come out as NaN.
Complex power(Complex a, int n);

// The integer part of log2 n; 0 for n <= 1.
int Log2n(int n);

// The square root, to within one unit in the last place; 0 for a negative number.
float sqrt(int number);
}
