# The installer core: one installation apart from any window (checks, extraction, backups,
# shortcut, README), the destination checks, and the path helpers every part of the wizard uses.
# No forms layer below this line.
add_library(brontel_setup_paths STATIC ${CMAKE_CURRENT_LIST_DIR}/paths.cc)
target_include_directories(brontel_setup_paths PUBLIC ${PROJECT_SOURCE_DIR})

add_library(brontel_setup_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/core/backup_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/command_line.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/destination.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/file_checks.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/install_log.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/installation.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/payload_contents.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/payload_names.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/payload_room.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/replace_refusal.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/unattended.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/unattended_uninstall.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/uninstall_entry.cc
  ${CMAKE_CURRENT_LIST_DIR}/core/uninstallation.cc)
target_link_libraries(brontel_setup_core PUBLIC brontel_setup_paths brontel_setup_shell_link
  brontel_archive brontel_platform brontel_base)

# The parts of the core that need no payload: backups and the room check.
add_executable(setup_copy_unit_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/backup_file_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/payload_room_test.cc)
target_link_libraries(setup_copy_unit_tests PRIVATE brontel_setup_core brontel_platform_testing
  GTest::gtest_main)
gtest_discover_tests(setup_copy_unit_tests)
