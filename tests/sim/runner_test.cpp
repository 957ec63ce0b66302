// tessaglow-sim, run as a user would run it.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <numbers>
#include <sndfile.hh>

#include "tests/support/support.h"

namespace sim {
namespace {

using testing::EndsWith;

// Runs the simulator's executable as a child process and judges it by its exit status, output and
// error text. Input files are made in a ScratchFolder, which has to outlive the run that reads
// them. Two checks call loadSoundFile directly, because sample codes and loaded length do not show
// in the output. The last test gives the program a pseudo-terminal, since it draws there instead
// of printing lines.
const std::string kImage = image("Tessaglow_v13");

Outcome runner(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), RUNNER);
  return runProgram(arguments);
}

std::vector<std::string> redrawLines(const Outcome& outcome) {
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
  std::vector<std::string> lines = linesOf(outcome.out);
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("console "); });
  // Callers take lines.back() and match with Each, which would hold for an empty list, so no
  // redraw at all has to stop the test here.
  if (lines.empty()) throw std::runtime_error("no redraw");
  return lines;
}

// The values are interleaved, and the count passed to write is of single values, not frames. The
// temporary handle closes the file at the end of the statement, so it is complete before anything
// reads it.
void writeSound(const std::string& path, int rate, int channels, const std::vector<float>& values) {
  SndfileHandle(path, SFM_WRITE, SF_FORMAT_WAV | SF_FORMAT_FLOAT, channels, rate)
      .write(values.data(), std::ssize(values));
}

TEST(Runner, PrintsRedrawsAndConsoleIntoAPipe) {
  const Outcome tone = runner({kImage, "--tone", "1279.4", "--seconds", "0.03"});
  const auto redraw = testing::MatchesRegex(R"(0\.0[0-9]{5} s levels 0 0 14 0 0 0 0 0)");
  // The backslashes are literal: the runner prints control bytes as escapes, which keeps each
  // console line on one line of output.
  const char* const marker = R"(console "sta\r\n\0\0")";
  EXPECT_EQ(tone.exitStatus, 0);
  EXPECT_THAT(linesOf(tone.out), ElementsAre(marker, redraw, marker, redraw));

  // The leading zero must not make the number octal, in which 4095 would not even be valid.
  const Outcome code = runner({image("Tessaglow_v3"), "--code", "04095", "--seconds", "0.1"});
  EXPECT_THAT(code.out, testing::StartsWith("console \"01234\\n\\r\"\nconsole \"00048\\n\\r\"\n"));
  EXPECT_THAT(redrawLines(code), Each(EndsWith("levels 15 15 0 0 0 0 0 0")));
}

TEST(Runner, SweepsAcrossTheColumnsForTenSecondsByDefault) {
  const std::vector<std::string> lines = redrawLines(runner({kImage}));
  // Each line begins with its time, and stod stops at the space behind it.
  EXPECT_NEAR(std::stod(lines.back()), 10, 0.02);

  std::vector<ptrdiff_t> tallest;  // each column once, in the order in which they take the lead
  for (const std::string& line : lines) {
    std::istringstream text(line.substr(line.find("levels") + 6));
    const std::vector<int> levels{std::istream_iterator<int>(text), {}};
    // Among equal levels max_element returns the first, so a tie goes to the lower column.
    const ptrdiff_t column = std::ranges::max_element(levels) - levels.begin();
    if (std::ranges::count(tallest, column) == 0) tallest.push_back(column);
  }
  EXPECT_THAT(tallest, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
}

TEST(Runner, PlaysASoundFileToItsEnd) {
  const ScratchFolder folder;
  std::vector<float> stereo;  // full scale on the left alone is half scale in mono
  // 22050 frames at 44100 per second last 0.5 s, which is when the last redraw is due.
  for (int frame = 0; frame < 22050; ++frame) {
    stereo.push_back(static_cast<float>(std::sin(2 * std::numbers::pi * 2303 * frame / 44100)));
    stereo.push_back(0);
  }
  writeSound(folder / "tone.wav", 44100, 2, stereo);

  const auto lines = redrawLines(runner({kImage, "--wav", folder / "tone.wav"}));
  EXPECT_THAT(lines, Each(EndsWith("levels 0 0 0 0 14 0 0 0")));
  EXPECT_NEAR(std::stod(lines.back()), 0.5, 0.02);
  // When less is needed the loader stops early: it returns a little more than 0.1 s, not the whole
  // half second.
  EXPECT_THAT(loadSoundFile(folder / "tone.wav", /*secondsNeeded=*/0.1).seconds,
              testing::AllOf(testing::Gt(0.1), testing::Lt(0.2)));
}

TEST(SoundFile, IsInterpolatedAndKeptWithinFullScale) {
  const ScratchFolder folder;
  // At one sample per second, times are sample positions. A value v becomes code 1400 + 1400 × v,
  // so a quarter of the way from -1 to 1 gives -0.5 and 700. NAN counts as 0, 1e30 is cut to 1,
  // and the time past the end is silent at 1400.
  writeSound(folder / "slow.wav", 1, 1, {-1, 1, NAN, 1e30F});
  const Recording recording = loadSoundFile(folder / "slow.wav", /*secondsNeeded=*/10);

  std::vector<int> codes;
  for (const double seconds : {0.0, 0.25, 1.0, 2.0, 3.0, 9.0}) {
    codes.push_back(recording.signal(cyclesIn(seconds)));
  }
  EXPECT_THAT(codes, ElementsAre(0, 700, 2800, 1400, 2800, 1400));
  // This is the length of the file, not the ten seconds asked for.
  EXPECT_EQ(recording.seconds, 4);
}

TEST(Runner, GivesOneMessageForWhatItCannotRun) {
  const ScratchFolder folder;
  const std::string elf = contentsOf(kImage);
  const auto file = [&](const char* name, const std::string& contents) -> std::string {
    // The temporary stream closes at the end of this statement, so the contents are on disk before
    // the path is used.
    std::ofstream(folder / name, std::ios::binary) << contents;
    return folder / name;
  };
  // The image, with other bytes at the start of main.
  const auto patched = [&](const char* name, std::string_view code) {
    const Image parsed{kImage};
    const auto main = parsed.flash().begin() + parsed.symbol("main").address;
    // Searching the file for the first 32 bytes of main gives their offset without reading any
    // section headers. The new bytes replace as many old ones, so the rest of the file keeps its
    // place.
    const size_t offset = elf.find(std::string(main, main + 32));
    return file(name, std::string(elf).replace(offset, code.size(), code));
  };
  writeSound(folder / "empty.wav", 8000, 1, {});

  const std::pair<std::vector<std::string>, const char*> kCases[] = {
      {{}, "IMAGE is required"},
      {{folder / "none.elf"}, "none.elf: No such file"},
      {{"/dev/zero"}, "not a regular file"},
      {{file("empty.elf", "")}, "not an ELF file"},
      {{built("Tessaglow_v13.bin")}, "not an ELF file"},
      {{file("head.elf", elf.substr(0, 1000))}, "truncated"},
      {{file("most.elf", elf.substr(0, elf.size() - 1))}, "truncated"},
      {{RUNNER}, "not built for a 32-bit little-endian ARM"},
      {{built("Tessaglow_v13_main.o")}, "not a linked firmware image"},
      {{patched("undefined.elf", "\xFF\xDE")}, "in main"},
      {{patched("sleeps.elf", "\x30\xBF")}, "in main"},
      {{kImage, "--wav", kImage}, "not a sound file"},
      {{kImage, "--wav", file("text.au", std::string(5000, 'x'))}, "not a sound file"},
      {{kImage, "--wav", file("junk.mp3", "\xFF\xFB\x90" + std::string(5000, 'x'))}, "not a sound"},
      {{kImage, "--wav", folder / "empty.wav"}, "holds no sound"},
      {{kImage, "--code", "4096"}, "not a whole number from 0 to 4095"},
      {{kImage, "--code", "1.5"}, "not a whole number"},
      {{kImage, "--tone", "nan"}, "not a number from"},
      {{kImage, "--seconds", "0"}, "not a number from"},
      {{kImage, "--seconds", "inf"}, "not a number from"},
      {{kImage, "--tone", "440", "--code", "0"}, "excludes"},
  };
  for (const auto& [arguments, message] : kCases) {
    const Outcome outcome = runner(arguments);
    EXPECT_NE(outcome.exitStatus, 0) << message;
    // ElementsAre with one matcher also demands that there is just one line of error text.
    EXPECT_THAT(linesOf(outcome.err), ElementsAre(HasSubstr(message)));
  }
}

TEST(Runner, DrawsOnATerminalInRealTimeAndGivesItBackAtCtrlC) {
  // O_NOCTTY keeps this from becoming the test's controlling terminal, and O_CLOEXEC keeps the
  // child from inheriting this side. The other side can be opened only after grantpt and unlockpt.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_TRUE(terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0);
  const auto start = std::chrono::steady_clock::now();
  const pid_t process = startProgram({RUNNER, kImage, "--tone", "1279.4", "--seconds", "100"},
                                     ptsname(terminal), "/dev/null");

  std::string screen;
  // False means that nothing more will come. On Linux the read fails once the child has closed its
  // side, which ends the second loop below with the whole output collected.
  const auto readMore = [&] {
    char buffer[4096];
    const ssize_t bytes = read(terminal, buffer, sizeof buffer);
    if (bytes > 0) screen.append(buffer, static_cast<size_t>(bytes));
    return bytes > 0;
  };
  while (screen.find(" 0.50 s") == std::string::npos) ASSERT_TRUE(readMore());
  // Only a lower limit is checked: half a simulated second may not appear sooner than half a real
  // one, but a slow machine may take longer.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  kill(process, SIGINT);
  while (readMore()) continue;
  int status = 0;
  // Waiting comes after the output is drained, as a child blocked on a full terminal could not
  // exit.
  waitpid(process, &status, 0);
  close(terminal);

  // The program has to die of the signal itself after restoring the screen, not exit with a status
  // of its own.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_THAT(screen, HasSubstr("\x1b[38;5;196m█"));  // a red LED
  EXPECT_THAT(screen, HasSubstr(R"(sta\r\n\0\0)"));
  EXPECT_THAT(screen, EndsWith("\x1b[?7h\x1b[?25h\x1b[?1049l"));  // wrapping, cursor, main screen
}

}  // namespace
}  // namespace sim
