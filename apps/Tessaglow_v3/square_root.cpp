// The decimal square root: one digit at a time, from the 10^8 place to the 10^-8 place.

#include "apps/Tessaglow_v3/square_root.h"

namespace {

constexpr int kPlacesEachSide = 8;

// (root + step)² - root²
double growthOfSquare(double root, double step) { return (root + root + step) * step; }

}  // namespace

double powerOfTen(int num) {
  double rst = 1;
  for (int i = 0; i < num; ++i) rst *= 10;
  for (int i = 0; i > num; --i) rst *= 0.1;
  return rst;
}

double squareRoot(double a) {
  double z = a;  // what the root so far leaves over
  double rst = 0;
  for (int i = kPlacesEachSide; i >= -kPlacesEachSide; --i) {
    const double place = powerOfTen(i);
    const bool stopsAtNine = i > 0;
    double j = 0;
    while (!(stopsAtNine && j == 9) && z - growthOfSquare(rst, place * (j + 1)) >= 0) ++j;
    z -= growthOfSquare(rst, place * j);
    rst += place * j;
  }
  return rst;
}
