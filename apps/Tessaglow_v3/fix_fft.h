// A 16-bit fixed-point FFT and its companions. Values are Q15: 32768 stands for 1.0.
//
// Products round toward minus infinity. Nothing saturates unless it says so: a sum that leaves 16
// bits wraps round, and so does the product -32768 × -32768, which gives -32768.
#pragma once

extern "C" {

// Transforms the 2^m points of fr (real parts) and fi (imaginary parts) in place. The forward
// transform (inverse = 0) is scaled by 2^-m and returns 0. The inverse one halves its data only in
// passes where they come near overflow, and returns how often it did. For m outside 0..10 nothing
// is touched and the result is -1.
int q15_spectrum_fix_fft(short fr[], short fi[], int m, int inverse);

// Applies a Hann-type window to n values; of an odd number, the last is left alone. Does nothing
// for n outside 2..1024.
void q15_spectrum_window(short fr[], int n);

// Gives each of n bins its loudness: decibels from full scale (-90 to 0) plus 6 (scale_shift + 1),
// and at most 10 if scale_shift is positive, else at most 0. The first call builds a table, and
// must not be interrupted by another.
void q15_spectrum_fix_loud(short loud[], const short fr[], const short fi[], int n,
                           int scale_shift);

// value × numer / denom, truncated; 0 if denom is 0. Product and quotient wrap round at 32 bits.
int q15_spectrum_iscale(int value, int numer, int denom);

// The dot product of n pairs, limited to -32767..32767. The single products still wrap round.
short q15_spectrum_fix_dot(const short hpa[], const short pb[], int n);
}
