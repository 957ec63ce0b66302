// tessaglow-bench FOLDER: the speed and size of the images in that folder, on the virtual board.

#include <fmt/core.h>

#include <chrono>
#include <complex>
#include <filesystem>
#include <vector>

#include "sim/board.h"

namespace sim {
namespace {

// Runs firmware images on a virtual board and prints how often they redraw. One image gets a
// closer look, with the cycles of its transform and a silent input as well; then each image in the
// folder gets a table row from a board of its own. Both reports rely on measure, which counts
// redraws in virtual time and uses the host's clock just to tell how fast the simulation runs.
constexpr Cycles kMeasuringTime = cyclesIn(2);

struct Measurement {
  double redrawsPerSecond;
  double timesRealTime;
};

Measurement measure(Board& board, Signal input) {
  board.connect(std::move(input));
  const Cycles start = board.nextRedraw().time;
  const auto hostStart = std::chrono::steady_clock::now();
  Cycles elapsed = 0;
  int redraws = 0;
  // The redraw at `start` isn't counted, and the loop ends on a redraw, so the time spans whole
  // intervals. With redraws 0.3 s apart it stops after 7, at 2.1 s, and 7 / 2.1 gives the true 3.3
  // a second; dividing by 2 s would give 3.5.
  for (; elapsed < kMeasuringTime; ++redraws) elapsed = board.nextRedraw().time - start;
  const std::chrono::duration<double> hostElapsed = std::chrono::steady_clock::now() - hostStart;
  return {redraws / secondsIn(elapsed), secondsIn(elapsed) / hostElapsed.count()};
}

void printSpeed(const std::filesystem::path& image) {
  Board board{image};
  // Lets the start-up code finish before fft is called directly.
  board.runTo("main");
  std::vector<std::complex<float>> points(64, 1);
  std::vector<std::complex<float>> scratch(64);
  const Cycles transform = board.call("fft", points, 64, scratch).cycles;
  const Measurement loud = measure(board, noise());
  // Carries on with the same board, so this run starts from the state that the loud one left.
  const Measurement silent = measure(board, constant(kRestCode));

  fmt::print("{}\n", image.stem().string());
  fmt::print("  fft, 64 points                      {:6} cycles\n", transform);
  fmt::print("  redraws a second, full-scale input  {:6.1f}\n", loud.redrawsPerSecond);
  fmt::print("  redraws a second, silence           {:6.1f}\n", silent.redrawsPerSecond);
  fmt::print("  virtual board against real time     {:6.1f} times\n\n", loud.timesRealTime);
}

void printSizes(const std::filesystem::path& folder) {
  fmt::print("Bytes, and redraws a second, with full-scale input. RAM includes the stack area.\n");
  fmt::print("{:14} {:>7} {:>6} {:>13} {:>8}\n", "image", "flash", "RAM", "deepest stack",
             "redraws");
  for (const auto& image : imagesIn(folder)) {
    Board board{image};
    // Must come before the printing, since the deepest stack is known only from what has run.
    const Measurement loud = measure(board, noise());
    fmt::print("{:14} {:7} {:6} {:13} {:8.2f}\n", image.stem().string(),
               board.image().flash().size(), board.image().ramBytes(), board.core().deepestStack(),
               loud.redrawsPerSecond);
  }
}

}  // namespace
}  // namespace sim

// The handler covers the whole body, so a wrong argument count also ends in one line on stderr and
// status 1.
int main(int argc, char** argv) try {
  if (argc != 2) throw std::runtime_error("give the folder that holds the images");
  const std::filesystem::path folder = argv[1];
  sim::printSpeed(folder / "Tessaglow_v13.elf");
  sim::printSizes(folder);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "tessaglow-bench: %s\n", error.what());
  return 1;
}
