// What the core needs to know of each instruction in flash, above all what it costs.
//
// The costs follow the Cortex-M4's base timings, in cycles:
//
//   load; load straight after a load                       2; 1
//   store with an immediate offset; with a register one    1; 2
//   push, pop, ldm, stm and their vector forms, N words    1 + N
//   ldrd, strd, floating multiply-accumulate               3
//   vldr, vstr, tbb, tbh                                   2
//   sdiv, udiv (2 to 12 on the chip)                       7
//   vdiv, vsqrt                                            14
//   all others, and one that is skipped in an IT block     1
//   any that changes the flow                              1 more
#pragma once

#include <capstone/capstone.h>

#include <cstdint>
#include <span>
#include <vector>

namespace sim {

struct Instruction {
  uint8_t bytes = 0;  // 0 until decoded
  uint8_t cycles = 1;
  uint8_t conditionalBytes = 0;  // for IT: the length of the block that follows
  bool isLoad = false;
  bool isFloatingPoint = false;
  bool mayLowerStack = false;
  bool mayUnmask = false;
};

// Decodes each address once, when it is first asked for.
class Instructions {
 public:
  explicit Instructions(std::span<const uint8_t> flash);
  Instructions(const Instructions&) = delete;
  Instructions& operator=(const Instructions&) = delete;
  ~Instructions();

  const Instruction& at(uint32_t address) {
    Instruction& known = decoded_[address / 2];
    if (known.bytes == 0) known = decode(address);
    return known;
  }

 private:
  Instruction decode(uint32_t address) const;
  uint16_t halfwordAt(uint32_t address) const;
  uint8_t lengthAt(uint32_t address) const;

  std::span<const uint8_t> flash_;
  csh capstone_ = 0;
  std::vector<Instruction> decoded_;
};

}  // namespace sim
