# The payload archive: the five files of payload/ packed by vorn, in the order the installer
# expands them, with names that have no folder part, dated by pack_payload.cmake.
set(BRONTEL_PAYLOAD_FILES Brontel.exe Brontel.hlp readme.txt SITES.INI versions.txt)
set(BRONTEL_PAYLOAD_ARCHIVE ${CMAKE_CURRENT_BINARY_DIR}/payload.vorn
    CACHE INTERNAL "The payload archive made by the build")

list(TRANSFORM BRONTEL_PAYLOAD_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/payload/
     OUTPUT_VARIABLE payload_paths)
# A cross build packs with the build host's vorn (cmake/WindowsTarget.cmake).
if(CMAKE_CROSSCOMPILING)
  set(packer ${BRONTEL_HOST_VORN})
  set(packer_target ${BRONTEL_HOST_VORN_TARGET})
else()
  set(packer $<TARGET_FILE:vorn>)
  set(packer_target vorn)
endif()
# Runs at every build: the entry dates come from git or SOURCE_DATE_EPOCH, which the build
# cannot watch (pack_payload.cmake). The archive changes, and the installer relinks, only when
# its bytes do.
add_custom_target(brontel_payload_archive
  COMMAND ${CMAKE_COMMAND} -DVORN=${packer} -DARCHIVE=${BRONTEL_PAYLOAD_ARCHIVE}
          -DPAYLOAD_DIR=${CMAKE_CURRENT_SOURCE_DIR}/payload "-DFILES=${BRONTEL_PAYLOAD_FILES}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/pack_payload.cmake
  BYPRODUCTS ${BRONTEL_PAYLOAD_ARCHIVE}
  DEPENDS ${payload_paths}
  COMMENT "Packing the payload archive"
  VERBATIM)
if(packer_target)
  add_dependencies(brontel_payload_archive ${packer_target})
endif()

# Links the payload into `target` (an executable or shared library) as resource TVONDRAL/DATA,
# where OpenResourceStream("data", "") finds it.
function(brontel_link_payload target)
  brontel_add_resources(${target}
    RESOURCES TVONDRAL DATA ${BRONTEL_PAYLOAD_ARCHIVE}
    DEPENDS brontel_payload_archive)
endfunction()

# The payload as the installer reads it, from the test's own executable and from a library.
add_executable(payload_tests ${CMAKE_CURRENT_LIST_DIR}/tests/payload_test.cc)
brontel_link_payload(payload_tests)
target_link_libraries(payload_tests PRIVATE brontel_archive brontel_platform_testing
  GTest::gtest_main)
# The same archive in a library that the test loads by its bare name from beside itself (a DLL
# on Windows, holding nothing but its resources).
add_library(payload_test_module MODULE)
brontel_link_payload(payload_test_module)
set_target_properties(payload_test_module PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY "$<TARGET_FILE_DIR:payload_tests>"
  LINKER_LANGUAGE CXX)
add_dependencies(payload_tests payload_test_module)
if(WIN32)
  # The tests run under Wine, whose drive Z: is the host's root.
  set(payload_dir "Z:${CMAKE_CURRENT_SOURCE_DIR}/payload")
else()
  set(payload_dir "${CMAKE_CURRENT_SOURCE_DIR}/payload")
endif()
target_compile_definitions(payload_tests PRIVATE
  BRONTEL_PAYLOAD_DIR="${payload_dir}"
  BRONTEL_PAYLOAD_MODULE="$<TARGET_FILE_NAME:payload_test_module>")
gtest_discover_tests(payload_tests)
