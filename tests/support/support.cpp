// Helpers for the tests.

#include "tests/support/support.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace sim {

std::filesystem::path built(std::string_view file) {
  return std::filesystem::path(FIRMWARE_DIR) / file;
}

// For example, "tests/images/mistakes" becomes tests/images/mistakes.elf under FIRMWARE_DIR.
std::filesystem::path image(std::string_view name) { return built(std::string(name) + ".elf"); }

BootedBoard::BootedBoard(std::string_view name) : Board(sim::image(name)) { runTo("main"); }

std::string BootedBoard::drainConsole() {
  haltFor(cyclesIn(0.02));
  return takeConsole();
}

std::ostream& operator<<(std::ostream& out, const Write& write) {
  return out << fmt::format("[{:#x}]={:#x}", write.address, write.value);
}

std::shared_ptr<std::vector<Write>> recordWrites(Board& board) {
  // The callback holds its own shared pointer, so the list outlives the caller's copy and keeps
  // growing as the board runs.
  auto writes = std::make_shared<std::vector<Write>>();
  board.onRegisterWrite([=](uint32_t address, uint32_t value) {
    writes->push_back({address, value});
  });
  return writes;
}

Signal repeating(std::vector<int> codes) {
  // The position lives in the mutable lambda and moves on with each call, whatever the cycle.
  // Codes {5, 7} give 5, 7, 5. The list must not be empty, as the remainder divides by its size.
  return [codes = std::move(codes), next = size_t{0}](Cycles) mutable {
    return codes[next++ % codes.size()];
  };
}

std::string contentsOf(const std::filesystem::path& file) {
  std::ostringstream contents;
  // A file that cannot be opened reads as an empty string, not as an error.
  contents << std::ifstream(file, std::ios::binary).rdbuf();
  return contents.str();
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b".
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

ScratchFolder::ScratchFolder() {
  std::string name = testing::TempDir() + "tessaglow-XXXXXX";
  // mkdtemp replaces the six X's in place, so name holds the real path only after this call.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make " + name);
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The error code overload reports a failed removal without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(path_, ignored);
}

pid_t startProgram(std::vector<std::string> arguments, const std::filesystem::path& out,
                   const std::filesystem::path& err) {
  // The extra element stays null and ends the list, as posix_spawnp requires. The others point
  // into arguments, which must stay unchanged until the spawn.
  std::vector<char*> argv(arguments.size() + 1);
  for (size_t i = 0; i < arguments.size(); ++i) argv[i] = arguments[i].data();

  // O_NOCTTY keeps a terminal opened here from becoming the program's controlling terminal.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_NOCTTY;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), kFlags, 0600);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), kFlags, 0600);
  pid_t process = 0;
  const int error = posix_spawnp(&process, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawnp returns its error number directly. On success the caller has to wait for the
  // process.
  if (error != 0) throw std::runtime_error("cannot start " + arguments[0]);
  return process;
}

Outcome runProgram(std::vector<std::string> arguments) {
  const ScratchFolder folder;
  int status = 0;
  // Waiting first means that both files are complete when read, and the folder is removed only
  // after the result is built.
  waitpid(startProgram(std::move(arguments), folder / "out", folder / "err"), &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  return {WEXITSTATUS(status), contentsOf(folder / "out"), contentsOf(folder / "err")};
}

}  // namespace sim
