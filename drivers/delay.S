// The two delay loops, in assembly so that no optimiser can change their length.
//
// Assumes the Cortex-M4's base timings: a load takes 2 cycles (1 straight after a load), a taken
// branch 2, everything else here 1. The counters live on the stack, which is part of the timing.

  .syntax unified
  .thumb

  .equ n, 0  // units wanted
  .equ i, 4  // units done
  .equ j, 8  // iterations done in this unit
  .equ FRAME_BYTES, 16

  .macro clear counter
  movs r3, #0
  str r3, [sp, #\counter]
  .endm

  .macro increment counter
  ldr r3, [sp, #\counter]
  adds r3, #1
  str r3, [sp, #\counter]
  .endm

// An iteration takes 9 cycles, a unit 18 more and a call 21 more. A bound too large for the
// compare instruction adds one cycle to each iteration and to each unit.
  .macro delay_function name, iterations
  .section .text.\name, "ax", %progbits
  .global \name
  .type \name, %function
\name:
  sub sp, #FRAME_BYTES
  str r0, [sp, #n]
  clear i
  b.n .Lunit_test\@

.Lunit\@:
  clear j
  b.n .Literation_test\@
.Literation\@:
  increment j
.Literation_test\@:
  ldr r3, [sp, #j]
  .if \iterations > 256
  movw r2, #\iterations - 1
  cmp r3, r2
  .else
  cmp r3, #\iterations - 1
  .endif
  ble.n .Literation\@
  increment i

.Lunit_test\@:
  ldr r2, [sp, #i]
  ldr r3, [sp, #n]
  cmp r2, r3
  blt.n .Lunit\@

  .rept 7  // brings the call's own cost from 14 cycles to 21
  nop
  .endr
  add sp, #FRAME_BYTES
  bx lr
  .size \name, . - \name
  .endm

  delay_function delayMs, 3180
  delay_function delayUs, 3
