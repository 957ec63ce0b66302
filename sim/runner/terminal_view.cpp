// The board as a picture on a terminal.

#include <fmt/format.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <thread>

#include "sim/runner/console_lines.h"
#include "sim/runner/views.h"

namespace sim {
namespace {

constexpr Cycles kCyclesPerPicture = kClockHertz / 50;
constexpr size_t kConsoleRows = 4;  // the whole picture fits 24 rows

// Signals that would end or suspend the program while it has the screen.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
volatile std::sig_atomic_t caughtSignal = 0;

void send(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Borrows the terminal's alternate screen, with the cursor hidden and no wrapping of long lines.
class Screen {
 public:
  Screen() { borrow(); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  ~Screen() { giveBack(); }

  void draw(const std::vector<std::string>& rows) {
    winsize size{};
    const bool knowsSize = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0;
    const size_t visible = knowsSize ? std::min<size_t>(rows.size(), size.ws_row) : rows.size();
    std::string text;
    for (size_t row = 0; row < visible; ++row) {
      text += fmt::format("\x1b[{};1H{}\x1b[K", row + 1, rows[row]);
    }
    send(text + "\x1b[J");
  }

  // Lets a signal have its usual effect, on a terminal that is as it was.
  void passOnSignal() {
    if (caughtSignal == 0) return;
    const int signal = caughtSignal;
    caughtSignal = 0;
    giveBack();
    std::raise(signal);
    borrow();
  }

 private:
  static void borrow() {
    for (const int signal : kSignals)
      std::signal(signal, [](int number) { caughtSignal = number; });
    send("\x1b[?1049h\x1b[?25l\x1b[?7l");
  }

  static void giveBack() {
    send("\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l");
    for (const int signal : kSignals) std::signal(signal, SIG_DFL);
  }
};

// The LEDs are driven at an eighth of their brightness or less, which a screen shows as black. So
// the strongest channel is taken to the top of the terminal's 6 × 6 × 6 colour cube.
std::string drawLed(Colour led) {
  const int strongest = std::max({led.red, led.green, led.blue});
  if (strongest == 0) return "\x1b[38;5;240m · \x1b[0m";
  const auto step = [=](int channel) { return 5 * channel / strongest; };
  return fmt::format("\x1b[38;5;{}m███\x1b[0m",
                     16 + 36 * step(led.red) + 6 * step(led.green) + step(led.blue));
}

// What somebody at the desk would see.
class Desk {
 public:
  Desk(Board& board, std::string_view title) : board_(board), title_(title) {}

  void runUntil(Cycles time) {
    while (board_.now() < time) {
      if (const auto redraw = board_.runUntil(time)) leds_ = redraw->leds;
    }
    for (std::string& line : console_.add(board_.takeConsole())) {
      lastLines_.push_back(std::move(line));
      lastLines_.pop_front();
    }
  }

  std::vector<std::string> picture() const {
    std::vector<std::string> rows{fmt::format(" {}  {:.2f} s", title_, secondsIn(board_.now())),
                                  ""};
    for (size_t position = kLedsPerColumn; position-- > 0;) {
      std::string& row = rows.emplace_back();
      for (size_t column = 0; column < kColumns; ++column) {
        row += " " + drawLed(leds_[column * kLedsPerColumn + position]);
      }
    }
    rows.emplace_back();
    for (const std::string& line : lastLines_) rows.push_back(" " + line);
    rows.push_back(" " + console_.openLine());
    return rows;
  }

 private:
  Board& board_;
  std::string title_;
  Leds leds_;
  ConsoleLines console_;
  std::deque<std::string> lastLines_ = std::deque<std::string>(kConsoleRows - 1);
};

}  // namespace

void runOnTerminal(Board& board, Cycles end, std::string_view title) {
  using HostClock = std::chrono::steady_clock;
  constexpr auto kPicturePeriod =
      std::chrono::nanoseconds(1'000'000'000 * kCyclesPerPicture / kClockHertz);

  Desk desk(board, title);
  {
    Screen screen;
    auto due = HostClock::now();
    while (board.now() < end) {
      desk.runUntil(std::min(board.now() + kCyclesPerPicture, end));
      // Time lost to a slow host or to a suspension is not made up for.
      due = std::max(due + kPicturePeriod, HostClock::now());
      std::this_thread::sleep_until(due);
      screen.draw(desk.picture());
      screen.passOnSignal();
    }
  }
  // The last picture stays.
  fmt::print("{}\n", fmt::join(desk.picture(), "\n"));
}

}  // namespace sim
