# vorn, the archive tool. Its logic lives in a library so that the tests can drive it without
# starting processes; main.cc only wires the process's streams to it.
add_library(brontel_vorn_cli STATIC
  ${CMAKE_CURRENT_LIST_DIR}/archive_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/archive_writer.cc
  ${CMAKE_CURRENT_LIST_DIR}/console.cc
  ${CMAKE_CURRENT_LIST_DIR}/create_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/extract_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/host_files.cc
  ${CMAKE_CURRENT_LIST_DIR}/list_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/options.cc
  ${CMAKE_CURRENT_LIST_DIR}/run.cc
  ${CMAKE_CURRENT_LIST_DIR}/test_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/utc_dos_time.cc
  ${CMAKE_CURRENT_LIST_DIR}/whole_archive.cc)
# The archive's bytes: mapped on POSIX, read whole on Windows.
if(WIN32)
  target_sources(brontel_vorn_cli PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mapped_file_read.cc)
else()
  target_sources(brontel_vorn_cli PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mapped_file_posix.cc)
endif()
target_link_libraries(brontel_vorn_cli PUBLIC brontel_archive brontel_platform brontel_vorn_encoders)

add_executable(vorn ${CMAKE_CURRENT_LIST_DIR}/main.cc)
target_link_libraries(vorn PRIVATE brontel_vorn_cli)
if(WIN32)
  brontel_ship_executable(vorn)
endif()

# The command tests work on the host's disk, in a scratch folder of their own.
add_executable(vorn_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/archive_writer_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/commands_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/options_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/list_format_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/whole_archive_test.cc)
target_link_libraries(vorn_tests PRIVATE brontel_vorn_cli brontel_platform_testing GTest::gtest_main)
gtest_discover_tests(vorn_tests)

# The program itself, as a user runs it, against the build host's vorn.
if(CMAKE_CROSSCOMPILING)
  set(host_vorn ${BRONTEL_HOST_VORN})
else()
  set(host_vorn $<TARGET_FILE:vorn>)
endif()
add_test(NAME vorn_program_round_trip
  COMMAND ${CMAKE_COMMAND} -DVORN=$<TARGET_FILE:vorn> "-DRUN=${CMAKE_CROSSCOMPILING_EMULATOR}"
          -DHOST_VORN=${host_vorn} -DPAYLOAD=${PROJECT_SOURCE_DIR}/resources/payload
          "-DFILES=Brontel.exe;Brontel.hlp;readme.txt;SITES.INI;versions.txt"
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/vorn_program_round_trip
          -P ${CMAKE_CURRENT_LIST_DIR}/tests/vorn_exe_test.cmake)
# The program on files that are no archive or an archive cut short.
add_test(NAME vorn_program_refusals
  COMMAND ${CMAKE_COMMAND} -DVORN=$<TARGET_FILE:vorn> "-DRUN=${CMAKE_CROSSCOMPILING_EMULATOR}"
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/vorn_program_refusals
          -P ${CMAKE_CURRENT_LIST_DIR}/tests/vorn_exe_refusals_test.cmake)
