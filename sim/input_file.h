// Opening the files that a user names, and errors about them.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace sim {

struct FileError : std::runtime_error {
  FileError(const std::filesystem::path& path, const std::string& problem)
      : std::runtime_error(path.string() + ": " + problem) {}
};

// Returns a descriptor for reading. Takes only a regular file: a pipe or a device might never end.
inline int openInputFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    throw FileError(path, error ? error.message() : "not a regular file");
  }
  const int descriptor = open(path.c_str(), O_RDONLY);
  if (descriptor < 0) throw FileError(path, std::strerror(errno));
  return descriptor;
}

}  // namespace sim
