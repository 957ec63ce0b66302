// What the two fixed-point transforms have in common: how they are called and checked.
#pragma once

#include "tests/support/reference.h"
#include "tests/support/support.h"

namespace sim {

// One of the two transforms, on values of type Value, inside its image.
template <typename Value>
class FixedFft {
 public:
  using Values = std::vector<Value>;

  FixedFft(Board& board, const char* routine, int largestM)
      : board_(board), routine_(routine), largestM_(largestM) {}

  // Returns the real parts, the imaginary parts and the routine's result.
  std::tuple<Values, Values, int> operator()(Values re, Values im, int m, int inverse) {
    const int result = board_.call(routine_, re, im, m, inverse).template as<int>();
    return {re, im, result};
  }

  // With data of every size, both loud enough to wrap and quiet enough not to be halved.
  void expectReferenceResults() {
    for (int m = 0; m <= largestM_; ++m) {
      for (const int quieter : {0, kBits / 4}) {
        Values re = randomValues<Value>(size_t{1} << m, 1);
        Values im = randomValues<Value>(size_t{1} << m, 2);
        re[0] = im.back() = std::numeric_limits<Value>::min();
        for (Value& part : re) part = static_cast<Value>(part >> quieter);
        for (Value& part : im) part = static_cast<Value>(part >> quieter);
        for (const int inverse : {0, 1, -2}) expectReferenceResult(re, im, m, inverse);
      }
    }
  }

  void expectOtherSizesRefused() {
    const Values data = randomValues<Value>(2048, 1);
    for (const int m : {-32768, -1, largestM_ + 1, 15, 16, 31, 32, 259}) {
      for (const int inverse : {0, 1}) {
        EXPECT_TRUE((*this)(data, data, m, inverse) == std::tuple(data, data, -1)) << m;
      }
    }
  }

 private:
  static constexpr int kBits = 8 * sizeof(Value);

  void expectReferenceResult(const Values& re, const Values& im, int m, int inverse) {
    const auto [wantedRe, wantedIm, halved] =
        reference::fixedFft(kBits, {{re.begin(), re.end()}, {im.begin(), im.end()}}, inverse != 0);
    EXPECT_THAT((*this)(re, im, m, inverse),
                testing::FieldsAre(ElementsAreArray(wantedRe), ElementsAreArray(wantedIm), halved))
        << "m " << m << ", inverse " << inverse;
  }

  Board& board_;
  const char* routine_;
  int largestM_;
};

}  // namespace sim
