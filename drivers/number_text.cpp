// A float as text. The C library finds the digits; its gcvt would lay them out differently.

// Makes newlib declare ecvtbuf and fcvtbuf.
#define _XOPEN_SOURCE 500

#include <stdlib.h>

#include <string_view>

#include "drivers/UART.h"
#include "drivers/UART_text.h"

namespace {

constexpr size_t kBufferSize = 20;

// The value 0.d1d2d3... times 10 to the power `point`.
struct Decimal {
  char digits[kBufferSize];
  int count;  // without trailing zeros
  int point;
};

// `convert` is ecvtbuf for n significant digits, or fcvtbuf for n decimal places.
Decimal rounded(decltype(ecvtbuf)& convert, double value, int n) {
  Decimal decimal;
  int negative = 0;
  const std::string_view digits = convert(value, n, &decimal.point, &negative, decimal.digits);
  decimal.count = static_cast<int>(digits.find_last_not_of('0') + 1);
  return decimal;
}

// Each of these writes at `out` and returns where it stopped.

char* put(char* out, std::string_view text) {
  for (const char character : text) *out++ = character;
  return out;
}

char* putDigits(char* out, const Decimal& decimal, int from, int to) {
  for (int i = from; i < to; ++i) *out++ = i >= 0 && i < decimal.count ? decimal.digits[i] : '0';
  return out;
}

char* putPlain(char* out, const Decimal& decimal) {
  out = decimal.point > 0 ? putDigits(out, decimal, 0, decimal.point) : put(out, "0");
  if (decimal.count <= decimal.point) return out;
  *out++ = '.';
  return putDigits(out, decimal, decimal.point, decimal.count);
}

char* putWithExponent(char* out, const Decimal& decimal) {
  *out++ = decimal.digits[0];
  *out++ = '.';
  out = putDigits(out, decimal, 1, decimal.count);
  const int exponent = decimal.point - 1;
  out = put(out, exponent < 0 ? "e-" : "e+");
  *out++ = static_cast<char>('0' + abs(exponent) / 10);
  *out++ = static_cast<char>('0' + abs(exponent) % 10);
  return out;
}

// `plainLimit` is 10 to the power n.
char* putPositive(char* out, double value, int n, double plainLimit) {
  if (__builtin_isinf(value)) return put(out, "Infinity");
  if (value <= 1e-4 || value >= plainLimit) return putWithExponent(out, rounded(ecvtbuf, value, n));
  return putPlain(out, rounded(value < 1 ? fcvtbuf : ecvtbuf, value, n));
}

char* putNumber(char* out, float value) {
  if (value > 0) return putPositive(out, value, 6, 1e6);
  if (value < 0) return putPositive(put(out, "-"), -value, 5, 1e5);
  return put(out, value == 0 ? "0" : "NaN");
}

}  // namespace

void sendNumberText(float value) {
  char temp[kBufferSize];
  sendText({temp, putNumber(temp, value)});
}
