# The file system as the system sees it (Windows paths): over the host's through a drive map on
# POSIX, the system's own on Windows.
add_library(brontel_platform_fs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/dos_time.cc
  ${CMAKE_CURRENT_LIST_DIR}/windows_path.cc)
if(WIN32)
  target_sources(brontel_platform_fs PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/win32/wide_path.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/wide_string.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/win32_error.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/win32_file_handle.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/win32_file_system.cc)
  # The C runtime's localtime_r, which the DOS times use on every host.
  target_compile_definitions(brontel_platform_fs PRIVATE _POSIX_THREAD_SAFE_FUNCTIONS)
else()
  target_sources(brontel_platform_fs PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/posix/drive_map.cc
    ${CMAKE_CURRENT_LIST_DIR}/posix/posix_file_handle.cc
    ${CMAKE_CURRENT_LIST_DIR}/posix/posix_file_system.cc)
endif()
target_link_libraries(brontel_platform_fs PUBLIC brontel_base)
target_link_libraries(brontel_platform INTERFACE brontel_platform_fs)

# Test helpers that other parts' tests link as well: a faulty file system, a file system in
# memory, a scratch folder on the real disk, a child program run to its end and, on POSIX, a
# private drive map.
add_library(brontel_platform_testing STATIC
  ${CMAKE_CURRENT_LIST_DIR}/testing/fault_file_system.cc
  ${CMAKE_CURRENT_LIST_DIR}/testing/memory_file_system.cc)
if(WIN32)
  target_sources(brontel_platform_testing PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/win32/testing/run_program.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/testing/scratch_folder.cc)
  target_link_libraries(brontel_platform_testing PUBLIC brontel_platform_process)
else()
  target_sources(brontel_platform_testing PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/testing/run_program_posix.cc
    ${CMAKE_CURRENT_LIST_DIR}/testing/scratch_folder_posix.cc
    ${CMAKE_CURRENT_LIST_DIR}/testing/temp_drive_map.cc)
endif()
target_link_libraries(brontel_platform_testing PUBLIC brontel_platform_fs)

# The file system's conformance suite runs against this platform's file system and the faulty
# one without faults; what only one implementation has is tested on its own.
add_executable(platform_fs_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/dos_time_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/fault_file_system_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/file_system_conformance_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/fault_file_system_maker.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/memory_file_system_maker.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/memory_file_system_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/windows_path_test.cc)
if(WIN32)
  target_sources(platform_fs_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/win32/tests/win32_error_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/tests/win32_file_system_maker.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/tests/win32_file_system_test.cc)
else()
  target_sources(platform_fs_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/drive_map_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/tests/posix_file_system_maker.cc
    ${CMAKE_CURRENT_LIST_DIR}/tests/posix_file_system_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/tests/temp_drive_map_test.cc)
endif()
target_link_libraries(platform_fs_tests PRIVATE brontel_platform_testing GTest::gtest_main)
gtest_discover_tests(platform_fs_tests)
