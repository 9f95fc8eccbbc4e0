# The release form of the Windows builds. Both Windows presets build with it, so the files that
# ship are the ones the tests ran: scripts/release copies them from build/windows and
# build/windows32 as they are.
#
# Reproducible: the same commit gives the same bytes in any folder, at any time and in any time
# zone. The linker writes no time into the PE header (its CheckSum then follows the bytes
# alone); the build's folders are mapped away from every path the compiler records; the
# shipped programs are stripped (brontel_ship_executable); the payload's dates come from git or
# SOURCE_DATE_EPOCH (resources/pack_payload.cmake). scripts/release --verify checks it.
#
# Small: code is optimised for size, except where speed is the point (brontel_keep_speed), and
# the shipped programs are optimised across files at link time. The objects carry both their
# machine code and the compiler's intermediate form (fat LTO objects): the tests link the
# machine code as before, and only the two shipped programs pay for the link-time pass.

# The source folder as "", and a build folder outside it as "build/" (the compiler takes the
# last rule that matches, so a build folder inside the sources is "build/" too).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}/=build/)
add_link_options(-Wl,--no-insert-timestamp)

add_compile_options(-Os -flto -ffat-lto-objects)
# Everything else links the machine code alone: without this, the linker plugin still hands the
# intermediate form to the link-time optimiser, which fails as described below.
add_link_options(-fno-lto)

# Makes `target` a shipped program: optimised across files, unused code dropped; no symbols and
# no debug information (which would name the build's folders). One link-time partition: with
# several, g++ 12 for mingw-w64 fails inside the optimiser (binds_to_current_def_p, on functions
# that one partition exports to another).
function(brontel_ship_executable target)
  target_link_options(${target} PRIVATE -s -flto -flto-partition=one -Wl,--gc-sections)
endfunction()

# Compiles the sources named (of the calling folder) at the optimisation level of the build type
# again: code whose speed is measured (the decoder benchmark, vorn test) does not trade it for
# size. Elsewhere every source is built for speed already, and this does nothing.
function(brontel_keep_speed)
  set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -O2)
endfunction()
