# Starting programs detached, the executable's own path, the program's
# own arguments, whether its standard error is a terminal, the text viewer.
if(WIN32)
  add_library(brontel_platform_process STATIC
    ${CMAKE_CURRENT_LIST_DIR}/win32/command_line.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/process_default.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/program_arguments.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/removal_after_exit.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/terminal.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/text_viewer.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/win32_process.cc)
  # CommandLineToArgvW.
  target_link_libraries(brontel_platform_process PRIVATE shell32)
else()
  add_library(brontel_platform_process STATIC
    ${CMAKE_CURRENT_LIST_DIR}/posix/posix_process.cc
    ${CMAKE_CURRENT_LIST_DIR}/posix/process_default.cc
    ${CMAKE_CURRENT_LIST_DIR}/posix/program_arguments.cc
    ${CMAKE_CURRENT_LIST_DIR}/posix/terminal.cc
    ${CMAKE_CURRENT_LIST_DIR}/posix/text_viewer.cc)
endif()
target_link_libraries(brontel_platform_process PUBLIC brontel_base)
target_link_libraries(brontel_platform_process PUBLIC brontel_platform_fs)
target_link_libraries(brontel_platform INTERFACE brontel_platform_process)

# Programs for the tests to start, found beside the tests: one writes the arguments it got to a
# file and waits to be released; on POSIX another reports its process, session and parent.
add_executable(platform_process_echo ${CMAKE_CURRENT_LIST_DIR}/tests/process_echo.cc)
add_executable(platform_process_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/process_conformance_test.cc)
if(WIN32)
  target_sources(platform_process_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/win32/tests/command_line_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/tests/win32_process_maker.cc)
  target_link_libraries(platform_process_tests PRIVATE shell32)
else()
  add_executable(platform_process_test_helper
    ${CMAKE_CURRENT_LIST_DIR}/tests/process_test_helper.cc)
  target_sources(platform_process_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/posix_process_maker.cc
    ${CMAKE_CURRENT_LIST_DIR}/tests/posix_text_viewer_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/tests/process_test.cc)
  target_compile_definitions(platform_process_tests PRIVATE
    BRONTEL_PROCESS_TEST_HELPER="$<TARGET_FILE:platform_process_test_helper>")
  add_dependencies(platform_process_tests platform_process_test_helper)
endif()
add_dependencies(platform_process_tests platform_process_echo)
target_compile_definitions(platform_process_tests PRIVATE
  BRONTEL_PROCESS_ECHO="$<TARGET_FILE:platform_process_echo>")
target_link_libraries(platform_process_tests PRIVATE brontel_platform_process brontel_platform_fs
  brontel_platform_testing GTest::gtest_main)
gtest_discover_tests(platform_process_tests)
