// The two ways to watch the board. Each runs it until the board time `end`.
#pragma once

#include <string_view>

#include "sim/board.h"

namespace sim {

// Prints plain lines, as fast as the board runs: one for each redraw, and the console's.
void runIntoPipe(Board& board, Cycles end);

// Draws the LEDs and the console's last lines in place, in real time.
void runOnTerminal(Board& board, Cycles end, std::string_view title);

}  // namespace sim
