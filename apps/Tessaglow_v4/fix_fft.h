// An 8-bit fixed-point FFT. Values are Q7: 128 stands for 1.0.
//
// Nothing saturates: a sum that leaves 8 bits wraps round, and so does the product -128 × -128,
// which gives -128. All functions are reentrant.
#pragma once

#include <array>
#include <cstdint>

// Three quarters of a sine of 256 points, so that the cosine of point k is at k + 64.
using SineTable = std::array<int8_t, 192>;

extern "C" {

extern const SineTable Sinewave;

// The product, with an exact half rounded up.
int8_t FIX_MPY(int8_t a, int8_t b);

// Transforms the 2^m points of fr (real parts) and fi (imaginary parts) in place and returns 0. The
// forward transform (inverse = 0) is scaled by 2^-m. The inverse one is not scaled at all, so large
// input wraps round. For m outside 0..8 nothing is touched and the result is -1.
int16_t fix_fft(int8_t fr[], int8_t fi[], int16_t m, int16_t inverse);

// Transforms the 2^m values of f in place as N = 2^(m-1) complex points. This is not the spectrum
// of f as a real signal: each odd f[i] below N is exchanged with f[N + i - 1] (before a forward
// transform, after an inverse one), and the first half of f serves as the imaginary parts, the
// second as the real parts. For m outside 1..9 nothing is touched and the result is -1, else 0.
int16_t fix_fftr(int8_t f[], int16_t m, int16_t inverse);
}
