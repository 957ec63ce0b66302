# Toolchain file: GCC for a bare-metal Cortex-M4F.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)

# Set outright, so that flags meant for the host (CXXFLAGS, LDFLAGS) stay out of the images.
set(CPU_FLAGS -mcpu=cortex-m4 -mthumb -mfpu=fpv4-sp-d16 -mfloat-abi=hard)
list(JOIN CPU_FLAGS " " cpu)
set(CMAKE_CXX_FLAGS "${cpu} --specs=nano.specs" CACHE STRING "")
set(CMAKE_ASM_FLAGS "${cpu}" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS "-nostartfiles" CACHE STRING "")
