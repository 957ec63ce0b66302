// Numbers as text on the debug console.
//
// UART_Write never waits for room, so the UART_ functions here pause after each write for longer
// than its bytes take on the line. Which of them an image has, and with which pauses, depends on
// the units that it links.
#pragma once

extern "C" {

// sendNumberLine(a), then the image's pause.
void UART_debug(int a);

// CR LF.
void UART_newline();

// Both parts as sendNumberText writes them, and a line end: 3 - 2.5i is "3+i-2.5" CR LF.
void UART_showComplex(__complex__ float z);
}

// "-" or "0", the four lowest digits, then LF CR (in that order). No pause.
void sendNumberLine(int a);

// At most 11 characters, with 6 digits, or 5 after a minus sign. No pause.
//
//   above 0.0001 and below 1    that many decimal places      0.012346
//   from 1, while they suffice  that many significant digits  1234.57  4096
//   all others                  exponent form                 1.23457e+06  1.e-04
//   and                                                       0  Infinity  NaN
//
// Trailing zeros of a fraction are dropped, and exact ties go to the even digit.
void sendNumberText(float value);
