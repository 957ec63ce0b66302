// The UART driver: its divisor and its two FIFOs.

#include "tests/support/support.h"

namespace sim {
namespace {

std::vector<char> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(UartDriver, RoundsTheDivisorAndSendsAtItsRate) {
  const struct {
    int baud;
    uint32_t whole;
    // The divisor is 16 MHz / (16 * baud), with its fraction rounded to 64ths. For 115200 it is
    // 8.6806, and 0.6806 * 64 = 43.6 rounds to 44. For 111200 the fraction rounds up to 64 and
    // must carry, giving 9 and 0.
    uint32_t sixtyFourths;
  } kCases[] = {{115200, 8, 44}, {9600, 104, 11}, {57600, 17, 23}, {111200, 9, 0}, {1000000, 1, 0}};

  for (const auto& [baud, whole, sixtyFourths] : kCases) {
    SCOPED_TRACE(baud);
    BootedBoard board{kMistakes};
    const auto writes = recordWrites(board);
    EXPECT_EQ(board.call("UART_Init", baud).as<int>(), 0);
    EXPECT_THAT(*writes,
                testing::IsSupersetOf({Write{0x4000C024, whole}, Write{0x4000C028, sixtyFourths}}));

    auto text = bytesOf("0123456789");
    const Cycles start = board.now();
    board.call("UART_Write", 10, text);
    // A character takes ten bit times, so the eighth is complete and the ninth is under way. A
    // rate about 6 % off would change the count.
    board.runUntil(start + cyclesIn(85.0 / baud));  // eight and a half characters
    EXPECT_EQ(board.takeConsole(), "01234567");
  }
}

TEST(UartDriver, WritesWhatFitsAndNeverWaits) {
  BootedBoard board{kMistakes};
  board.call("UART_Init", 115200);
  // The literal is split because \xFF would otherwise take the following "ef" as more hex digits.
  // The NUL and 0xFF show that no byte value ends the text.
  auto text = bytesOf(
      "ab\0\xFF"
      "efghijklmnopqrstuvwxyz"s);

  EXPECT_EQ(board.call("UART_Write", 0, text).as<int>(), 0);
  EXPECT_EQ(board.call("UART_Write", -1, text).as<int>(), 0);
  // Sixteen bytes are accepted. The next call comes at once, before there is room again, and must
  // return 0.
  EXPECT_EQ(board.call("UART_Write", 26, text).as<int>(), 16);
  EXPECT_EQ(board.call("UART_Write", 26, text).as<int>(), 0);
  EXPECT_TRUE(board.uart().transmitFifoHasBeenFull());
  EXPECT_EQ(board.drainConsole(),
            "ab\0\xFF"
            "efghijklmnop"s);
}

TEST(UartDriver, ReadsWhatTheFifoKept) {
  BootedBoard board{kMistakes};
  board.call("UART_Init", 115200);
  std::vector<char> buffer(20, '.');
  const auto read = [&](int most) {
    // The length comes from the driver's return value, so bytes it wrote but did not report would
    // not show here.
    return std::string(buffer.data(), board.call("UART_Read", most, buffer).as<size_t>());
  };

  EXPECT_EQ(read(20), "");
  board.type("abcdefghijklmnopqrstuvwxyz");
  // 26 characters take about 2.3 ms at this rate, so all have arrived.
  board.runFor(cyclesIn(0.01));
  EXPECT_EQ(board.currentFunction(), "main");

  EXPECT_EQ(read(0), "");
  EXPECT_EQ(read(3), "abc");
  // The FIFO holds 16 characters: "abc" and these 13. Those from q on are lost.
  EXPECT_EQ(read(20), "defghijklmnop");
  // The driver must not write past the 13 bytes it reported.
  EXPECT_EQ(buffer[13], '.');
}

}  // namespace
}  // namespace sim
