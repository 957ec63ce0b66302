// The console's bytes as lines that are safe to print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Escapes bytes as C would. A line takes in the control bytes after its LF, so that "01234\n\r" and
// "sta\r\n\0\0" are one line each.
class ConsoleLines {
 public:
  // Returns the lines that these bytes complete.
  std::vector<std::string> add(std::string_view bytes);

  const std::string& openLine() const { return line_; }

 private:
  std::string line_;
  bool hasLineFeed_ = false;
};

}  // namespace sim
