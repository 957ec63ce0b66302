// Moves arguments into the engine, and results out of it.

#include "sim/arguments.h"

#include <algorithm>

#include "sim/memory_map.h"

namespace sim {

// Collects a call's arguments by kind as they are added, and load then places them: arrays in
// SRAM, singles from s0 up, words in r0 to r3 and on the stack. After the call, copyArraysBack and
// Result::from fetch what the routine left.
constexpr size_t kArgumentRegisters = 4;

void Arguments::add(double value) {
  // A double needs an even-numbered pair: after one float in s0, s1 is padded and the double goes
  // to s2 and s3.
  if (singles_.size() % 2 != 0) singles_.push_back(0);
  for (const uint32_t half : std::bit_cast<std::array<uint32_t, 2>>(value))
    singles_.push_back(half);
}

void Arguments::addArray(std::span<std::byte> bytes) {
  const uint32_t top = arrays_.empty() ? kSram.end() : arrays_.back().address;
  arrays_.push_back({alignedTo8(top - static_cast<uint32_t>(bytes.size())), bytes});
  add(arrays_.back().address);
}

uint32_t Arguments::load(Engine& engine, uint32_t stackPointer) const {
  for (const Array& array : arrays_) engine.write(array.address, array.bytes);

  int next = UC_ARM_REG_S0;
  for (const uint32_t single : singles_) engine.set(next++, single);

  const std::span words(words_);
  // Of six words, four go to registers and two to the stack, the fifth at the lower address.
  const size_t inRegisters = std::min(words.size(), kArgumentRegisters);
  next = UC_ARM_REG_R0;
  for (const uint32_t word : words.first(inRegisters)) engine.set(next++, word);

  const auto stacked = std::as_bytes(words.subspan(inRegisters));
  stackPointer = alignedTo8(stackPointer - static_cast<uint32_t>(stacked.size()));
  engine.write(stackPointer, stacked);
  return stackPointer;
}

// Writes through the spans taken by addArray, so the caller's vectors must not have been resized
// since.
void Arguments::copyArraysBack(const Engine& engine) const {
  for (const Array& array : arrays_) engine.read(array.address, array.bytes);
}

Result Result::from(const Engine& engine) {
  return {engine.get(UC_ARM_REG_R0), {engine.get(UC_ARM_REG_S0), engine.get(UC_ARM_REG_S1)}};
}

}  // namespace sim
