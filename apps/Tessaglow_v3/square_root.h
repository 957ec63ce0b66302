// A square root found by the long-hand method, in software double precision.
#pragma once

extern "C" {

// 10 to the power num, by repeated multiplication: negative powers carry its rounding.
double powerOfTen(int num);

// The root of a, cut off after the eighth decimal place; 0 for a <= 0. a must be finite and below
// 10^18: beyond that the units digit has no bound, and neither has the time that it takes.
double squareRoot(double a);
}
