// Routines that no real image has, for testing the virtual board itself.

  .syntax unified
  .thumb
  .text

  .macro routine name
  .global \name
  .type \name, %function
\name:
  .endm

  .macro return name
  bx lr
  .size \name, . - \name
  .endm

  .macro idle cycles
  .rept \cycles
  nop
  .endr
  .endm

// One instruction on the arguments in r0 and r1.
  .macro single name, instruction:vararg
  routine \name
  \instruction
  return \name
  .endm

  single peek, ldr r0, [r0]
  single poke, str r1, [r0]
  single pokeByte, strb r1, [r0]
  single jumpTo, bx r0
  single undefined, udf 0
  single useFloatingPoint, vmov s0, r0

// (gate, bits, address): opens a clock gate and reads a register some clocks later.
  .irp clocks, 2, 3
  routine readAfter\clocks
  str r1, [r0]
  idle \clocks
  ldr r0, [r2]
  return readAfter\clocks
  .endr

// (data register, pin): two pulses.
  .macro pulses name, high, low
  routine \name
  movs r2, #0
  .rept 2
  str r1, [r0]
  idle \high-1
  str r2, [r0]
  idle \low-1
  .endr
  return \name
  .endm

  pulses validPulses, 6, 14
  pulses pulsesTooShort, 3, 17
  pulses pulsesBetween0And1, 10, 12
  pulses pulsesTooLong, 16, 7
  pulses pulsesTooClose, 13, 4

// (bytes)
  routine useStack
  mov r1, sp
  sub r0, r1, r0
  mov sp, r0
  mov sp, r1
  return useStack

// (address of two words in RAM). The cycles are given beside each instruction.
  routine memoryCosts
  push {r4, r5, r6}      // 4
  ldr r1, [r0]           // 2
  ldrb r2, [r0]          // 1
  movs r3, #0            // 1
  ldrh r2, [r0]          // 2
  str r1, [r0, #4]       // 1
  str r1, [r0, r3]       // 2
  ldrd r4, r5, [r0]      // 3
  strd r4, r5, [r0]      // 3
  ldm r0, {r4, r5}       // 3
  stm r0!, {r4, r5}      // 3
  pop {r4, r5, r6}       // 4
  return memoryCosts     // 2

  routine arithmeticCosts
  vpush {d8, d9}         // 5
  vldr s16, [r0]         // 2
  vmla.f32 s16, s0, s1   // 3
  vdiv.f32 s16, s0, s1   // 14
  vsqrt.f32 s16, s0      // 14
  vmul.f32 s16, s0, s1   // 1
  vstr s16, [r0]         // 2
  sdiv r1, r0, r0        // 7
  vpop {d8, d9}          // 5
  return arithmeticCosts // 2

  routine conditionalCosts
  cmp r0, r0             // 1
  itete ne               // 1
  sdivne r1, r0, r0      // 1, skipped
  ldreq r1, [r0]         // 2
  ldrne r1, [r0]         // 1, skipped
  ldreq r1, [r0]         // 2
  bne 1f                 // 1
  it ne                  // 1
  bne 1f                 // 1, skipped
  it eq                  // 1
  beq 1f                 // 2
  nop
1:
  return conditionalCosts // 2
