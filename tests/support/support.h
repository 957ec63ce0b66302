// What most tests need: the images, a booted board, and ways to watch it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sim/board.h"

namespace sim {

using namespace std::string_literals;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// A file of the firmware build.
std::filesystem::path built(std::string_view file);
std::filesystem::path image(std::string_view name);

// The image of tests/images/mistakes.S.
constexpr std::string_view kMistakes = "tests/images/mistakes";

// Stands at the first instruction of main, ready for routines to be called.
struct BootedBoard : Board {
  explicit BootedBoard(std::string_view name);

  // Waits for the transmit FIFO to drain, without letting main begin.
  std::string drainConsole();
};

// The register that the LED bits are written to.
constexpr uint32_t kPortFData = 0x400253FC;

struct Write {
  uint32_t address;
  uint32_t value;

  bool operator==(const Write&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Write& write);

// Collects the board's register writes from now on.
std::shared_ptr<std::vector<Write>> recordWrites(Board& board);

// Gives one code for each conversion, and starts over after the last.
Signal repeating(std::vector<int> codes);

// Matches a callable that ends in a FirmwareFault with this in its text.
inline auto faultsWith(const std::string& text) {
  return testing::ThrowsMessage<FirmwareFault>(HasSubstr(text));
}

// Evenly spread over the whole type. The same seed gives the same values.
template <typename Integer>
std::vector<Integer> randomValues(size_t count, unsigned seed) {
  std::mt19937 random{seed};
  std::vector<Integer> values(count);
  for (Integer& value : values) value = static_cast<Integer>(random());
  return values;
}

std::string contentsOf(const std::filesystem::path& file);
std::vector<std::string> linesOf(const std::string& text);

// A folder that goes away with all that is in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  std::filesystem::path operator/(std::string_view file) const { return path_ / file; }

 private:
  std::filesystem::path path_;
};

struct Outcome {
  int exitStatus;
  std::string out;
  std::string err;
};

// Runs a program, without a shell, with its output going to files.
Outcome runProgram(std::vector<std::string> arguments);

// Starts a program with its output going to these files or terminals.
pid_t startProgram(std::vector<std::string> arguments, const std::filesystem::path& out,
                   const std::filesystem::path& err);

}  // namespace sim
