// Arguments and results of a routine, placed as the ARM hard-float calling convention wants them.
#pragma once

#include <array>
#include <bit>
#include <complex>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "sim/clock.h"
#include "sim/engine.h"

namespace sim {

// Holds references to the arrays that it is given.
class Arguments {
 public:
  void add(int value) { words_.push_back(static_cast<uint32_t>(value)); }
  void add(uint32_t value) { words_.push_back(value); }
  void add(float value) { singles_.push_back(std::bit_cast<uint32_t>(value)); }
  void add(std::complex<float> value) {
    add(value.real());
    add(value.imag());
  }
  void add(double value);

  // An array is lent room at the top of SRAM, far above the heap, and passed by its address.
  template <typename Element>
  void add(std::vector<Element>& array) {
    addArray(std::as_writable_bytes(std::span(array)));
  }

  // Fills registers, stack and arrays, and returns the stack pointer to call with.
  uint32_t load(Engine& engine, uint32_t stackPointer) const;
  void copyArraysBack(const Engine& engine) const;

 private:
  struct Array {
    uint32_t address;
    std::span<std::byte> bytes;
  };

  void addArray(std::span<std::byte> bytes);

  std::vector<uint32_t> words_;    // r0 to r3, then the stack
  std::vector<uint32_t> singles_;  // s0 and up
  std::vector<Array> arrays_;
};

struct Result {
  uint32_t r0;
  std::array<uint32_t, 2> d0;
  Cycles cycles = 0;  // from the routine's first instruction to the end of its return

  static Result from(const Engine& engine);

  template <typename Type>
  Type as() const {
    if constexpr (std::is_integral_v<Type>) {
      return static_cast<Type>(r0);
    } else if constexpr (std::is_same_v<Type, float>) {
      return std::bit_cast<float>(d0[0]);
    } else {
      return std::bit_cast<Type>(d0);  // a double or a complex float
    }
  }
};

}  // namespace sim
