// Splits and escapes the console's bytes.

#include "sim/runner/console_lines.h"

#include <fmt/core.h>

#include <utility>

namespace sim {
namespace {

// Turns the console's bytes into escaped lines, and keeps the open line between calls, as one may
// arrive in pieces.
bool isPrintable(char byte) { return byte >= ' ' && byte <= '~'; }

std::string escaped(char byte) {
  switch (byte) {
    case '\0':
      return "\\0";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '"':
    case '\\':
      return {'\\', byte};
    default:
      // The cast keeps a negative char from being sign-extended: -1 becomes \xff.
      return isPrintable(byte) ? std::string{byte}
                               : fmt::format("\\x{:02x}", static_cast<unsigned char>(byte));
  }
}

}  // namespace

std::vector<std::string> ConsoleLines::add(std::string_view bytes) {
  std::vector<std::string> lines;
  for (const char byte : bytes) {
    // Only a printable byte closes a line: of "a\n\rb", "b" completes the first three bytes and
    // opens the next line.
    if (hasLineFeed_ && isPrintable(byte)) {
      lines.push_back(std::exchange(line_, {}));
      hasLineFeed_ = false;
    }
    line_ += escaped(byte);
    if (byte == '\n') hasLineFeed_ = true;
  }
  return lines;
}

}  // namespace sim
