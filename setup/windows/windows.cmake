# brontel-setup.exe: one static, stripped file for the Windows desktop, with its icon, manifest
# and version information beside the resources every build links.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(setup_ico ${CMAKE_CURRENT_BINARY_DIR}/brontel-setup.ico)
add_custom_command(OUTPUT ${setup_ico}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/make_icon.py
          ${PROJECT_SOURCE_DIR}/resources/icon.bmp ${setup_ico}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_icon.py ${PROJECT_SOURCE_DIR}/resources/icon.bmp
  COMMENT "Making the installer's icon"
  VERBATIM)

# "2.02": the minor part is 2 (the resource compiler takes plain numbers).
math(EXPR BRONTEL_VERSION_MINOR "${PROJECT_VERSION_MINOR}")
set(BRONTEL_SETUP_ICO ${setup_ico})
set(BRONTEL_SETUP_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/brontel-setup.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/setup.rc.in ${CMAKE_CURRENT_BINARY_DIR}/setup.rc @ONLY)
target_sources(brontel-setup PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/setup.rc ${setup_ico}
  ${CMAKE_CURRENT_LIST_DIR}/terminate_handler.cc)
set_source_files_properties(${setup_ico} PROPERTIES HEADER_FILE_ONLY TRUE)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/setup.rc APPEND PROPERTY OBJECT_DEPENDS
  ${setup_ico} ${BRONTEL_SETUP_MANIFEST})

# A window program without a console; unused code dropped; shipped as cmake/WindowsRelease.cmake
# says. The
# link map tells what takes the space.
target_link_options(brontel-setup PRIVATE -mwindows -Wl,--gc-sections
  -Wl,-Map=${CMAKE_CURRENT_BINARY_DIR}/brontel-setup.map)
brontel_ship_executable(brontel-setup)

# The whole installer under Wine, in the test prefix: two runs driven through its windows.
add_executable(setup_exe_tests ${CMAKE_CURRENT_LIST_DIR}/tests/setup_exe_test.cc)
target_link_libraries(setup_exe_tests PRIVATE GTest::gtest_main ole32 uuid shell32)
target_compile_definitions(setup_exe_tests PRIVATE
  BRONTEL_SETUP_EXE="$<TARGET_FILE:brontel-setup>"
  BRONTEL_PAYLOAD_DIR="${PROJECT_SOURCE_DIR}/resources/payload")
add_dependencies(setup_exe_tests brontel-setup)
gtest_discover_tests(setup_exe_tests PROPERTIES RUN_SERIAL TRUE TIMEOUT 300
  FIXTURES_REQUIRED wine_shortcuts)

# The installer signed as scripts/release signs it still verifies, finds its payload and installs.
if(BRONTEL_WINE_TESTS)
  find_program(BRONTEL_OSSLSIGNCODE osslsigncode REQUIRED)
  add_test(NAME signed_setup_installs
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tests/signed_setup_test.sh
            ${PROJECT_SOURCE_DIR}/scripts/sign $<TARGET_FILE:brontel-setup>
            $<TARGET_FILE:setup_exe_tests> ${CMAKE_BINARY_DIR}/wine-run
            ${CMAKE_CURRENT_LIST_DIR}/tests/check_signature_place.py
            ${CMAKE_CURRENT_BINARY_DIR}/signed_setup_test)
  set_tests_properties(signed_setup_installs PROPERTIES RUN_SERIAL TRUE TIMEOUT 300
    FIXTURES_REQUIRED wine_shortcuts)
endif()

# After the runs that made a Start Menu shortcut: nothing of Wine's reached a desktop's menus.
if(BRONTEL_WINE_TESTS)
  add_test(NAME wine_home_untouched
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tests/check_wine_home.sh ${CMAKE_BINARY_DIR}/wine-run
            ${BRONTEL_WINE_HOME})
  set_tests_properties(wine_home_untouched PROPERTIES FIXTURES_CLEANUP wine_shortcuts TIMEOUT 120)
endif()

# Both builds of the installer depend on no library outside the system's own. The other build's
# installer is looked for where its preset puts it (scripts/test --windows builds both first).
set(BRONTEL_OTHER_SETUP_EXE ${PROJECT_SOURCE_DIR}/build/windows32/setup/brontel-setup.exe
  CACHE FILEPATH "brontel-setup.exe of the other Windows build, for the import check")
add_test(NAME setup_exe_imports
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/tests/check_imports.py
          $<TARGET_FILE:brontel-setup> ${BRONTEL_OTHER_SETUP_EXE})
