// tessaglow-sim: runs a firmware image on the virtual board.

#include <fmt/core.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "sim/board.h"
#include "sim/runner/views.h"

namespace sim {
namespace {

// Reads the command line, makes a board from the image, connects one input to it and runs it to an
// end time, as a picture on a terminal or as plain lines elsewhere. Options stay empty until they
// are given, and their absence selects the defaults. Errors travel as exceptions to the handler of
// main(), which prints them and returns 1.
constexpr double kDefaultSeconds = 10;
// Also bounds how much of a sound file is read when --seconds is absent.
constexpr double kLongestSeconds = 1e6;
constexpr double kToneCodes = kRestCode / 2.0;
constexpr double kSweepTopHertz = 4094;  // the top of Tessaglow_v13's last column
constexpr double kSweepSeconds = 5;

struct Options {
  std::filesystem::path image;
  std::optional<std::filesystem::path> soundFile;
  std::optional<double> hertz;
  std::optional<int> code;
  std::optional<double> seconds;
};

// CLI11's own conversions would let "nan" through a range check, and read "0700" as octal.
template <typename Number>
CLI::Option* addNumber(CLI::App& app, const std::string& name, std::optional<Number>& target,
                       Number least, Number most, const std::string& help) {
  // Runs during parsing, after addNumber() has returned, so it copies all but the target, which
  // must outlive the parsing.
  const auto convert = [=, &target](const std::string& text) {
    Number value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Text left over, as in "10s", is refused. The range test is negated as a whole because every
    // comparison with NaN is false; testing for "too small or too large" would accept it.
    if (error != std::errc{} || stop != end || !(value >= least && value <= most)) {
      throw CLI::ValidationError(
          name, fmt::format("\"{}\" is not a {} from {} to {}", text,
                            std::is_integral_v<Number> ? "whole number" : "number", least, most));
    }
    target = value;
  };
  return app.add_option_function<std::string>(name, convert, help);
}

void declareOptions(CLI::App& app, Options& options) {
  const auto setSoundFile = [&](const std::string& path) { options.soundFile = path; };
  app.add_option("IMAGE", options.image, "The firmware image")->type_name("ELF")->required();
  auto* const tone =
      addNumber(app, "--tone", options.hertz, 0.001, 1e5, "Input: a sine at half of full scale")
          ->type_name("HZ");
  auto* const wav =
      app.add_option_function<std::string>("--wav", setSoundFile, "Input: a sound file")
          ->type_name("FILE")
          ->excludes(tone);
  addNumber(app, "--code", options.code, 0, kTopCode, "Input: a constant converter code")
      ->type_name("N")
      ->excludes(tone, wav);
  addNumber(app, "--seconds", options.seconds, 0.0001, kLongestSeconds,
            "Board time to run for (default: to the file's end, or 10)")
      ->type_name("S");
}

// The input options exclude each other, so the order of these tests doesn't matter. The length
// returned counts only when --seconds is absent.
Recording inputFor(const Options& options) {
  if (options.soundFile) {
    return loadSoundFile(*options.soundFile, options.seconds.value_or(kLongestSeconds));
  }
  if (options.hertz) return {tone(*options.hertz, kToneCodes), kDefaultSeconds};
  if (options.code) return {constant(*options.code), kDefaultSeconds};
  return {sweep(kSweepTopHertz, kSweepSeconds, kToneCodes), kDefaultSeconds};
}

void run(const Options& options) {
  Board board{options.image};
  Recording input = inputFor(options);
  board.connect(std::move(input.signal));
  // With --seconds 20 and a sound file of 5 s, the input stays at kRestCode for the last 15 s.
  const Cycles end = cyclesIn(options.seconds.value_or(input.seconds));
  if (isatty(STDOUT_FILENO) != 0) {
    runOnTerminal(board, end, options.image.stem().string());
  } else {
    runIntoPipe(board, end);
  }
  // Buffered output may fail only when it is written out; unchecked, the program would still
  // report success.
  if (std::fflush(stdout) != 0) throw std::runtime_error("cannot write to standard output");
}

}  // namespace
}  // namespace sim

int main(int argc, char** argv) try {
  CLI::App app{"Runs a Tessaglow image on the virtual board. The default input is a rising tone."};
  sim::Options options;
  sim::declareOptions(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& helpWanted) {
    // A request for help arrives as an exception too, but must end with status 0. Real parsing
    // errors pass on to the handler below.
    return app.exit(helpWanted);
  }
  sim::run(options);
  return 0;
} catch (const std::exception& error) {
  // Puts the lines printed so far ahead of the error when both streams go to the same place.
  std::fflush(stdout);
  std::fprintf(stderr, "tessaglow-sim: %s\n", error.what());
  return 1;
}
