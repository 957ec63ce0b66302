// The board as plain lines.

#include <fmt/format.h>

#include "sim/runner/console_lines.h"
#include "sim/runner/views.h"

namespace sim {
namespace {

// Prints all that has reached the console, even an unfinished line, to keep the order of events.
void printConsole(Board& board) {
  ConsoleLines console;
  std::vector<std::string> lines = console.add(board.takeConsole());
  if (!console.openLine().empty()) lines.push_back(console.openLine());
  for (const std::string& line : lines) fmt::print("console \"{}\"\n", line);
}

}  // namespace

void runIntoPipe(Board& board, Cycles end) try {
  while (board.now() < end) {
    const auto redraw = board.runUntil(end);
    printConsole(board);
    if (redraw) {
      fmt::print("{:.6f} s levels {}\n", secondsIn(redraw->time), fmt::join(redraw->levels(), " "));
    }
  }
} catch (const FirmwareFault&) {
  printConsole(board);  // its last words may tell why
  throw;
}

}  // namespace sim
