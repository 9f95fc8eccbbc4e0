# vorn as a program, run the way a user runs it (through the cross build's emulator, if any):
# create, test and extract round-trip the payload byte for byte (and a file whose name is not
# ASCII, given on the command line), and a damaged archive gives the same message and exit code
# as the build host's vorn.
#   cmake -DVORN=<vorn> -DRUN=<emulator or ""> -DHOST_VORN=<host vorn> -DPAYLOAD=<folder>
#         -DFILES=<names> -DWORK=<scratch folder> -P vorn_exe_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(name IN LISTS FILES)
  file(COPY ${PAYLOAD}/${name} DESTINATION ${WORK})
endforeach()
# A name the archive's code page holds but ASCII does not.
set(accented "résumé.txt")
file(COPY_FILE ${PAYLOAD}/readme.txt ${WORK}/${accented})
set(packed_files ${FILES} ${accented})

function(vorn)
  # Arguments are UTF-8 on the host; the emulator reads them in the locale's encoding.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${RUN} ${VORN} ${ARGN}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(code ${code} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

vorn(create -m lzh packed.vorn ${packed_files})
if(NOT code EQUAL 0)
  message(FATAL_ERROR "create failed (${code}): ${err}")
endif()
vorn(test packed.vorn)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "test failed (${code}): ${out}${err}")
endif()
vorn(extract packed.vorn unpacked)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "extract failed (${code}): ${err}")
endif()
foreach(name IN LISTS packed_files)
  file(SHA256 ${WORK}/${name} expected)
  if(NOT EXISTS ${WORK}/unpacked/${name})
    message(FATAL_ERROR "${name} is missing after the round trip")
  endif()
  file(SHA256 ${WORK}/unpacked/${name} got)
  if(NOT expected STREQUAL got)
    message(FATAL_ERROR "${name} differs after the round trip")
  endif()
endforeach()

# Damage a byte inside the first body and compare with the host's own vorn.
file(READ ${WORK}/packed.vorn bytes HEX)
string(LENGTH "${bytes}" length)
math(EXPR at "${length} / 2")
string(SUBSTRING "${bytes}" 0 ${at} head)
math(EXPR rest_at "${at} + 8")
string(SUBSTRING "${bytes}" ${rest_at} -1 tail)
set(damaged "${head}deadbeef${tail}")
# Written through a host tool, since file(WRITE) cannot write arbitrary bytes portably.
file(WRITE ${WORK}/damaged.hex "${damaged}")
execute_process(COMMAND xxd -r -p ${WORK}/damaged.hex ${WORK}/damaged.vorn RESULT_VARIABLE xxd)
if(NOT xxd EQUAL 0)
  message(FATAL_ERROR "cannot write the damaged archive")
endif()
vorn(test damaged.vorn)
set(target_code ${code})
string(REPLACE "\r\n" "\n" target_out "${out}${err}")
execute_process(COMMAND ${HOST_VORN} test damaged.vorn WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE host_code OUTPUT_VARIABLE host_out ERROR_VARIABLE host_err)
if(target_code EQUAL 0 OR NOT target_code EQUAL host_code)
  message(FATAL_ERROR "damaged archive: exit ${target_code}, the host's vorn ${host_code}")
endif()
if(NOT target_out STREQUAL "${host_out}${host_err}")
  message(FATAL_ERROR "damaged archive:\n${target_out}\nthe host's vorn:\n${host_out}${host_err}")
endif()
message(STATUS "round trip and damaged archive as on the host: ${target_out}")
