// Reads an image with libelf, trusting nothing in the file.

#include "sim/image.h"

#include <gelf.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "sim/input_file.h"
#include "sim/memory_map.h"

namespace sim {
namespace {

// The constructor adds the file's name.
struct BadImage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws BadImage, which the Image constructor turns into a FileError with the path.
void require(bool condition, const char* otherwise) {
  if (!condition) throw BadImage(otherwise);
}

constexpr const char* kTruncated = "the ELF file is truncated or damaged";

using ElfHandle = std::unique_ptr<Elf, decltype(&elf_end)>;

ElfHandle openElf(const std::filesystem::path& path) {
  const int descriptor = openInputFile(path);
  // libelf requires this call before elf_begin.
  elf_version(EV_CURRENT);
  ElfHandle elf(elf_begin(descriptor, ELF_C_READ_MMAP, nullptr), elf_end);
  // Reads in what is still needed from the file, so that the descriptor can be closed while the
  // handle lives on. With a null handle it does nothing; the check comes after close so that a
  // failure doesn't leak the descriptor.
  elf_cntl(elf.get(), ELF_C_FDREAD);
  close(descriptor);
  require(elf != nullptr, kTruncated);
  require(elf_kind(elf.get()) == ELF_K_ELF, "not an ELF file");
  return elf;
}

void checkHeader(Elf* elf, size_t fileSize) {
  GElf_Ehdr header;
  require(gelf_getehdr(elf, &header) != nullptr, kTruncated);
  require(header.e_machine == EM_ARM && header.e_ident[EI_CLASS] == ELFCLASS32 &&
              header.e_ident[EI_DATA] == ELFDATA2LSB,
          "not built for a 32-bit little-endian ARM processor");
  require(header.e_type == ET_EXEC, "not a linked firmware image");
  // Both header fields have 16 bits, and their product could overflow an int, so it is computed in
  // 64 bits.
  require(header.e_shoff + uint64_t{header.e_shnum} * header.e_shentsize <= fileSize, kTruncated);
}

}  // namespace

// The raw bytes belong to the ELF handle, which therefore stays open until everything is loaded.
// The header is checked first, because the loaders rely on a 32-bit ARM executable.
Image::Image(const std::filesystem::path& path) try {
  const ElfHandle elf = openElf(path);
  size_t size = 0;
  const char* const bytes = elf_rawfile(elf.get(), &size);
  checkHeader(elf.get(), size);
  loadSegments(elf.get(), {bytes, size});
  loadSymbols(elf.get());
} catch (const BadImage& problem) {
  throw FileError(path, problem.what());
}

void Image::loadSegments(Elf* elf, std::string_view file) {
  size_t segments = 0;
  require(elf_getphdrnum(elf, &segments) == 0, kTruncated);
  bool hasVectorTable = false;
  for (size_t i = 0; i < segments; ++i) {
    GElf_Phdr segment;
    require(gelf_getphdr(elf, static_cast<int>(i), &segment) != nullptr, kTruncated);
    if (segment.p_type != PT_LOAD) continue;
    // Counted before empty segments are skipped, because zero-initialized data takes RAM but has
    // no bytes in the file.
    if (kSram.contains(segment.p_vaddr)) ramBytes_ += static_cast<uint32_t>(segment.p_memsz);
    if (segment.p_filesz == 0) continue;

    // The fields come from 32-bit values widened to 64 bits, so the sum can't wrap.
    require(segment.p_offset + segment.p_filesz <= file.size(), kTruncated);
    // The physical address is where the bytes are stored. Initialized variables have a virtual
    // address in SRAM but are loaded from flash.
    require(kFlash.contains(segment.p_paddr, segment.p_filesz),
            "not an image for the TM4C123GH6PM: it does not lie in the chip's flash");
    // The image only grows, so segments may come in any order. After 0x400 bytes at 0, a segment
    // of 0x100 bytes at 0x600 makes it 0x700 long, with zeros in the gap.
    flash_.resize(std::max<size_t>(flash_.size(), segment.p_paddr + segment.p_filesz));
    std::ranges::copy(file.substr(segment.p_offset, segment.p_filesz), &flash_[segment.p_paddr]);
    if (segment.p_paddr == 0) hasVectorTable = true;
  }
  require(hasVectorTable, "not an image for the TM4C123GH6PM: it has no vector table at address 0");
}

void Image::loadSymbols(Elf* elf) {
  for (Elf_Scn* section = nullptr; (section = elf_nextscn(elf, section)) != nullptr;) {
    GElf_Shdr header;
    require(gelf_getshdr(section, &header) != nullptr, kTruncated);
    if (header.sh_type != SHT_SYMTAB) continue;
    Elf_Data* const table = elf_getdata(section, nullptr);
    require(table != nullptr, kTruncated);

    GElf_Sym entry;
    // gelf_getsym returns null past the last entry, which ends the loop.
    for (int i = 0; gelf_getsym(table, i, &entry) != nullptr; ++i) {
      const char* const name = elf_strptr(elf, header.sh_link, entry.st_name);
      require(name != nullptr, kTruncated);
      // Source file names are no addresses, and could hide a real symbol of the same name.
      if (GELF_ST_TYPE(entry.st_info) == STT_FILE) continue;
      const bool isFunction = GELF_ST_TYPE(entry.st_info) == STT_FUNC;
      const auto value = static_cast<uint32_t>(entry.st_value);
      // Function symbols carry the Thumb bit: 0x26D becomes 0x26C, which compares directly with
      // the program counter.
      symbols_.push_back({name, isFunction ? value & ~1U : value,
                          static_cast<uint32_t>(entry.st_size), isFunction});
    }
  }
}

std::optional<Symbol> Image::find(std::string_view name) const {
  // If several symbols share a name, the first in the table is found.
  const auto found = std::ranges::find(symbols_, name, &Symbol::name);
  if (found == symbols_.end()) return std::nullopt;
  return *found;
}

Symbol Image::symbol(std::string_view name) const {
  if (const auto found = find(name)) return *found;
  throw std::runtime_error("the image has no symbol " + std::string(name));
}

std::string Image::functionAt(uint32_t address) const {
  const auto found = std::ranges::find_if(symbols_, [=](const Symbol& symbol) {
    // The whole extent of a function counts, so an address in the middle of it gives its name too.
    return symbol.isFunction && Region{symbol.address, symbol.size}.contains(address);
  });
  return found == symbols_.end() ? "no known function" : found->name;
}

std::vector<std::filesystem::path> imagesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> images;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".elf") images.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the same list each time.
  std::ranges::sort(images);
  return images;
}

}  // namespace sim
