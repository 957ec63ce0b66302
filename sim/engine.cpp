// Everything that speaks to Unicorn.

#include "sim/engine.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "sim/memory_map.h"

namespace sim {
namespace {

// Wraps a Unicorn instance that has flash, SRAM, a page to return to and two register regions. Its
// hooks and register callbacks go to the Listener, which is passed through Unicorn as the user
// pointer and so must outlive the engine. Unicorn's errors become exceptions, except in execute,
// where they are an expected outcome and give false.
void check(uc_err error) {
  if (error != UC_ERR_OK) throw std::runtime_error(std::string("Unicorn: ") + uc_strerror(error));
}

Engine::Listener& listenerAt(void* user) { return *static_cast<Engine::Listener*>(user); }

void onCode(uc_engine*, uint64_t address, uint32_t, void* user) {
  listenerAt(user).beforeInstruction(static_cast<uint32_t>(address));
}

// Returning false tells Unicorn that the access was not repaired, so it ends the emulation and
// execute returns false.
bool onInvalidAccess(uc_engine*, uc_mem_type type, uint64_t address, int, int64_t, void* user) {
  // What is neither a read nor a write is an instruction fetch.
  const char* kind = "jump to";
  if (type == UC_MEM_READ_UNMAPPED || type == UC_MEM_READ_PROT) kind = "read of";
  if (type == UC_MEM_WRITE_UNMAPPED || type == UC_MEM_WRITE_PROT) kind = "write to";
  listenerAt(user).invalidAccess(kind, static_cast<uint32_t>(address));
  return false;
}

}  // namespace

// Unicorn passes offsets from the start of the region, and its C callbacks can't capture anything,
// so the base is a template argument. With a base of 0x40000000, offset 0x25400 becomes address
// 0x40025400.
template <uint32_t kBase>
void Engine::mapRegisters(uint32_t size, Listener& listener) {
  const auto onRead = [](uc_engine*, uint64_t offset, unsigned bytes, void* user) -> uint64_t {
    return listenerAt(user).readRegister(kBase + static_cast<uint32_t>(offset), bytes);
  };
  const auto onWrite = [](uc_engine*, uint64_t offset, unsigned bytes, uint64_t value, void* user) {
    listenerAt(user).writeRegister(kBase + static_cast<uint32_t>(offset), bytes,
                                   static_cast<uint32_t>(value));
  };
  check(uc_mmio_map(unicorn_.get(), kBase, size, onRead, &listener, onWrite, &listener));
}

Engine::Engine(std::span<const uint8_t> flash, Listener& listener) {
  // UC_MODE_MCLASS would force a Cortex-M33.
  uc_engine* unicorn = nullptr;
  check(uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &unicorn));
  // Ownership is taken before the next check can throw.
  unicorn_.reset(unicorn);
  check(uc_ctl_set_cpu_model(unicorn, UC_CPU_ARM_CORTEX_M4));

  std::vector<uint8_t> programmed(flash.begin(), flash.end());
  // Erased flash reads as 0xFF, so the space beyond the image does too.
  programmed.resize(kFlash.size, 0xFF);
  // Without write permission, a store to flash by the firmware ends up in onInvalidAccess.
  check(uc_mem_map(unicorn, kFlash.base, kFlash.size, UC_PROT_READ | UC_PROT_EXEC));
  write(kFlash.base, std::as_bytes(std::span(programmed)));

  check(uc_mem_map(unicorn, kSram.base, kSram.size, UC_PROT_READ | UC_PROT_WRITE));
  fillWithGarbage(kSram.base, kSram.size);

  // The page must be mapped and hold an instruction for the code hook to be called there. The
  // listener can then stop the engine before the branch executes.
  check(uc_mem_map(unicorn, kReturnAddress, 0x1000, UC_PROT_EXEC));
  const uint16_t branchToSelf[] = {0xE7FE};
  write(kReturnAddress, std::as_bytes(std::span(branchToSelf)));

  mapRegisters<kPeripherals.base>(kPeripherals.size, listener);
  mapRegisters<kSystemSpace.base>(kSystemSpace.size, listener);

  // A range that ends before it begins means everywhere.
  uc_hook hook = 0;
  check(
      uc_hook_add(unicorn, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(onCode), &listener, 1, 0));
  check(uc_hook_add(unicorn, &hook, UC_HOOK_MEM_INVALID, reinterpret_cast<void*>(onInvalidAccess),
                    &listener, 1, 0));
  // Run until stopped, not until some address.
  check(uc_ctl_exits_enable(unicorn));
}

bool Engine::execute(uint32_t from) {
  // Bit 0 selects Thumb state. The zeros set no time or instruction limit, and the end address is
  // unused because exits are enabled.
  return uc_emu_start(unicorn_.get(), from | 1, 0, 0, 0) == UC_ERR_OK;
}

uint32_t Engine::get(int reg) const {
  uint32_t value = 0;
  check(uc_reg_read(unicorn_.get(), reg, &value));
  return value;
}

void Engine::set(int reg, uint32_t value) { check(uc_reg_write(unicorn_.get(), reg, &value)); }

Engine::Context Engine::save() const {
  uc_context* raw = nullptr;
  check(uc_context_alloc(unicorn_.get(), &raw));
  // The context is owned before saving, so a failing save doesn't leak it.
  Context context(raw, uc_context_free);
  check(uc_context_save(unicorn_.get(), raw));
  return context;
}

void Engine::restore(const Context& context) {
  check(uc_context_restore(unicorn_.get(), context.get()));
}

void Engine::read(uint32_t address, std::span<std::byte> bytes) const {
  check(uc_mem_read(unicorn_.get(), address, bytes.data(), bytes.size()));
}

void Engine::write(uint32_t address, std::span<const std::byte> bytes) {
  check(uc_mem_write(unicorn_.get(), address, bytes.data(), bytes.size()));
}

// Never zero, and the same in every run.
void Engine::fillWithGarbage(uint32_t address, uint32_t bytes) {
  std::vector<std::byte> garbage(bytes);
  // The lowest bit is set to keep every byte from being zero: addresses ending in 0x00, 0x01 and
  // 0x02 give 0x01, 0x5F and 0xBD.
  for (uint32_t i = 0; i < bytes; ++i) garbage[i] = static_cast<std::byte>((address + i) * 94 | 1);
  write(address, garbage);
}

}  // namespace sim
