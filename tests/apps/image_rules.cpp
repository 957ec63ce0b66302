// Each image's way from converter codes to levels and text, in host arithmetic.

#include "tests/apps/image_rules.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "tests/support/reference.h"

namespace sim {
namespace {

using namespace std::string_literals;
using reference::Complex;
using reference::fft;
using reference::numberLine;
using Codes = std::vector<int>;
using Points = std::vector<Complex>;

// The lower bound matters for the level meters, whose sums can be negative; such a column stays
// dark.
int limited(int level) { return std::clamp(level, 0, 15); }

Points coarseSamples(const Codes& codes) {
  Points samples;
  // The division is done on ints before the conversion to float, so codes 1389 to 1411 all become
  // 0.
  for (const int code : codes) samples.emplace_back((code - 1400) / 12);
  return samples;
}

Points fineSamples(const Codes& codes) {
  Points samples;
  // Divides as float and keeps the fraction: 1421 gives 2, and 1399 gives about -0.095.
  for (const int code : codes) samples.emplace_back(static_cast<float>(code - 1400) / 10.5F);
  return samples;
}

// Division by 10.5 in whole numbers. Multiplying first keeps the precision, and the result drops
// towards zero: 1410 gives 20 / 21 = 0, 1411 gives 22 / 21 = 1.
int wholeSample(int code, int offset) { return (code - offset) * 2 / 21; }

// The whole part of the magnitude: every use of one drops its fraction.
int magnitude(const Points& bins, size_t i) {
  // The sum is cut to an int before the root. The largest case, 128 fine samples of 256.67 all in
  // one bin, is about 1.08e9 and still fits.
  const double power = std::pow(bins[i].real(), 2) + std::pow(bins[i].imag(), 2);
  const float root = reference::newtonRoot(static_cast<int>(power));
  // A real signal's bin i shares its amplitude with the mirrored bin, hence the factor 2; bin 0
  // has no mirror. A cosine of amplitude 100 over 128 samples has a root of 6400, and 6400 * 2 /
  // 128 = 100.
  return static_cast<int>(root * (i == 0 ? 1.0F : 2.0F) / static_cast<float>(bins.size()));
}

// The count is not checked, so it must not exceed the number of values.
std::string dump(const Points& values, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += reference::complexLine(values[i]);
  return text;
}

// Needs at least firstBin + 8 bins. The magnitude is already whole when it is halved, so 21 gives
// level 10, and from 30 up the column is full.
Levels binPerColumn(const Points& bins, size_t firstBin) {
  Levels levels;
  for (size_t i = 0; i < 8; ++i) levels[i] = limited(magnitude(bins, firstBin + i) / 2);
  return levels;
}

Pass v13(const Codes& codes) {
  const Points bins = fft(coarseSamples(codes));
  // The s suffix keeps the two NUL bytes as part of the text; a plain literal would end at the
  // first.
  Pass pass{.console = "sta\r\n\0\0"s};
  for (size_t column = 0; column < 8; ++column) {
    int sum = 0;
    // Column 0 takes bins 1 to 4 and column 7 takes bins 29 to 32. Bin 0 is left out, so a
    // constant input lights nothing.
    for (size_t bin = 4 * column + 1; bin <= 4 * column + 4; ++bin) sum += magnitude(bins, bin);
    pass.levels[column] = limited(sum / 4);
  }
  return pass;
}

Pass v12(const Codes& codes) {
  const Points samples = coarseSamples(codes);
  // The levels and the opening text are those of v13; only console output is added, in the order
  // it is sent.
  Pass pass = v13(codes);
  pass.console += dump(samples, 64) + "FFTen\n\0"s + dump(fft(samples), 16);
  return pass;
}

Pass v10(const Codes& codes) {
  const Points bins = fft(fineSamples(codes));
  Pass pass;
  int sum = 0;
  for (size_t bin = 0; bin < 64; ++bin) {
    // The sum starts afresh at bins 0, 8, 16 and so on. Bin 0 adds nothing but still has its line
    // and still counts in the divisor, so column 0 is seven magnitudes over 8.
    if (bin % 8 == 0) sum = 0;
    if (bin != 0) sum += magnitude(bins, bin);
    pass.console += numberLine(sum);
    // Written at each bin, but only the last write of a column, with all its bins summed, remains.
    pass.levels[bin / 8] = limited(sum / 8);
  }
  // The last column's total is sent a second time, which makes 65 lines in all.
  pass.console += numberLine(sum);
  return pass;
}

Pass v9(const Codes& codes) {
  const Points bins = fft(fineSamples(codes));
  Pass pass{binPerColumn(bins, 1), "start\n\0"s + dump(fineSamples(codes), 16)};
  // Nine lines for eight columns: bin 0 is printed although the display starts at bin 1.
  for (size_t bin = 0; bin <= 8; ++bin) pass.console += numberLine(magnitude(bins, bin));
  return pass;
}

Pass v8(const Codes& codes) {
  Pass pass;
  for (size_t i = 0; i < 8; ++i) {
    // No transform: the first eight samples are shown by size alone. Code 0 is sample -133, which
    // gives 133 / 32 = 4 in column 0 and 133 / 16 = 8 in the others.
    pass.levels[i] = limited(std::abs(wholeSample(codes[i], 1400)) / (i == 0 ? 32 : 16));
  }
  return pass;
}

Pass v7(const Codes& codes) {
  const Points bins = fft(fineSamples(codes));
  return {binPerColumn(bins, 0), "s" + dump(fineSamples(codes), 16) + dump(bins, 16) + "e"};
}

Pass v5(const Codes& codes) { return {binPerColumn(fft(fineSamples(codes)), 0), "s"}; }

Pass v3(const Codes& codes) {
  reference::FixedPoints samples{{}, std::vector<int>(8)};
  for (const int code : codes) samples.re.push_back(wholeSample(code, 1400));
  const reference::FixedPoints bins = reference::fixedFft(16, samples, /*inverse=*/false);
  Pass pass;
  for (size_t column = 0; column < 8; ++column) {
    const int re = bins.re[column / 2];
    const int im = bins.im[column / 2];
    // Each of bins 0 to 3 fills two neighbouring columns. The root is cut to a whole number before
    // the division, so a magnitude of 59 gives 14 and 128 is limited to 15.
    pass.levels[column] = limited(static_cast<int>(std::sqrt(re * re + im * im)) / 4);
  }
  return pass;
}

auto levelMeter(int offset, int (*term)(int)) {
  return [=](const Codes& codes) {
    // A block of 1024 codes gives 128 to a column. With fewer than eight codes the segment would
    // be 0 and the division below would fail.
    const size_t segment = codes.size() / 8;
    Pass pass;
    for (size_t column = 0; column < 8; ++column) {
      int sum = 0;
      for (const int code : std::span(codes).subspan(column * segment, segment)) {
        const int sample = std::clamp(wholeSample(code, offset), -128, 127);
        // A negative sample goes to the term with its sign, and the result is negated. With sample
        // / 8, -80 gives 10, the same as 80. With sample / 16 + 8, -1 gives -8 and -128 gives 0,
        // so the two signs are not treated alike.
        sum += sample >= 0 ? term(sample) : -term(sample);
      }
      pass.levels[column] = limited(sum / static_cast<int>(segment));
    }
    return pass;
  };
}

}  // namespace

const std::vector<ImageRules>& allImages() {
  using enum Mask;
  using enum Sampling;
  const auto meter = levelMeter(1400, [](int sample) { return sample / 8; });
  const auto firstMeter = levelMeter(1560, [](int sample) { return sample / 16 + 8; });
  const std::string hello = "01234\n\r";
  const std::string selfTest =
      "00048\n\r00000\n\r00012\n\r-0031\n\r00000\n\r-0001\n\r00012\n\r-0006\n\r";
  const std::string floating = "A fft power Log2n sqrt W UART_newline ";
  const std::string raw = floating + "UART_showComplex ";
  const std::string bands = raw + "scratch fftabs tempA";
  const std::string q15 =
      "imag Samples_in squareRoot powerOfTen q15_spectrum_fix_fft q15_spectrum_fix_mpy "
      "q15_spectrum_window q15_spectrum_fix_loud q15_spectrum_db_from_ampl q15_spectrum_iscale "
      "q15_spectrum_fix_dot q15_spectrum_Sinewave q15_spectrum_Loudampl loud2";
  const std::string q7 = "FIX_MPY fix_fft fix_fftr Sinewave";

  // Built on the first call and kept, so the returned reference stays valid. The fields are
  // matched by position with ImageRules, and neighbouring numbers of the same type can be swapped
  // without an error.
  static const std::vector<ImageRules> kImages{
      {"Tessaglow_v13", kConsecutive, kAdcMask, 1953, 5, 64, "q", 512, "", v13, bands},
      {"Tessaglow_v12", kConsecutive, kAdcMask, 1953, 5, 64, "q", 512, "", v12, bands},
      {"Tessaglow_v10", kConsecutive, kPrimask, 1953, 5, 128, "q", 1024, "", v10, bands},
      {"Tessaglow_v9", kConsecutive, kPrimask, 1953, 5, 16, "q", 256, "", v9, raw + "scratch"},
      {"Tessaglow_v8", kHeldFirst, kAdcMask, 1953, 7, 16, "q", 256, "", v8, raw},
      {"Tessaglow_v7", kConsecutive, kPrimask, 1000000, 7, 16, "q", 128, "", v7, raw + "scratch"},
      {"Tessaglow_v5", kPolled, kPrimask, 0, 0, 16, "q", 128, "", v5,
       floating + "UART_show scratch"},
      {"Tessaglow_v4", kHeldFirst, kPrimask, 976, 0, 1024, "Samples", 1024, hello, meter, q7},
      {"Tessaglow_v3", kConsecutive, kPrimask, 976, 0, 8, "Samples", 16, hello + selfTest, v3, q15},
      {"Tessaglow_v2", kHeldFirst, kPrimask, 976, 0, 1024, "Samples", 1024, hello, meter, ""},
      {"Tessaglow_v1", kHeldFirst, kPrimask, 1953, 0, 256, "Samples", 256, hello, meter, ""},
      {"Tessaglow", kHeldFirst, kPrimask, 1953, 0, 256, "Samples", 256, hello, firstMeter, ""},
  };
  return kImages;
}

}  // namespace sim
