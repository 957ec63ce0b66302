// Busy-wait delays. Despite the names, the units are neither milliseconds nor microseconds.
#pragma once

extern "C" {

// Takes 31,819 n + 21 cycles: about 1.99 ms a unit. A negative n counts as 0.
void delayMs(int n);

// Takes 45 n + 21 cycles: about 2.8 µs a unit. A negative n counts as 0.
void delayUs(int n);
}
