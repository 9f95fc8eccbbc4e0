# Codec benchmarks. Not tests: run them by hand (see the top of codec_bench.cc).
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(LHASA QUIET IMPORTED_TARGET liblhasa)
endif()

add_executable(codec_bench
  ${CMAKE_CURRENT_LIST_DIR}/bench_corpus.cc
  ${CMAKE_CURRENT_LIST_DIR}/codec_bench.cc
  ${PROJECT_SOURCE_DIR}/tools/vorn/tests/lha_member.cc)
target_link_libraries(codec_bench PRIVATE brontel_archive_codec brontel_vorn_encoders
  benchmark::benchmark)
if(LHASA_FOUND)
  target_sources(codec_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/lhasa_reference_lib.cc)
  target_link_libraries(codec_bench PRIVATE PkgConfig::LHASA)
else()
  target_sources(codec_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/lhasa_reference_none.cc)
endif()

# The two archives of the whole-process comparison with the LHA tool (see the file's top).
add_executable(cli_bench_archives
  ${CMAKE_CURRENT_LIST_DIR}/bench_corpus.cc
  ${CMAKE_CURRENT_LIST_DIR}/cli_bench_archives.cc
  ${PROJECT_SOURCE_DIR}/tools/vorn/tests/lha_member.cc)
target_link_libraries(cli_bench_archives PRIVATE brontel_vorn_cli brontel_vorn_encoders)

# The cost of the check before writing, on an installation of the real payload.
if(TARGET brontel_setup_copy)
  add_executable(install_bench ${CMAKE_CURRENT_LIST_DIR}/install_bench.cc)
  target_link_libraries(install_bench PRIVATE brontel_setup_copy brontel_platform_testing
    benchmark::benchmark)
  brontel_link_payload(install_bench)
endif()
