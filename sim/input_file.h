// Errors about the files that a user names.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace sim {

struct FileError : std::runtime_error {
  FileError(const std::filesystem::path& path, const std::string& problem)
      : std::runtime_error(path.string() + ": " + problem) {}
};

// Reading a pipe or a device might never end.
inline void requireRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw FileError(path, error ? error.message() : "not a regular file");
  }
}

}  // namespace sim
