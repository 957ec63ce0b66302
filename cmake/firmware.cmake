# How the firmware is compiled, and the functions that declare an image and an object module.
enable_language(ASM)

add_compile_options(
  -O2 -g -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
  -fno-exceptions -fno-rtti
  # Each function and variable in a section named after it, and addressed by its own symbol.
  -ffunction-sections -fdata-sections -fno-reorder-functions -fno-section-anchors
  # Loops stay loops: neither the reset handler nor an object module may call memcpy or memset.
  -fno-tree-loop-distribute-patterns
  # Finite data needs no test for NaN after each complex product.
  -fcx-limited-range
  # Our sqrt takes an int.
  -fno-builtin-sqrt
  # The assembly files' constants stay out of the symbol table.
  -Wa,--strip-local-absolute)

# Only the headers of libstdc++ are used, so the C driver links.
set(CMAKE_CXX_LINK_EXECUTABLE
  "${CMAKE_ASM_COMPILER} <FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/startup/tm4c123gh6pm.ld)

# add_image(<name> [SOURCES <file>...] [UNITS <object library>...])
#
# Builds <name>.elf and <name>.bin from the start-up code, the drivers and what is given. Nothing is
# garbage-collected: a unit is in the image whole, whether it is called or not.
function(add_image name)
  cmake_parse_arguments(PARSE_ARGV 1 image "" "" "SOURCES;UNITS")
  add_executable(${name} ${image_SOURCES})
  target_link_libraries(${name} PRIVATE startup drivers ${image_UNITS})
  target_link_options(${name} PRIVATE -T${LINKER_SCRIPT} LINKER:--fatal-warnings)
  set_target_properties(${name} PROPERTIES SUFFIX .elf LINK_DEPENDS ${LINKER_SCRIPT})

  set(binary ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.bin)
  add_custom_command(TARGET ${name} POST_BUILD BYPRODUCTS ${binary} VERBATIM
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${name}> ${binary})
endfunction()

# add_object_module(<name> <file>)
#
# Declares a unit for add_image, and delivers the very object that is linked as <name>.o.
function(add_object_module name source)
  add_library(${name} OBJECT ${source})
  set(module ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.o)
  add_custom_command(OUTPUT ${module} DEPENDS ${name} $<TARGET_OBJECTS:${name}> VERBATIM
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_OBJECTS:${name}> ${module})
  add_custom_target(${name}_module ALL DEPENDS ${module})
endfunction()

# clang-tidy lacks GCC's options, attributes and headers, so it gets flags of its own. It cannot
# work out a sine or a power at compile time either, and the tables' values are nothing to it.
set(lint_flags --target=arm-none-eabi ${CPU_FLAGS} -std=gnu++${CMAKE_CXX_STANDARD}
  -I${PROJECT_SOURCE_DIR} -Wno-unknown-attributes
  "-D__builtin_sin(x)=(0*(x))" "-D__builtin_pow(x,y)=(0*(y))")
foreach(folder IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  list(APPEND lint_flags -isystem${folder})
endforeach()
list(JOIN lint_flags "\n" lint_flags)
file(WRITE ${PROJECT_BINARY_DIR}/lint/compile_flags.txt "${lint_flags}\n")
