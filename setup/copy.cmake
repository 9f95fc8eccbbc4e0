# The extraction dialog with its archive component and the driver that unpacks the payload; the
# installation sequence of the main window runs it and then makes the shortcut.
add_library(brontel_setup_copy STATIC
  ${CMAKE_CURRENT_LIST_DIR}/copy_form.cc
  ${CMAKE_CURRENT_LIST_DIR}/vondral_component.cc
  ${CMAKE_CURRENT_LIST_DIR}/wizard_observer.cc)
target_include_directories(brontel_setup_copy PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brontel_setup_copy PUBLIC brontel_setup_core brontel_ui)
target_link_libraries(brontel_setup_main PUBLIC brontel_setup_copy brontel_setup_shell_link)

# The dialog's layout, for every executable that shows it.
set(BRONTEL_COPY_RESOURCES LAYOUT COPY ${PROJECT_SOURCE_DIR}/resources/Copy.layout)

# What the installation tests share: drive C: in memory with a Programs folder (or a scratch
# folder on the real disk), the main window, a recording process, the installed files compared
# with the payload. They run on every host: under Wine the payload folder is reached through Z:.
add_library(setup_install_testing STATIC ${CMAKE_CURRENT_LIST_DIR}/tests/install_fixture.cc)
# The README viewer each host expects, written out.
if(WIN32)
  target_sources(setup_install_testing PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/readme_viewer_win32.cc)
else()
  target_sources(setup_install_testing PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/readme_viewer_posix.cc)
endif()
target_link_libraries(setup_install_testing PUBLIC setup_link_testing brontel_setup_main brontel_ui_backend
  brontel_ui_testing brontel_platform_env_testing GTest::gtest)
if(WIN32)
  set(payload_dir "Z:${PROJECT_SOURCE_DIR}/resources/payload")
else()
  set(payload_dir "${PROJECT_SOURCE_DIR}/resources/payload")
endif()
target_compile_definitions(setup_install_testing PUBLIC BRONTEL_PAYLOAD_DIR="${payload_dir}")

# Installs for real from the payload that the installer itself carries.
add_executable(setup_install_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/copy_form_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/crash_install_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/extract_payload_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/install_sequence_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/program_modes_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/replace_check_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/replacement_faults_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/setup_run_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/app_modules.cc)
target_link_libraries(setup_install_tests PRIVATE setup_install_testing brontel_ui_test_support
  GTest::gtest_main)
brontel_add_resources(setup_install_tests RESOURCES ${BRONTEL_MAIN_RESOURCES}
  ${BRONTEL_COPY_RESOURCES})
brontel_link_payload(setup_install_tests)
gtest_discover_tests(setup_install_tests PROPERTIES ${BRONTEL_WINDOW_TEST_PROPERTIES})

# The installer core without any window, over drive C: in memory.
add_executable(setup_core_tests ${CMAKE_CURRENT_LIST_DIR}/tests/command_line_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/installation_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/unattended_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tests/uninstallation_test.cc)
target_link_libraries(setup_core_tests PRIVATE setup_install_testing GTest::gtest_main)
brontel_link_payload(setup_core_tests)
gtest_discover_tests(setup_core_tests)

# The crash test's child: one whole installation that ends itself at its n-th changing call.
add_executable(setup_crash_install_helper ${CMAKE_CURRENT_LIST_DIR}/tests/crash_install_helper.cc
  ${CMAKE_CURRENT_LIST_DIR}/app_modules.cc)
target_link_libraries(setup_crash_install_helper PRIVATE setup_install_testing
  brontel_ui_test_support)
brontel_add_resources(setup_crash_install_helper RESOURCES ${BRONTEL_MAIN_RESOURCES}
  ${BRONTEL_COPY_RESOURCES})
brontel_link_payload(setup_crash_install_helper)
if(WIN32)
  set(helper_path "Z:$<TARGET_FILE:setup_crash_install_helper>")
else()
  set(helper_path "$<TARGET_FILE:setup_crash_install_helper>")
endif()
target_compile_definitions(setup_install_tests PRIVATE BRONTEL_CRASH_INSTALL_HELPER="${helper_path}")
add_dependencies(setup_install_tests setup_crash_install_helper)

# Damaged copies of the payload, each carried by a test program of its own as TVONDRAL/DATA:
# one entry's checksum off by one, and one entry renamed so that it climbs out of the folder.
# A cross build damages them with the build host's tool (cmake/WindowsTarget.cmake).
if(CMAKE_CROSSCOMPILING)
  set(damager ${BRONTEL_HOST_DAMAGE_ARCHIVE})
  set(damager_target ${BRONTEL_HOST_TOOLS_TARGET})
else()
  set(damager $<TARGET_FILE:damage_archive>)
  set(damager_target damage_archive)
endif()
foreach(damage bad_checksum climbing_name)
  if(damage STREQUAL "bad_checksum")
    set(change checksum)
  else()
    set(change "name=..\\outside.txt")
  endif()
  set(archive ${CMAKE_CURRENT_BINARY_DIR}/payload_${damage}.vorn)
  add_custom_command(OUTPUT ${archive}
    COMMAND ${damager} ${BRONTEL_PAYLOAD_ARCHIVE} ${archive} readme.txt ${change}
    DEPENDS ${damager_target} brontel_payload_archive ${BRONTEL_PAYLOAD_ARCHIVE}
    COMMENT "Damaging a copy of the payload: ${damage}"
    VERBATIM)
  add_executable(setup_${damage}_tests ${CMAKE_CURRENT_LIST_DIR}/tests/${damage}_test.cc)
  target_link_libraries(setup_${damage}_tests PRIVATE setup_install_testing
    brontel_ui_test_support GTest::gtest_main)
  brontel_add_resources(setup_${damage}_tests RESOURCES ${BRONTEL_MAIN_RESOURCES}
    ${BRONTEL_COPY_RESOURCES} TVONDRAL DATA ${archive})
  gtest_discover_tests(setup_${damage}_tests PROPERTIES ${BRONTEL_WINDOW_TEST_PROPERTIES})
endforeach()

