# The services in one object for the layers above.
add_library(brontel_platform_env STATIC ${CMAKE_CURRENT_LIST_DIR}/env.cc)
target_include_directories(brontel_platform_env PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(brontel_platform_env PUBLIC brontel_platform_fs brontel_platform_process
  brontel_platform_registry brontel_platform_shell_link)
target_link_libraries(brontel_platform INTERFACE brontel_platform_env)
