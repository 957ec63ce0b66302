// The sixteen column frames, generated from the colour table as straight-line code.
//
// Assumes a 16 MHz clock, no flash wait states, no interrupt, and the Cortex-M4's base timings: a
// load takes 2 cycles, a taken branch 2, everything else here 1. A bit then takes 20 cycles:
//
//   0 bit:  6 high (375 ns),   14 low
//   1 bit: 13 high (812.5 ns),  7 low
//
// Every pin write loads the port's address from a constant close by. Every ninth bit jumps over one
// such constant in its long phase, where the LEDs don't mind the 2 extra cycles.
//
// The frames fill 86 % of the flash, and fit only in the 16-bit encodings (.n).

  .syntax unified
  .thumb

  .equ GPIOF_DATA, 0x400253FC  // the address that selects all eight pins
  .equ HIGH, 1 << 1            // PF1
  .equ LOW, 0

  .equ PIN_WRITE_CYCLES, 4
  .equ CELL_CYCLES, 20
  .equ ZERO_HIGH_CYCLES, 6
  .equ ONE_HIGH_CYCLES, 13
  .equ BITS_PER_CONSTANT, 9

// The colour table, from the foot of the bar up.
  .macro column
  //   LEDs green red   blue
  tier 2,   0x00, 0x00, 0x1F  // blue
  tier 3,   0x07, 0x00, 0x07  // cyan
  tier 3,   0x1F, 0x00, 0x00  // green
  tier 4,   0x07, 0x07, 0x00  // yellow
  tier 4,   0x00, 0x1F, 0x00  // red
  .endm

  .macro tier leds, green, red, blue
  .rept \leds
  .if .Lleds_to_light > 0
  led (\green<<16|\red<<8|\blue)
  .else
  led 0
  .endif
  .set .Lleds_to_light, .Lleds_to_light - 1
  .endr
  .endm

  .macro led colour
  .set .Lmask, 1 << 23
  .rept 24
  .if \colour & .Lmask
  cell ONE_HIGH_CYCLES
  .else
  cell ZERO_HIGH_CYCLES
  .endif
  .set .Lmask, .Lmask >> 1
  .endr
  .endm

  .macro cell high_cycles
  .set .Lbits_sent, .Lbits_sent + 1
  phase HIGH, \high_cycles
  phase LOW, (CELL_CYCLES-\high_cycles)
  .endm

  .macro phase value, cycles
  ldr.n r3, 1f
  movs.n r2, #\value
  str.n r2, [r3]
  .rept \cycles - PIN_WRITE_CYCLES
  nop.n
  .endr
  .if (\cycles > CELL_CYCLES / 2) && (.Lbits_sent % BITS_PER_CONSTANT == 0)
  b.n 2f
  port_address
2:
  .endif
  .endm

  .macro port_address
  .balign 4
1:
  .word GPIOF_DATA
  .endm

  .macro frame level
  .section .text.column_frames, "ax", %progbits
  .type columnFrame\level, %function
columnFrame\level:
  .set .Lleds_to_light, \level + 1
  .set .Lbits_sent, 0
  column
  bx lr
  port_address
  .size columnFrame\level, . - columnFrame\level

  .section .rodata.kColumnFrames
  .word columnFrame\level
  .endm

  .section .rodata.kColumnFrames, "a", %progbits
  .balign 4
  .global kColumnFrames
  .type kColumnFrames, %object
kColumnFrames:
  .irp level, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
  frame \level
  .endr
  .size kColumnFrames, . - kColumnFrames
