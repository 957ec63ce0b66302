// The core. The engine calls us before each instruction, and is stopped whenever more is to be done
// than counting: it has no exceptions of its own.

#include "sim/core.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "sim/memory_map.h"

namespace sim {
namespace {

// Drives the engine in steps: each step takes a pending fault, an interrupt or a return, or lets
// the engine execute until something needs attention. While it executes, beforeInstruction pays
// for the previous instruction in cycles and decides whether to stop. Faults and reports are only
// recorded there, because nothing may throw through the engine; run acts on them and throws once
// it has stopped. The cached time attentionAt_ keeps the check before each instruction cheap, so
// whatever could call for a stop must reset it to 0.
constexpr int kStackVector = 0;
constexpr int kResetVector = 1;
constexpr int kHardFaultVector = 3;
constexpr int kFirstIrqVector = 16;

constexpr Cycles kExceptionEntryCycles = 12;
constexpr Cycles kExceptionReturnCycles = 12;
constexpr uint32_t kBasicFrameBytes = 32;
// That is 26 words: the basic 8, then S0 to S15, FPSCR and a reserved word.
constexpr uint32_t kFloatingPointFrameBytes = 104;

constexpr uint32_t kThumbBit = 1;

}  // namespace

Core::Core(const Image& image, Clock& clock, Bus& bus, SystemSpace& system)
    : image_(image),
      clock_(clock),
      bus_(bus),
      system_(system),
      engine_(image.flash(), *this),
      instructions_(image.flash()),
      resetRegisters_(engine_.save()),
      stackTop_(vectorAt(kStackVector)),
      lowestStackPointer_(stackTop_) {
  // Without this symbol stackBottom_ stays 0, and watchStack can't report anything.
  if (const auto stack = image.find("pui32Stack")) stackBottom_ = stack->address;
  engine_.set(UC_ARM_REG_SP, stackTop_);
  jumpThroughVector(kResetVector);
}

// Between runs of the engine

void Core::run(Cycles deadline, std::optional<uint32_t> breakpoint) {
  deadline_ = deadline;
  breakpoint_ = breakpoint;
  hasMoved_ = false;
  paused_ = false;
  // A pending fault is turned into the hard fault exception even if the run is otherwise over. The
  // core is then already in its handler, or locked up, when run throws, and can be run on from
  // there.
  for (clock_.ringDueAlarms(); faulted_ || !runIsOver(); clock_.ringDueAlarms()) step();
  if (problem_) throw FirmwareFault(*std::exchange(problem_, std::nullopt));
}

bool Core::runIsOver() const {
  return paused_ || problem_ || atBreakpoint() || clock_.now() >= deadline_;
}

void Core::step() {
  if (faulted_) {
    enterHardFault();
  } else if (state_ == State::kLockedUp) {
    // Skips straight to the next alarm or the deadline. Both lie ahead of now, since due alarms
    // have just been rung and the run isn't over, so the subtraction can't wrap.
    clock_.advance(std::min(deadline_, clock_.nextAlarm()) - clock_.now());
  } else if (!kFlash.contains(pc_)) {
    resume();
  } else if (const auto irq = interruptToTake()) {
    suspend(/*forInterrupt=*/true);
    system_.enterHandler(*irq);
    enterException(kFirstIrqVector + *irq, stackPointer());
  } else {
    execute();
  }
}

void Core::execute() {
  // Forces a full check before the first instruction, which also computes a new attentionAt_ for
  // this run.
  attentionAt_ = 0;
  const bool executed = engine_.execute(pc_);
  // It ends in mid-instruction for an undefined one, and for those that trap or sleep.
  if (!executed || executing_ != nullptr) fault("an instruction that the board cannot execute");
  executing_ = nullptr;
}

// The return address in LR lies outside flash, so the routine's return stops the engine and leads
// to resume, which fills result_. Interrupts taken on the way count towards the cycles.
Result Core::call(uint32_t routine, const Arguments& arguments, Cycles deadline) {
  suspend(/*forInterrupt=*/false);
  engine_.set(UC_ARM_REG_SP, arguments.load(engine_, stackPointer()));
  engine_.set(UC_ARM_REG_LR, Engine::kReturnAddress | kThumbBit);
  pc_ = routine;

  result_.reset();
  const Cycles start = clock_.now();
  // A run can also end early with a pause, such as for a redraw, so only result_ tells that the
  // routine is done.
  while (!result_) {
    if (clock_.now() >= deadline) {
      throw std::runtime_error(image_.functionAt(routine) + " did not return");
    }
    run(deadline);
  }
  result_->cycles = clock_.now() - start;
  return *result_;
}

void Core::suspend(bool forInterrupt) {
  suspended_.push_back({engine_.save(), pc_, usesFloatingPoint_, forInterrupt});
  afterLoad_ = false;
}

void Core::resume() {
  // Outside flash, only the return address is a valid target, and only while something is
  // suspended.
  if (pc_ != Engine::kReturnAddress || suspended_.empty()) {
    invalidAccess("jump to", pc_);
    return;
  }
  const Suspended& code = suspended_.back();
  if (code.forInterrupt) {
    system_.leaveHandler();
    clock_.advance(kExceptionReturnCycles);
  } else {
    // The result has to be taken before the caller's registers are restored over it. The pause
    // keeps the interrupted program from running on before call returns.
    result_ = Result::from(engine_);
    pause();
  }
  engine_.restore(code.registers);
  pc_ = code.pc;
  usesFloatingPoint_ = code.usesFloatingPoint;
  suspended_.pop_back();
}

// The registers are kept on the host, but their frame takes its room and spoils what was there.
void Core::enterException(int vector, uint32_t stackPointer) {
  const uint32_t frameBytes = usesFloatingPoint_ ? kFloatingPointFrameBytes : kBasicFrameBytes;
  const uint32_t frame = alignedTo8(stackPointer - frameBytes);
  if (!kSram.contains(frame, frameBytes)) {
    invalidAccess("exception frame at", frame);
    return;
  }
  engine_.fillWithGarbage(frame, frameBytes);
  engine_.set(UC_ARM_REG_SP, frame);
  engine_.set(UC_ARM_REG_LR, Engine::kReturnAddress | kThumbBit);
  watchStack();
  // The handler starts without floating-point state, so an exception on top of it needs the large
  // frame only if the handler uses floating point itself.
  usesFloatingPoint_ = false;
  clock_.advance(kExceptionEntryCycles);
  jumpThroughVector(vector);
}

// Nothing returns from here. A second fault locks the core up, as on the chip.
void Core::enterHardFault() {
  // This must be cleared first: a bad frame or vector below sets it again, and the next step then
  // locks the core up.
  faulted_ = false;
  suspended_.clear();
  if (state_ != State::kRunning) {
    state_ = State::kLockedUp;
    return;
  }
  state_ = State::kInHardFault;
  // Read before the registers are reset, because the frame belongs below the stack of the faulting
  // code.
  const uint32_t faultingStackPointer = stackPointer();
  engine_.restore(resetRegisters_);  // leaves any IT block
  conditionalEnd_ = 0;
  enterException(kHardFaultVector, faultingStackPointer);
}

void Core::jumpThroughVector(int vector) {
  const uint32_t handler = vectorAt(vector);
  if ((handler & kThumbBit) == 0 || !kFlash.contains(handler)) {
    fault(
        fmt::format("vector {} holds {:#010x}, which is no Thumb code in flash", vector, handler));
    return;
  }
  // Bit 0 only marks Thumb code: a vector of 0x26D starts at 0x26C.
  pc_ = handler & ~kThumbBit;
}

uint32_t Core::vectorAt(int vector) const {
  uint32_t word[1];
  engine_.read(kFlash.base + static_cast<uint32_t>(vector) * 4,
               std::as_writable_bytes(std::span(word)));
  return word[0];
}

// While the engine runs

void Core::beforeInstruction(uint32_t address) {
  // The previous instruction is paid for while pc_ still points at it, so a stack report from
  // retire names the right place.
  if (executing_ != nullptr) retire(address);
  pc_ = address;
  if (clock_.now() >= attentionAt_ || address == breakpoint_ || !kFlash.contains(address)) {
    if (mustStop()) {
      engine_.stop();
      return;
    }
  }
  begin();
}

void Core::begin() {
  executing_ = &instructions_.at(pc_);
  hasMoved_ = true;
  if (executing_->conditionalBytes != 0) {
    // A 2-byte IT at 0x100 that governs 4 bytes gives an end of 0x106.
    conditionalEnd_ = pc_ + executing_->bytes + executing_->conditionalBytes;
  }
  if (executing_->isFloatingPoint) {
    // The fault doesn't stop this instruction; the engine stops at the next chance.
    if (!system_.floatingPointAllowed()) fault("floating point before CPACR allows it");
    usesFloatingPoint_ = true;
  }
}

// Only the next address tells whether an instruction branched, and which ones an IT block skipped.
void Core::retire(uint32_t nextAddress) {
  const Instruction& done = *std::exchange(executing_, nullptr);
  // A load that directly follows another load costs a single cycle.
  Cycles cycles = done.isLoad && afterLoad_ ? 1 : done.cycles;
  uint32_t following = pc_ + done.bytes;
  afterLoad_ = done.isLoad && nextAddress == following;

  // Instructions skipped by an IT block cost one cycle each. Going from a 2-byte one at 0x102 to
  // 0x108, with 2-byte ones at 0x104 and 0x106, adds two.
  if (nextAddress > following && nextAddress <= conditionalEnd_) {
    for (; following < nextAddress; following += instructions_.at(following).bytes) ++cycles;
  } else if (nextAddress != following) {
    // Any other jump is a taken branch: one extra cycle, and it leaves the IT block.
    ++cycles;
    conditionalEnd_ = 0;
  }
  if (nextAddress == conditionalEnd_) conditionalEnd_ = 0;
  clock_.advance(cycles);

  if (done.mayLowerStack) watchStack();
  if (done.mayUnmask) attentionAt_ = 0;
}

bool Core::mustStop() {
  if (!kFlash.contains(pc_)) return true;
  clock_.ringDueAlarms();
  // The engine can't be stopped inside an IT block.
  if (conditionalEnd_ != 0) return false;  // attention stays due until the block is over
  attentionAt_ = std::min(deadline_, clock_.nextAlarm());
  return faulted_ || runIsOver() || interruptToTake();
}

std::optional<int> Core::interruptToTake() const {
  const auto irq = system_.request();
  // Interrupts wait while PRIMASK is set, and are not taken once a hard fault has occurred.
  return irq && state_ == State::kRunning && !interruptsMasked() ? irq : std::nullopt;
}

void Core::watchStack() {
  const uint32_t pointer = stackPointer();
  // Reports only the first crossing, since the lowest pointer then stays below the limit.
  if (pointer < stackBottom_ && lowestStackPointer_ >= stackBottom_) {
    report(fmt::format("stack pointer {:#010x} is below pui32Stack", pointer));
  }
  lowestStackPointer_ = std::min(lowestStackPointer_, pointer);
}

// Stopping the engine from here could replay the access. So a fault waits for the next chance to
// stop, and no access gets through meanwhile.
template <typename Access>
void Core::accessBus(Access access) {
  if (faulted_) return;
  // The access may set an alarm or change an interrupt request, which makes the cached time stale.
  attentionAt_ = 0;
  try {
    access();
  } catch (const BusError& error) {
    fault(error.what());
  }
}

uint32_t Core::readRegister(uint32_t address, unsigned bytes) {
  // A failed read gives the firmware 0.
  uint32_t value = 0;
  accessBus([&] { value = bus_.read(address, bytes); });
  return value;
}

void Core::writeRegister(uint32_t address, unsigned bytes, uint32_t value) {
  accessBus([&] { bus_.write(address, bytes, value); });
}

void Core::invalidAccess(const char* kind, uint32_t address) {
  const bool exists = kFlash.contains(address) || kSram.contains(address);
  fault(fmt::format("{} {:#010x}: {}", kind, address,
                    exists ? "not possible in that memory" : "outside the memory map"));
}

void Core::fault(const std::string& problem) {
  faulted_ = true;
  report("hard fault: " + problem);
}

void Core::report(const std::string& problem) {
  // The first problem wins until run throws it; later ones are often just its consequences.
  if (!problem_)
    problem_ = fmt::format("{}, at {:#010x} in {}", problem, pc_, image_.functionAt(pc_));
  attentionAt_ = 0;
}

void Core::pause() {
  paused_ = true;
  attentionAt_ = 0;
}

}  // namespace sim
