// Classifies instructions with Capstone.

#include "sim/instructions.h"

#include <bit>
#include <stdexcept>
#include <string_view>

#include "sim/memory_map.h"

namespace sim {
namespace {

// Turns an address in flash into what the core must know of the instruction there. Decoding works
// out the length first, handles IT by itself, and passes the rest to Capstone, whose operand
// details the helpers turn into a cost and flags. Each instruction is judged alone, so the cost
// leaves out what depends on its neighbours: the saving for a load after a load, and the extra
// cycle for a change of flow.
std::span<const cs_arm_op> operandsOf(const cs_insn& instruction) {
  return {instruction.detail->arm.operands, instruction.detail->arm.op_count};
}

bool isLoad(unsigned id) {
  return id == ARM_INS_LDR || id == ARM_INS_LDRB || id == ARM_INS_LDRH || id == ARM_INS_LDRSB ||
         id == ARM_INS_LDRSH;
}

// A D register holds two words, an S or core register one: push {r4, r5, lr} costs 1 + 3 cycles,
// vpush {d8, d9} 1 + 4.
int wordsIn(std::span<const cs_arm_op> registers) {
  int words = 0;
  for (const cs_arm_op& operand : registers) {
    words += operand.reg >= ARM_REG_D0 && operand.reg <= ARM_REG_D31 ? 2 : 1;
  }
  return words;
}

int cyclesOf(const cs_insn& instruction) {
  const auto operands = operandsOf(instruction);
  switch (instruction.id) {
    case ARM_INS_STR:
    case ARM_INS_STRB:
    case ARM_INS_STRH:
      return operands[1].mem.index == ARM_REG_INVALID ? 1 : 2;
    case ARM_INS_PUSH:
    case ARM_INS_POP:
    case ARM_INS_VPUSH:
    case ARM_INS_VPOP:
      return 1 + wordsIn(operands);
    case ARM_INS_LDM:
    case ARM_INS_LDMDB:
    case ARM_INS_STM:
    case ARM_INS_STMDB:
    case ARM_INS_VLDMIA:
    case ARM_INS_VLDMDB:
    case ARM_INS_VSTMIA:
    case ARM_INS_VSTMDB:
      return 1 + wordsIn(operands.subspan(1));  // the first is the base
    case ARM_INS_LDRD:
    case ARM_INS_STRD:
    case ARM_INS_VMLA:
    case ARM_INS_VMLS:
    case ARM_INS_VNMLA:
    case ARM_INS_VNMLS:
    case ARM_INS_VFMA:
    case ARM_INS_VFMS:
    case ARM_INS_VFNMA:
    case ARM_INS_VFNMS:
      return 3;
    case ARM_INS_VLDR:
    case ARM_INS_VSTR:
    case ARM_INS_TBB:
    case ARM_INS_TBH:
      return 2;
    case ARM_INS_SDIV:
    case ARM_INS_UDIV:
      // The real time depends on the operands' values, which decoding can't see.
      return 7;
    case ARM_INS_VDIV:
    case ARM_INS_VSQRT:
      return 14;
    default:
      return isLoad(instruction.id) ? 2 : 1;
  }
}

// Goes by the text, because Capstone's lists of written registers have gaps.
bool mayLowerStack(const cs_insn& instruction) {
  const std::string_view operands = instruction.op_str;
  // Errs towards yes: "add sp, #8" counts too. An access such as "r0, [sp, #4]" ends in a bracket
  // and leaves sp alone, while "r0, [sp, #-8]!" and "r0, [sp], #8" write it back.
  return instruction.id == ARM_INS_PUSH || instruction.id == ARM_INS_VPUSH ||
         instruction.id == ARM_INS_MSR || operands.starts_with("sp") ||
         (operands.find("[sp") != std::string_view::npos && !operands.ends_with(']'));
}

}  // namespace

Instructions::Instructions(std::span<const uint8_t> flash)
    : flash_(flash), decoded_(kFlash.size / 2) {
  const auto mode = static_cast<cs_mode>(CS_MODE_THUMB | CS_MODE_MCLASS);
  if (cs_open(CS_ARCH_ARM, mode, &capstone_) != CS_ERR_OK) {
    throw std::runtime_error("Capstone cannot decode Thumb code");
  }
  // Without this, the detail that operandsOf() reads would be null.
  cs_option(capstone_, CS_OPT_DETAIL, CS_OPT_ON);
}

Instructions::~Instructions() { cs_close(&capstone_); }

uint16_t Instructions::halfwordAt(uint32_t address) const {
  if (address + 2 > flash_.size()) return 0xFFFF;
  return static_cast<uint16_t>(flash_[address] | flash_[address + 1] << 8);
}

uint8_t Instructions::lengthAt(uint32_t address) const {
  // A first halfword whose top five bits are 11101, 11110 or 11111 starts a 32-bit instruction:
  // 0xE7FE is whole, 0xF000 needs a second half.
  return halfwordAt(address) >= 0xE800 ? 4 : 2;
}

Instruction Instructions::decode(uint32_t address) const {
  Instruction result{.bytes = lengthAt(address)};

  // IT is kept from Capstone, which would apply it to whatever it is given next. The lowest set
  // bit of its mask tells how many instructions it governs.
  const uint16_t halfword = halfwordAt(address);
  if (const unsigned mask = halfword & 0xF; halfword >> 8 == 0xBF && mask != 0) {
    uint32_t end = address + 2;
    // Mask 1000 governs one instruction, 0100 two, and any odd mask four. Their lengths differ, so
    // they are walked one by one: a 2-byte and a 4-byte one make 6.
    for (int left = 4 - std::countr_zero(mask); left > 0; --left) end += lengthAt(end);
    result.conditionalBytes = static_cast<uint8_t>(end - address - 2);
    return result;
  }

  // What Capstone can't read, the emulator will refuse.
  cs_insn* decoded = nullptr;
  if (address + result.bytes > flash_.size() ||
      cs_disasm(capstone_, &flash_[address], result.bytes, address, 1, &decoded) == 0) {
    // The length is set even here, so at() won't decode this address again.
    return result;
  }
  result.cycles = static_cast<uint8_t>(cyclesOf(*decoded));
  result.isLoad = isLoad(decoded->id);
  result.isFloatingPoint = decoded->mnemonic[0] == 'v';
  result.mayLowerStack = mayLowerStack(*decoded);
  result.mayUnmask = decoded->id == ARM_INS_CPS || decoded->id == ARM_INS_MSR;
  cs_free(decoded, 1);
  return result;
}

}  // namespace sim
