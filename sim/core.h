// The Cortex-M4 around the engine: counts cycles, takes exceptions and watches the stack.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/arguments.h"
#include "sim/bus.h"
#include "sim/clock.h"
#include "sim/engine.h"
#include "sim/image.h"
#include "sim/instructions.h"
#include "sim/system_space.h"

namespace sim {

// The firmware did something that the chip or the LEDs would not stand for. The text says what, at
// which address and in which function. The board can be run on afterwards, as the chip would.
struct FirmwareFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Core : private Engine::Listener {
 public:
  // Comes out of reset, about to execute the reset handler's first instruction.
  Core(const Image& image, Clock& clock, Bus& bus, SystemSpace& system);

  // Runs until the deadline, a pause, or the next arrival at the breakpoint. Throws FirmwareFault.
  void run(Cycles deadline, std::optional<uint32_t> breakpoint = std::nullopt);
  bool atBreakpoint() const { return pc_ == breakpoint_ && hasMoved_; }
  void pause();

  // Ends the run with a FirmwareFault that the program itself doesn't notice.
  void report(const std::string& problem);

  // Runs a routine as if it were called from where the program stands, then puts the registers
  // back. Throws if it has not returned by the deadline.
  Result call(uint32_t routine, const Arguments& arguments, Cycles deadline);

  Engine& engine() { return engine_; }
  uint32_t programCounter() const { return pc_; }
  uint32_t stackPointer() const { return engine_.get(UC_ARM_REG_SP); }
  bool interruptsMasked() const { return engine_.get(UC_ARM_REG_PRIMASK) != 0; }
  // In bytes below the initial stack pointer.
  uint32_t deepestStack() const { return stackTop_ - lowestStackPointer_; }

 private:
  // Code that was left for a handler or for a call, and will be resumed.
  struct Suspended {
    Engine::Context registers;
    uint32_t pc;
    bool usesFloatingPoint;
    bool forInterrupt;
  };

  enum class State { kRunning, kInHardFault, kLockedUp };

  void beforeInstruction(uint32_t address) override;
  uint32_t readRegister(uint32_t address, unsigned bytes) override;
  void writeRegister(uint32_t address, unsigned bytes, uint32_t value) override;
  void invalidAccess(const char* kind, uint32_t address) override;
  template <typename Access>
  void accessBus(Access access);

  void retire(uint32_t nextAddress);
  void begin();
  bool mustStop();
  bool runIsOver() const;
  std::optional<int> interruptToTake() const;

  void step();
  void execute();
  void fault(const std::string& problem);
  void watchStack();

  void suspend(bool forInterrupt);
  void resume();
  void enterException(int vector, uint32_t stackPointer);
  void enterHardFault();
  void jumpThroughVector(int vector);
  uint32_t vectorAt(int vector) const;

  const Image& image_;
  Clock& clock_;
  Bus& bus_;
  SystemSpace& system_;
  Engine engine_;
  Instructions instructions_;
  Engine::Context resetRegisters_;

  State state_ = State::kRunning;
  uint32_t pc_ = 0;
  const Instruction* executing_ = nullptr;  // the one at pc_, not yet paid for
  bool afterLoad_ = false;
  uint32_t conditionalEnd_ = 0;  // where the current IT block ends; 0 outside one
  bool usesFloatingPoint_ = false;
  std::vector<Suspended> suspended_;

  // Until attentionAt_, nothing can happen but the instructions themselves.
  Cycles attentionAt_ = 0;
  Cycles deadline_ = 0;
  std::optional<uint32_t> breakpoint_;
  bool hasMoved_ = false;
  bool paused_ = false;
  bool faulted_ = false;
  std::optional<std::string> problem_;
  std::optional<Result> result_;

  uint32_t stackTop_;
  uint32_t stackBottom_ = 0;
  uint32_t lowestStackPointer_;
};

}  // namespace sim
