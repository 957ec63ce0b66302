// The two object modules, as binutils see them.

#include <regex>

#include "tests/support/support.h"

namespace sim {
namespace {

using testing::UnorderedElementsAre;

// For each line of the tool's output that fits the pattern, the pattern's groups as `format` says.
std::vector<std::string> listed(std::vector<std::string> command, const char* pattern,
                                const char* format) {
  // The command is taken by value, so the prefix changes only this copy.
  command[0] = "arm-none-eabi-" + command[0];
  const Outcome outcome = runProgram(command);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns one.
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
  const std::regex expression{pattern};
  std::vector<std::string> rows;
  for (const std::string& line : linesOf(outcome.out)) {
    // The match points into `line`, so it must be formatted before the loop moves on.
    if (std::smatch match; std::regex_search(line, match, expression)) {
      rows.push_back(match.format(format));
    }
  }
  return rows;
}

// "kind name"
std::vector<std::string> symbolsOf(const std::string& module) {
  // Anchored at the end because undefined symbols have no address in front: "00000000 T main"
  // gives "T main", and a line without an address still gives "U fft".
  return listed({"nm", module}, R"((\w \S+)$)", "$1");
}

// "name size-in-hex alignment"
std::vector<std::string> sectionsOf(const std::string& module) {
  // The 0* drops leading zeros but leaves one digit for the group, so 00000200 becomes 0x200 and
  // 00000000 becomes 0x0.
  return listed({"objdump", "-h", module}, R"(^ *\d+ (\S+) +0*(\w+) .* 2\*\*(\d))", "$1 0x$2 2^$3");
}

auto startsWith(const char* text) { return testing::StartsWith(text); }

TEST(ObjectModules, Tessaglow_v13_mainStandsAlone) {
  const std::string module = built("Tessaglow_v13_main.o");
  // The list must match exactly, so a new global or a new dependency fails here. The __aeabi names
  // are the runtime's double-precision helpers.
  EXPECT_THAT(
      symbolsOf(module),
      testing::UnorderedElementsAreArray(
          {"T main", "T ADC0_SS3_ISR", "D A", "B samplesRead", "B q", "B scratch", "B fftabs",
           "B tempA", "U UART_Init", "U UART_Write", "U LEDstripInit", "U screenUpdate", "U fft",
           "U sqrt", "U __aeabi_f2d", "U __aeabi_dmul", "U __aeabi_dadd", "U __aeabi_d2iz"}));
  const auto sections = sectionsOf(module);
  // Each variable has a section of its own. The 0x200 bytes of q are 64 complex floats of 8 bytes.
  EXPECT_THAT(sections, testing::IsSupersetOf({".data.A 0x8 2^2", ".bss.samplesRead 0x2 2^1",
                                               ".bss.q 0x200 2^2", ".bss.scratch 0x200 2^2",
                                               ".bss.fftabs 0x84 2^2", ".bss.tempA 0x10 2^2"}));
  // Only the names are checked, since code size may change. The space after each name keeps longer
  // names from matching.
  EXPECT_THAT(sections, testing::IsSupersetOf(
                            {startsWith(".text.main "), startsWith(".text.ADC0_SS3_ISR ")}));
}

TEST(ObjectModules, Tessaglow_v4_fix_fftNeedsNothingAndLeavesItsCallsToTheLinker) {
  const std::string module = built("Tessaglow_v4_fix_fft.o");
  // No "U" entry may appear, so the module links without help from another.
  EXPECT_THAT(symbolsOf(module),
              UnorderedElementsAre("T FIX_MPY", "T fix_fft", "T fix_fftr", "R Sinewave"));
  EXPECT_THAT(
      sectionsOf(module),
      testing::IsSupersetOf({startsWith(".text 0x0 "), startsWith(".data 0x0 "),
                             startsWith(".bss 0x0 "), startsWith(".text.FIX_MPY "),
                             startsWith(".rodata.Sinewave 0xc0 2^2"), startsWith(".debug_info ")}));

  const auto relocationsOf = [&](const char* section) {
    return listed({"objdump", "-r", "-j", section, module}, R"(R_ARM_(\S+) +(\S+))", "$1 $2");
  };
  const char* const multiply = "THM_CALL FIX_MPY";
  // The calls stay open even within the module, because each function has its own section and its
  // distance is known only after linking. The order is free, but the number of calls is not.
  EXPECT_THAT(relocationsOf(".text.fix_fft"),
              UnorderedElementsAre(multiply, multiply, multiply, multiply, "ABS32 Sinewave"));
  EXPECT_THAT(relocationsOf(".text.fix_fftr"), ElementsAre("THM_CALL fix_fft", "THM_CALL fix_fft"));
}

}  // namespace
}  // namespace sim
