// A firmware image, read from its ELF file: what it puts into flash, and its symbols.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Elf;

namespace sim {

struct Symbol {
  std::string name;
  uint32_t address;  // without the Thumb bit
  uint32_t size;
  bool isFunction;
};

class Image {
 public:
  // Throws a FileError unless the file is a whole image for this chip.
  explicit Image(const std::filesystem::path& path);

  // From address 0 to the last byte that is programmed.
  const std::vector<uint8_t>& flash() const { return flash_; }
  // SRAM taken by initialised and zero-initialised data.
  uint32_t ramBytes() const { return ramBytes_; }

  std::optional<Symbol> find(std::string_view name) const;
  Symbol symbol(std::string_view name) const;  // throws if there is none
  std::string functionAt(uint32_t address) const;

 private:
  void loadSegments(Elf* elf, std::string_view file);
  void loadSymbols(Elf* elf);

  std::vector<uint8_t> flash_;
  uint32_t ramBytes_ = 0;
  std::vector<Symbol> symbols_;
};

// The ELF files of a folder, in the order of their names.
std::vector<std::filesystem::path> imagesIn(const std::filesystem::path& folder);

}  // namespace sim
