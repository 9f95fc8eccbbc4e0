# brontel-setup, the installer: the main window and the extraction dialog with their resources,
# and the payload archive as TVONDRAL/DATA.
add_executable(brontel-setup
  ${CMAKE_CURRENT_LIST_DIR}/app_main.cc
  ${CMAKE_CURRENT_LIST_DIR}/app_modules.cc)
target_link_libraries(brontel-setup PRIVATE brontel_setup_main brontel_setup_shell_link brontel_ui_backend)
brontel_add_resources(brontel-setup RESOURCES ${BRONTEL_MAIN_RESOURCES} ${BRONTEL_COPY_RESOURCES})
brontel_link_payload(brontel-setup)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/windows.cmake)
endif()

# The installer run whole with /S, in a process of its own, beside a copy that carries a damaged
# payload (one entry's checksum off by one). The real installation lock is taken, so these tests
# run alone.
add_executable(brontel-setup-bad-checksum ${CMAKE_CURRENT_LIST_DIR}/app_main.cc
  ${CMAKE_CURRENT_LIST_DIR}/app_modules.cc)
target_link_libraries(brontel-setup-bad-checksum PRIVATE brontel_setup_main
  brontel_setup_shell_link brontel_ui_backend)
brontel_add_resources(brontel-setup-bad-checksum RESOURCES ${BRONTEL_MAIN_RESOURCES}
  ${BRONTEL_COPY_RESOURCES} TVONDRAL DATA ${CMAKE_CURRENT_BINARY_DIR}/payload_bad_checksum.vorn)
add_executable(setup_program_tests ${CMAKE_CURRENT_LIST_DIR}/tests/silent_program_test.cc)
target_link_libraries(setup_program_tests PRIVATE setup_install_testing GTest::gtest_main)
if(WIN32)
  set(program_prefix "Z:")
else()
  set(program_prefix "")
endif()
target_compile_definitions(setup_program_tests PRIVATE
  BRONTEL_SETUP_PROGRAM="${program_prefix}$<TARGET_FILE:brontel-setup>"
  BRONTEL_DAMAGED_SETUP_PROGRAM="${program_prefix}$<TARGET_FILE:brontel-setup-bad-checksum>")
add_dependencies(setup_program_tests brontel-setup brontel-setup-bad-checksum)
gtest_discover_tests(setup_program_tests PROPERTIES RUN_SERIAL TRUE TIMEOUT 300)

