// The lengths of the delays.

#include <climits>

#include "tests/support/support.h"

namespace sim {
namespace {

// A call must cost a fixed 21 cycles plus 31,819 or 45 for each unit, so a negative count costs
// the same 21 as zero.
TEST(Delay, TakesItsExactCycles) {
  BootedBoard board{"Tessaglow_v13"};
  for (const int n : {INT_MIN, -1, 0, 1, 2, 7, 300}) {
    const auto units = static_cast<Cycles>(std::max(n, 0));
    EXPECT_EQ(board.call("delayMs", n).cycles, 31'819 * units + 21) << n;
    EXPECT_EQ(board.call("delayUs", n).cycles, 45 * units + 21) << n;
  }
}

}  // namespace
}  // namespace sim
