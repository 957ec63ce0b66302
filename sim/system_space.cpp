// NVIC and CPACR.

#include "sim/system_space.h"

#include <bit>

namespace sim {
namespace {

// Keeps the interrupt state as bit masks and answers which handler should run next. A raised line
// is latched as pending, request() offers a pending and enabled interrupt while no handler is
// active, and enterHandler() and leaveHandler() bracket the handler's run.
enum Offset : uint32_t { EN0 = 0x100, PRI0 = 0x400, PRI7 = 0x41C, CPACR = 0xD88 };

constexpr uint32_t kPriorityBits = 0xE0E0E0E0;
constexpr uint32_t kFullAccessToCp10AndCp11 = 0xF << 20;

}  // namespace

uint32_t SystemSpace::read(uint32_t offset) {
  switch (offset) {
    case EN0:
      return enabled_;
    case CPACR:
      return cpacr_;
    default:
      return priorities(offset);
  }
}

void SystemSpace::write(uint32_t offset, uint32_t value) {
  switch (offset) {
    case EN0:
      enabled_ |= value;
      break;
    case CPACR:
      cpacr_ = value & kFullAccessToCp10AndCp11;
      break;
    default:
      priorities(offset) = value & kPriorityBits;
  }
}

uint32_t& SystemSpace::priorities(uint32_t offset) {
  if (offset < PRI0 || offset > PRI7) unmodelledRegister();
  return priorities_[(offset - PRI0) / 4];
}

bool SystemSpace::floatingPointAllowed() const { return cpacr_ == kFullAccessToCp10AndCp11; }

void SystemSpace::setLine(int irq, bool raised) {
  const uint32_t bit = 1U << irq;
  lines_ = raised ? lines_ | bit : lines_ & ~bit;
  latchLines();
}

std::optional<int> SystemSpace::request() const {
  const uint32_t waiting = pending_ & enabled_;
  if (waiting == 0 || active_ != 0) return std::nullopt;
  // The lowest number wins, whatever the priorities say: with bits 3 and 17 waiting, the answer is
  // 3.
  return std::countr_zero(waiting);
}

void SystemSpace::enterHandler(int irq) {
  active_ = 1U << irq;
  pending_ &= ~active_;
}

void SystemSpace::leaveHandler() {
  active_ = 0;
  // A line that is still raised makes its interrupt pending again, because latchLines() passed
  // over it while it was active.
  latchLines();
}

}  // namespace sim
