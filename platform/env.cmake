# The services in one object for the layers above.
add_library(brontel_platform_env STATIC ${CMAKE_CURRENT_LIST_DIR}/env.cc)
target_include_directories(brontel_platform_env PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brontel_platform_env PUBLIC brontel_platform_fs brontel_platform_process
  brontel_platform_registry brontel_platform_shell_link)
target_link_libraries(brontel_platform INTERFACE brontel_platform_env)

# For tests of the layers above: the file system and the registry in memory, the rest the host's.
add_library(brontel_platform_env_testing INTERFACE)
target_link_libraries(brontel_platform_env_testing INTERFACE brontel_platform_env
  brontel_platform_testing)

add_executable(platform_env_tests ${CMAKE_CURRENT_LIST_DIR}/tests/memory_env_test.cc)
target_link_libraries(platform_env_tests PRIVATE brontel_platform_env_testing GTest::gtest_main)
gtest_discover_tests(platform_env_tests)
