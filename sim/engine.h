// Unicorn as a Cortex-M4 with the chip's memories. It executes, and knows neither time nor traps.
#pragma once

#include <unicorn/unicorn.h>

#include <cstdint>
#include <memory>
#include <span>

namespace sim {

class Engine {
 public:
  // Code that returns to this address, which the chip doesn't have, returns to the board.
  static constexpr uint32_t kReturnAddress = 0x1FFFF000;

  // Called from inside the emulator, so none of these may throw.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void beforeInstruction(uint32_t address) = 0;
    virtual uint32_t readRegister(uint32_t address, unsigned bytes) = 0;
    virtual void writeRegister(uint32_t address, unsigned bytes, uint32_t value) = 0;
    virtual void invalidAccess(const char* kind, uint32_t address) = 0;
  };

  // All of the processor's registers.
  using Context = std::unique_ptr<uc_context, decltype(&uc_context_free)>;

  Engine(std::span<const uint8_t> flash, Listener& listener);

  // Returns false if the processor ran into something that it can't execute.
  bool execute(uint32_t from);
  // From beforeInstruction: ends `execute` without that instruction. Not inside an IT block.
  void stop() { uc_emu_stop(unicorn_.get()); }

  uint32_t get(int reg) const;
  void set(int reg, uint32_t value);
  Context save() const;
  void restore(const Context& context);

  void read(uint32_t address, std::span<std::byte> bytes) const;
  void write(uint32_t address, std::span<const std::byte> bytes);
  void fillWithGarbage(uint32_t address, uint32_t bytes);

 private:
  template <uint32_t kBase>
  void mapRegisters(uint32_t size, Listener& listener);

  std::unique_ptr<uc_engine, decltype(&uc_close)> unicorn_{nullptr, uc_close};
};

}  // namespace sim
