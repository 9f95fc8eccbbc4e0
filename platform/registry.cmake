# The current user's registry view: on Windows the system's registry; elsewhere the Wine
# prefix's user.reg or a built-in hive.
add_library(brontel_platform_registry STATIC
  ${CMAKE_CURRENT_LIST_DIR}/memory_registry_view.cc
  ${CMAKE_CURRENT_LIST_DIR}/registry.cc
  ${CMAKE_CURRENT_LIST_DIR}/registry_editor.cc
  ${CMAKE_CURRENT_LIST_DIR}/ansi_code_page.cc)
if(WIN32)
  target_sources(brontel_platform_registry PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/win32/registry_editor.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/registry_view.cc
    ${CMAKE_CURRENT_LIST_DIR}/win32/registry_view_default.cc)
  # The UTF-16 conversion lives with the file system.
  target_link_libraries(brontel_platform_registry PUBLIC brontel_base brontel_platform_fs advapi32)
else()
  target_sources(brontel_platform_registry PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/posix/current_user_hive.cc
    ${CMAKE_CURRENT_LIST_DIR}/posix/registry_view_default.cc
    ${CMAKE_CURRENT_LIST_DIR}/posix/user_reg_parser.cc)
  target_link_libraries(brontel_platform_registry PUBLIC brontel_base)
  target_link_libraries(brontel_platform_registry PUBLIC brontel_platform_fs)
endif()
target_link_libraries(brontel_platform INTERFACE brontel_platform_registry)

# The registry view's conformance suite, instantiated for the in-memory view and for this
# platform's default view; the accessor's and the code page's own tests; on POSIX, user.reg.
add_executable(platform_registry_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/ansi_code_page_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/registry_editor_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/registry_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/registry_view_conformance_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/memory_registry_view_maker.cc)
if(WIN32)
  target_sources(platform_registry_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/win32/tests/registry_view_maker.cc)
else()
  target_sources(platform_registry_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/current_user_hive_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/tests/user_reg_parser_test.cc
    ${CMAKE_CURRENT_LIST_DIR}/tests/user_reg_view_maker.cc)
  target_link_libraries(platform_registry_tests PRIVATE brontel_platform_fs)
endif()
target_link_libraries(platform_registry_tests PRIVATE brontel_platform_registry GTest::gtest_main)
gtest_discover_tests(platform_registry_tests)
