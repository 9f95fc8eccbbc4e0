# The component-object layer and the shell's link object. On Windows both are the system's,
# behind our interfaces. Elsewhere our own object writes shell link files itself, through the
# default file system. Our object and the link file codec build on every host: tests use them
# over files in memory. The text conversions come with the registry part.
add_library(brontel_platform_shell_link STATIC
  ${CMAKE_CURRENT_LIST_DIR}/shell_link_file.cc
  ${CMAKE_CURRENT_LIST_DIR}/shell_link_object.cc)
if(WIN32)
  target_sources(brontel_platform_shell_link PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/win32/com.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/shell_link_host_calls.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/system_shell_link.cc)
  target_link_libraries(brontel_platform_shell_link PUBLIC brontel_base brontel_platform_fs
    brontel_platform_registry ole32 uuid)
else()
  target_sources(brontel_platform_shell_link PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/posix/com.cc
    ${CMAKE_CURRENT_LIST_DIR}/posix/shell_link_host_calls.cc)
  target_link_libraries(brontel_platform_shell_link PUBLIC brontel_base brontel_platform_fs
    brontel_platform_registry)
endif()
target_include_directories(brontel_platform_shell_link PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brontel_platform INTERFACE brontel_platform_shell_link)

# The link object's conformance suite against this platform's object and our own over files in
# memory, and the link file codec; on POSIX also what only our own object does over the drive
# map (the recorded target's times, disk faults, lnkinfo).
add_executable(platform_shell_link_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/shell_link_conformance_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/shell_link_file_test.cc)
target_link_libraries(platform_shell_link_tests PRIVATE brontel_platform brontel_platform_testing
  GTest::gtest_main)
if(WIN32)
  target_sources(platform_shell_link_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/win32/testing/shell_link_host.cc)
else()
  target_sources(platform_shell_link_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/shell_link_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/testing/shell_link_host_posix.cc)
endif()
gtest_discover_tests(platform_shell_link_tests)

# A shortcut made under Wine through the Win32 service and left in the test prefix, then read on
# the host by lnkinfo, which must show the fields the maker wrote down.
if(WIN32 AND BRONTEL_WINE_TESTS)
  add_executable(platform_shell_link_host_maker
    ${CMAKE_CURRENT_LIST_DIR}/win32/tests/make_link_for_host.cc)
  target_link_libraries(platform_shell_link_host_maker PRIVATE brontel_platform_shell_link)
  set(host_link_folder ${BRONTEL_WINE_PREFIX}/drive_c/brontel-tests/lnkinfo)
  add_test(NAME ShellLinkHost.MakeLinkUnderWine
    COMMAND platform_shell_link_host_maker "C:\\brontel-tests\\lnkinfo\\")
  set_tests_properties(ShellLinkHost.MakeLinkUnderWine PROPERTIES FIXTURES_SETUP wine_made_link)
  add_test(NAME ShellLinkHost.LnkinfoReadsTheWineLink
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tests/lnkinfo_check.sh ${host_link_folder}/Brontel.lnk
            ${host_link_folder}/expected.txt)
  set_tests_properties(ShellLinkHost.LnkinfoReadsTheWineLink PROPERTIES
    FIXTURES_REQUIRED wine_made_link SKIP_RETURN_CODE 77)
endif()
