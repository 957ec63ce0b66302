// Generated signals and sound files.

#include "sim/signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <sndfile.hh>
#include <span>
#include <vector>

#include "sim/input_file.h"

namespace sim {
namespace {

// Makes the signals that give a converter code for a board time. Tones, sweeps and sound files
// work out a swing in codes, which is rounded and added to kRestCode. A sound file is read into
// memory as mono frames before its signal exists, so playing it needs no file access.
int codeFor(double swing) { return kRestCode + static_cast<int>(std::lround(swing)); }

double sineOfTurns(double turns) { return std::sin(2 * std::numbers::pi * turns); }

// Floating-point files can hold values beyond full scale, and ones that are no number.
float monoFrame(std::span<const float> channels) {
  const double mean =
      std::accumulate(channels.begin(), channels.end(), 0.0) / static_cast<double>(channels.size());
  // One NaN makes the mean NaN, as do opposite infinities. It would pass through the clamp, and
  // rounding it to a code has no defined result.
  return std::isnan(mean) ? 0 : static_cast<float>(std::clamp(mean, -1.0, 1.0));
}

// The MP3 decoder inside libsndfile talks to standard error, about any file that looks like its
// own.
class MutedStandardError {
 public:
  // Redirects the descriptor itself, so the whole process is mute until the destructor puts the
  // saved one back.
  MutedStandardError() : saved_(dup(STDERR_FILENO)) {
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDERR_FILENO);
    close(nowhere);
  }
  MutedStandardError(const MutedStandardError&) = delete;
  MutedStandardError& operator=(const MutedStandardError&) = delete;
  ~MutedStandardError() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

std::vector<float> readMono(SndfileHandle& file, double framesNeeded) {
  constexpr sf_count_t kFramesPerRead = 1024;
  const auto channels = static_cast<size_t>(file.channels());
  std::vector<float> buffer(kFramesPerRead * channels);
  std::vector<float> mono;
  for (sf_count_t frames = 0; (frames = file.readf(buffer.data(), kFramesPerRead)) > 0;) {
    for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
      mono.push_back(monoFrame({&buffer[i * channels], channels}));
    }
    // Stops a long file early, with a frame to spare for interpolation: 1 s at 44100 Hz ends after
    // 44 reads, with 45056 frames.
    if (static_cast<double>(mono.size()) > framesNeeded + 1) break;
  }
  return mono;
}

}  // namespace

Signal constant(int code) {
  return [=](Cycles) { return code; };
}

Signal tone(double hertz, double codes) {
  return [=](Cycles time) { return codeFor(codes * sineOfTurns(hertz * secondsIn(time))); };
}

Signal sweep(double topHertz, double seconds, double codes) {
  return [=](Cycles time) {
    const double elapsed = std::fmod(secondsIn(time), seconds);
    // The pitch rises evenly from 0, so its mean so far is half the present one, and mean times
    // elapsed gives the turns. For 4094 Hz and 5 s, it is at 2047 Hz after 2.5 s, having made
    // 1023.5 × 2.5 turns.
    const double meanHertz = topHertz * elapsed / seconds / 2;
    return codeFor(codes * sineOfTurns(meanHertz * elapsed));
  };
}

Signal noise() {
  // The fixed default seed gives the same codes on every run. They depend on the number of calls,
  // not on the time.
  return [random = std::mt19937{}](Cycles) mutable {
    return static_cast<int>(random() % (kTopCode + 1));
  };
}

Recording loadSoundFile(const std::filesystem::path& path, double secondsNeeded) {
  // Declared first, so it outlives the file. An exception also undoes it on the way out, before
  // main() prints the error.
  const MutedStandardError muted;
  // Given a name such as x.au, libsndfile would take any bytes at all for sound without a header.
  SndfileHandle file(openInputFile(path), /*close_desc=*/true);
  if (file.error() != 0) throw FileError(path, "not a sound file of a known format");
  const double rate = file.samplerate();
  std::vector<float> frames = readMono(file, secondsNeeded * rate);
  if (frames.empty()) throw FileError(path, "the file holds no sound");

  // Must be worked out before the frames are moved into the signal.
  const double seconds = static_cast<double>(frames.size()) / rate;
  auto signal = [rate, frames = std::move(frames)](Cycles time) {
    // Past the last frame there is silence, which also serves the interpolation at the very end.
    // At 8000 Hz, 187.5 µs is position 1.5, halfway between frames 1 and 2.
    const auto frame = [&](size_t i) -> double { return i < frames.size() ? frames[i] : 0; };
    const double position = secondsIn(time) * rate;
    const auto before = static_cast<size_t>(position);
    const double fraction = position - std::floor(position);
    return codeFor(kRestCode * std::lerp(frame(before), frame(before + 1), fraction));
  };
  return {std::move(signal), seconds};
}

}  // namespace sim
