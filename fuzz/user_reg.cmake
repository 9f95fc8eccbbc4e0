# Fuzz target of the user.reg parser. With BRONTEL_FUZZ (preset "fuzz", clang) it becomes a
# libFuzzer program; in every build its saved corpus in corpus/<name>/ replays as a test.
set(user_reg_fuzz_source ${CMAKE_CURRENT_LIST_DIR}/fuzz_user_reg_parse.cc)
if(BRONTEL_FUZZ)
  add_executable(fuzz_user_reg_parse ${user_reg_fuzz_source})
  target_link_libraries(fuzz_user_reg_parse PRIVATE brontel_platform_registry)
  target_link_options(fuzz_user_reg_parse PRIVATE -fsanitize=fuzzer)
endif()
add_executable(fuzz_user_reg_parse_replay ${user_reg_fuzz_source}
  ${CMAKE_CURRENT_LIST_DIR}/archive_replay_test.cc ${CMAKE_CURRENT_LIST_DIR}/corpus_replay.cc)
target_link_libraries(fuzz_user_reg_parse_replay PRIVATE brontel_platform_registry
  GTest::gtest_main)
target_compile_definitions(fuzz_user_reg_parse_replay PRIVATE
  BRONTEL_CORPUS_DIR="${CMAKE_CURRENT_LIST_DIR}/corpus/fuzz_user_reg_parse")
gtest_discover_tests(fuzz_user_reg_parse_replay TEST_PREFIX "fuzz_user_reg_parse.")
