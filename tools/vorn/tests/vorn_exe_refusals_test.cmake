# vorn as a program, run the way a user runs it (through the cross build's emulator, if any), on
# files that are no archive or an archive cut short: list, test and extract each say what is
# wrong on standard error, print nothing else, write nothing, and exit with 1; the archive they
# were cut from goes through all three.
#   cmake -DVORN=<vorn> -DRUN=<emulator or ""> -DWORK=<scratch folder> -P vorn_exe_refusals_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(vorn)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${RUN} ${VORN} ${ARGN}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # Windows writes its standard streams in text mode.
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
  set(code ${code} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The first `size` bytes of `from` as the file `to` (file(WRITE) cannot write arbitrary bytes).
function(cut from size to)
  file(READ ${WORK}/${from} bytes HEX)
  math(EXPR digits "${size} * 2")
  string(SUBSTRING "${bytes}" 0 ${digits} head)
  file(WRITE ${WORK}/${to}.hex "${head}")
  execute_process(COMMAND xxd -r -p ${WORK}/${to}.hex ${WORK}/${to} RESULT_VARIABLE xxd)
  file(SIZE ${WORK}/${to} written)
  if(NOT xxd EQUAL 0 OR NOT written EQUAL size)
    message(FATAL_ERROR "cannot write ${to}")
  endif()
endfunction()

# Stored bodies, so the offsets are plain arithmetic: the archive header (21 bytes), readme.txt
# (25 + 10 + 16 bytes) up to byte 72, data.txt (25 + 8 + 300 bytes) with its body from byte 105
# to 405; the header announces 316 bytes.
file(WRITE ${WORK}/readme.txt "Read me first.\r\n")
string(REPEAT "0123456789" 30 data)
file(WRITE ${WORK}/data.txt "${data}")
vorn(create -m non good.vorn readme.txt data.txt)
file(SIZE ${WORK}/good.vorn size)
if(NOT code EQUAL 0 OR NOT size EQUAL 405)
  message(FATAL_ERROR "cannot make the archive (${code}, ${size} bytes): ${err}")
endif()
file(WRITE ${WORK}/empty.vorn "")
file(WRITE ${WORK}/notes.txt "These are notes, not an archive.\n")
cut(good.vorn 30 thirty.vorn)
cut(good.vorn 72 short.vorn)
cut(good.vorn 225 cut.vorn)

# file | command | exit code | standard error
set(cases
  "empty.vorn  | list    | 1 | vorn: empty.vorn: not an archive: the file is empty"
  "empty.vorn  | test    | 1 | vorn: empty.vorn: not an archive: the file is empty"
  "empty.vorn  | extract | 1 | vorn: empty.vorn: not an archive: the file is empty"
  "notes.txt   | list    | 1 | vorn: notes.txt: not an archive: it does not begin with the archive signature"
  "notes.txt   | test    | 1 | vorn: notes.txt: not an archive: it does not begin with the archive signature"
  "notes.txt   | extract | 1 | vorn: notes.txt: not an archive: it does not begin with the archive signature"
  "thirty.vorn | list    | 1 | vorn: thirty.vorn: the archive ends inside the header of the first entry"
  "thirty.vorn | test    | 1 | vorn: thirty.vorn: the archive ends inside the header of the first entry"
  "thirty.vorn | extract | 1 | vorn: thirty.vorn: the archive ends inside the header of the first entry"
  "short.vorn  | list    | 1 | vorn: short.vorn: the archive ends after readme.txt: its entries hold 16 of the 316 bytes its header announces"
  "short.vorn  | test    | 1 | vorn: short.vorn: the archive ends after readme.txt: its entries hold 16 of the 316 bytes its header announces"
  "short.vorn  | extract | 1 | vorn: short.vorn: the archive ends after readme.txt: its entries hold 16 of the 316 bytes its header announces"
  "cut.vorn    | list    | 1 | vorn: cut.vorn: the archive ends inside data.txt, after 120 of its 300 bytes"
  "cut.vorn    | test    | 1 | vorn: cut.vorn: the archive ends inside data.txt, after 120 of its 300 bytes"
  "cut.vorn    | extract | 1 | vorn: cut.vorn: the archive ends inside data.txt, after 120 of its 300 bytes"
  "good.vorn   | list    | 0 | "
  "good.vorn   | test    | 0 | "
  "good.vorn   | extract | 0 | ")

set(failures "")
foreach(row IN LISTS cases)
  if(NOT row MATCHES "^([^|]*)\\|([^|]*)\\|([^|]*)\\|(.*)$")
    message(FATAL_ERROR "not a case: ${row}")
  endif()
  string(STRIP "${CMAKE_MATCH_1}" archive)
  string(STRIP "${CMAKE_MATCH_2}" command)
  string(STRIP "${CMAKE_MATCH_3}" expected_code)
  string(STRIP "${CMAKE_MATCH_4}" expected_err)
  set(target "")
  if(command STREQUAL "extract")
    set(target "out-${archive}")
  endif()
  vorn(${command} ${archive} ${target})
  set(expected_err_lines "")
  if(NOT expected_err STREQUAL "")
    set(expected_err_lines "${expected_err}\n")
  endif()
  set(wrong "")
  if(NOT code STREQUAL expected_code)
    string(APPEND wrong " exit ${code} instead of ${expected_code};")
  endif()
  if(NOT err STREQUAL expected_err_lines)
    string(APPEND wrong " standard error \"${err}\";")
  endif()
  if(expected_code EQUAL 1)
    if(NOT out STREQUAL "")
      string(APPEND wrong " standard output \"${out}\";")
    endif()
    if(EXISTS ${WORK}/${target} AND NOT target STREQUAL "")
      string(APPEND wrong " ${target} was made;")
    endif()
  endif()
  if(NOT wrong STREQUAL "")
    string(APPEND failures "vorn ${command} ${archive}:${wrong}\n")
  endif()
endforeach()

# The good archive came out whole.
foreach(name readme.txt data.txt)
  file(SHA256 ${WORK}/${name} expected)
  if(EXISTS ${WORK}/out-good.vorn/${name})
    file(SHA256 ${WORK}/out-good.vorn/${name} got)
  else()
    set(got "")
  endif()
  if(NOT got STREQUAL expected)
    string(APPEND failures "vorn extract good.vorn: ${name} is not as packed\n")
  endif()
endforeach()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases count)
message(STATUS "${count} cases as expected")
