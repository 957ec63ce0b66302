// The console's texts and pauses, in each of their forms.

#include <climits>
#include <cmath>
#include <limits>

#include "tests/support/reference.h"
#include "tests/support/support.h"

namespace sim {
namespace {

using reference::Complex;

struct Console : BootedBoard {
  // The port is set up here so that every test can send at once.
  explicit Console(std::string_view name) : BootedBoard(name) { call("UART_Init", 115200); }

  std::string show(Complex value) {
    call("UART_showComplex", value);
    // Draining after each value keeps one line's text out of the next.
    return drainConsole();
  }
};

// The cost in cycles of one delay call, with a fixed part of 21: delayUs(600) is 27,021 cycles.
constexpr Cycles delayUs(Cycles units) { return 45 * units + 21; }

// The pauses, and less than `work` more.
auto lasts(Cycles pauses, Cycles work) {
  return testing::AllOf(testing::Ge(pauses), testing::Lt(pauses + work));
}

TEST(NumberLine, HasFourDigitsAndThePauseOfItsImage) {
  const std::pair<const char*, Cycles> kForms[] = {{"Tessaglow_v13", 31'840},
                                                   {"Tessaglow_v5", 31'840},
                                                   {"Tessaglow_v4", delayUs(600)},
                                                   {"Tessaglow_v3", delayUs(600)},
                                                   {"Tessaglow_v2", delayUs(600)},
                                                   {"Tessaglow_v1", delayUs(600)},
                                                   {"Tessaglow", 0}};
  // Only the last four digits are kept, after a minus sign or a 0. INT_MIN is the special case,
  // since its positive value does not fit an int; 2147483648 still has to end in 3648.
  const std::pair<int, std::string> kLines[] = {
      {1234, "01234"},  {0, "00000"},      {-7, "-0007"},      {9999, "09999"},
      {12345, "02345"}, {-10000, "-0000"}, {INT_MAX, "03647"}, {INT_MIN, "-3648"}};

  for (const auto& [name, pause] : kForms) {
    Console console{name};
    for (const auto& [value, text] : kLines) {
      EXPECT_THAT(console.call("UART_debug", value).cycles, lasts(pause, 400)) << name;
      EXPECT_EQ(console.drainConsole(), text + "\n\r") << name;
    }
  }
}

TEST(ComplexLine, WritesEachKindOfNumber) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The minus sign takes one of the digits: 9.52381, but -9.5238. Exact halves go to the even
  // digit, so 100000.5 gives 100000 and 100001.5 gives 100002. Negative zero and negative NaN lose
  // their sign.
  const std::pair<Complex, std::string> kLines[] = {
      {{3, -2.5F}, "3+i-2.5"},
      {{0, -0.0F}, "0+i0"},
      {{9.5238095F, -9.5238095F}, "9.52381+i-9.5238"},
      {{4096, 100000}, "4096+i100000"},
      {{123456, 1234567}, "123456+i1.23457e+06"},
      {{-99999, -123456}, "-99999+i-1.2346e+05"},
      {{1e6F, -1e5F}, "1.e+06+i-1.e+05"},
      {{999999.5F, -99999.5F}, "1000000+i-100000"},
      {{0.1F, 0.0123456789F}, "0.1+i0.012346"},
      {{0.000123456F, -0.000123456F}, "0.000123+i-0.00012"},
      {{0.9999996F, 0.09999996F}, "1+i0.1"},
      {{1e-4F, std::nextafter(1e-4F, 1.0F)}, "1.e-04+i0.0001"},
      {{1.5e-5F, -1.2345e-5F}, "1.5e-05+i-1.2345e-05"},
      {{3.4028235e38F, 1e-45F}, "3.40282e+38+i1.4013e-45"},
      {{100000.5F, 100001.5F}, "100000+i100002"},
      {{0.0078125F, 0.0234375F}, "0.007812+i0.023438"},
      {{1234565, 1234575}, "1.23456e+06+i1.23458e+06"},
      {{kInfinity, -kInfinity}, "Infinity+i-Infinity"},
      {{NAN, -NAN}, "NaN+iNaN"},
  };
  Console console{"Tessaglow_v12"};
  for (const auto& [value, text] : kLines) EXPECT_EQ(console.show(value), text + "\r\n");
}

TEST(ComplexLine, AgreesWithTheHostsDigits) {
  Console console{"Tessaglow_v12"};
  std::mt19937 random{1};
  std::uniform_real_distribution<float> exponent{-6, 8};
  for (int line = 0; line < 400; ++line) {
    // The seed is fixed, so a failure can be repeated. The exponents from -6 to 8 cover both plain
    // and scientific notation, and the imaginary part is always negative to cover the shorter
    // form.
    const Complex value{std::pow(10.0F, exponent(random)), -std::pow(10.0F, exponent(random))};
    ASSERT_EQ(console.show(value), reference::complexLine(value));
  }
}

TEST(ComplexLine, PausesAfterEachWrite) {
  Console console{"Tessaglow_v12"};
  EXPECT_THAT(console.call("UART_newline").cycles, lasts(delayUs(500), 200));
  EXPECT_EQ(console.drainConsole(), "\r\n");
  // Four separate delays, so the fixed 21 cycles count four times: 2 * 81,021 + 58,521 + 22,521 =
  // 243,084. Adding up the units first would come out 63 cycles too low.
  EXPECT_THAT(console.call("UART_showComplex", Complex{}).cycles,
              lasts(2 * delayUs(1800) + delayUs(1300) + delayUs(500), 500));
}

TEST(ComplexLine, HasItsOwnFormInTessaglow_v5) {
  Console console{"Tessaglow_v5"};
  // UART_show is given an array, hence vectors of one element.
  std::vector<Complex> zero{0};
  std::vector<Complex> longest{{-1.2345e-5F, -6.789e-7F}};

  EXPECT_THAT(console.call("UART_newline").cycles, lasts(delayUs(300), 200));
  EXPECT_THAT(console.call("UART_show", zero).cycles, lasts(5 * delayUs(300), 600));
  console.call("UART_show", longest);
  // Nothing is drained before this point, so the text of all three calls is compared at once. Each
  // UART_show puts a line end before its number as well as after it.
  EXPECT_EQ(console.drainConsole(),
            "\r\n"
            "\r\n0+i0\r\n"
            "\r\n-1.2345e-05+i-6.789e-07\r\n");
}

}  // namespace
}  // namespace sim
