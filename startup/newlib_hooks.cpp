// What the C library's number conversion asks of the system: a heap, and an end to a failed assert.

#include <cstddef>

extern "C" {

// From the linker script: the first address above the zero-initialised data.
extern char end[];

void* _sbrk(ptrdiff_t increment) {
  static char* heapEnd = end;
  char* const granted = heapEnd;
  heapEnd += increment;
  return granted;
}

// Ends in FaultISR. The library's own version would pull in stdio, for which flash has no room.
[[noreturn]] void __assert_func(const char*, int, const char*, const char*) { __builtin_trap(); }

}  // extern "C"
