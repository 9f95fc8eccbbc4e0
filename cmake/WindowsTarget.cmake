# What a cross build for Windows needs beyond the sources: GoogleTest compiled for the target,
# tests that Wine runs (64-bit only; this host cannot run 32-bit code) and a host vorn that
# packs archives during the build.

enable_language(RC)

# GoogleTest from its sources (Debian's googletest package puts them in /usr/src/googletest),
# built before our warning options apply.
set(BRONTEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source folder")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${BRONTEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Test lists are read when ctest runs, never while building: nothing runs under Wine at build
# time.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Tests run under 64-bit Wine through build/<preset>/wine-run, in a prefix of the build's own.
set(wine_can_run OFF)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL x86_64)
  set(wine_can_run ON)
endif()
option(BRONTEL_WINE_TESTS "Run the tests under Wine" ${wine_can_run})
if(BRONTEL_WINE_TESTS)
  find_program(BRONTEL_WINE64 wine64 PATHS /usr/lib/wine REQUIRED)
  find_program(BRONTEL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
  set(BRONTEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(BRONTEL_WINE_HOME ${CMAKE_BINARY_DIR}/wine-home)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# The tools that run while building, made for the build host from the same sources: vorn packs
# the payload, damage_archive makes the failure tests' damaged copies of it. A build that cannot
# run its own programs (the 32-bit one here) names another build's host tools instead.
set(BRONTEL_HOST_TOOLS "" CACHE PATH "A host-tools build folder of another build (made when empty)")
if(BRONTEL_HOST_TOOLS)
  set(host_build ${BRONTEL_HOST_TOOLS})
  set(BRONTEL_HOST_TOOLS_TARGET "")
else()
  include(ExternalProject)
  set(host_build ${CMAKE_BINARY_DIR}/host-tools)
  ExternalProject_Add(brontel_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${host_build}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBRONTEL_BUILD_UI=OFF -DBRONTEL_BUILD_BENCH=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_build} --target vorn damage_archive
    BUILD_BYPRODUCTS ${host_build}/tools/vorn/vorn ${host_build}/archive/damage_archive
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE
    USES_TERMINAL_BUILD TRUE)
  set(BRONTEL_HOST_TOOLS_TARGET brontel_host_tools)
endif()
set(BRONTEL_HOST_VORN ${host_build}/tools/vorn/vorn)
set(BRONTEL_HOST_VORN_TARGET ${BRONTEL_HOST_TOOLS_TARGET})
set(BRONTEL_HOST_DAMAGE_ARCHIVE ${host_build}/archive/damage_archive)
