/* The layout of an image in the flash and SRAM of the TM4C123GH6PM. */

ENTRY(ResetISR)

MEMORY
{
  FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 256K
  SRAM (rw)  : ORIGIN = 0x20000000, LENGTH = 32K
}

SECTIONS
{
  .intvecs : { KEEP(*(.intvecs)) } > FLASH
  .text : { *(.text .text.*) } > FLASH
  .rodata : { *(.rodata .rodata.*) . = ALIGN(4); } > FLASH

  /* The reset handler copies and clears whole words. */
  .data : ALIGN(4)
  {
    __data_start__ = .;
    *(.data .data.*)
    . = ALIGN(8); /* the stack area's alignment, so that .bss follows without a gap */
    __data_end__ = .;
  } > SRAM AT > FLASH
  __data_load__ = LOADADDR(.data);

  .bss (NOLOAD) :
  {
    __bss_start__ = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end__ = .;
  } > SRAM AT > SRAM

  /* The heap grows from here. */
  end = __bss_end__;

  .constructors : { KEEP(*(.preinit_array* .init_array* .ctors*)) } > FLASH
  ASSERT(SIZEOF(.constructors) == 0, "the image needs a constructor, but none is run at reset")

  /* Nothing unwinds the stack. */
  /DISCARD/ : { *(.ARM.exidx* .ARM.extab* .eh_frame) }
}
