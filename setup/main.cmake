# The main window: the wizard's two panels over the gradient backdrop, and the program's
# start-up and shut-down order.

add_library(brontel_setup_main STATIC
  ${CMAKE_CURRENT_LIST_DIR}/install_sequence.cc
  ${CMAKE_CURRENT_LIST_DIR}/main_form.cc
  ${CMAKE_CURRENT_LIST_DIR}/modules.cc
  ${CMAKE_CURRENT_LIST_DIR}/program.cc
  ${CMAKE_CURRENT_LIST_DIR}/uninstall_program.cc)
target_link_libraries(brontel_setup_main PUBLIC brontel_setup_paths brontel_gradient brontel_ui
                      brontel_platform)

# The resources the main window needs; every executable that shows it links them.
set(BRONTEL_MAIN_RESOURCES
  LAYOUT MAIN ${PROJECT_SOURCE_DIR}/resources/Main.layout
  PICTURE PRODUCT ${PROJECT_SOURCE_DIR}/resources/product.bmp
  ICON MAINICON ${PROJECT_SOURCE_DIR}/resources/icon.bmp)

add_executable(setup_main_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/copy_layout_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/main_form_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/modules_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/paths_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/program_test.cc)
target_link_libraries(setup_main_tests PRIVATE brontel_setup_main brontel_ui_backend brontel_ui_testing
                      brontel_ui_test_support
                      brontel_platform_testing GTest::gtest_main)
brontel_add_resources(setup_main_tests RESOURCES ${BRONTEL_MAIN_RESOURCES}
  LAYOUT COPY ${PROJECT_SOURCE_DIR}/resources/Copy.layout)
# The folder panel measures its folder against the names of the payload it carries.
brontel_link_payload(setup_main_tests)
gtest_discover_tests(setup_main_tests PROPERTIES ${BRONTEL_WINDOW_TEST_PROPERTIES})
