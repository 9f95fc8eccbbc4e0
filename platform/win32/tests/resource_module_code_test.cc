// A library opened for its resources runs none of its code: the test module's start routine
// would leave a mark.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/resources.h"

namespace brontel::platform {
namespace {

TEST(ResourceModuleCodeTest, ResourcesAreReadAndTheLibrarysCodeNeverRuns) {
  const std::filesystem::path mark =
      std::filesystem::temp_directory_path() /
      ("brontel-module-mark-" + std::to_string(::GetCurrentProcessId()));
  std::filesystem::remove(mark);
  ASSERT_TRUE(::SetEnvironmentVariableW(L"BRONTEL_MODULE_MARK", mark.wstring().c_str()));
  {
    auto module = LoadModule(BRONTEL_TEST_MODULE_NAME);
    ASSERT_NE(module, nullptr);
    EXPECT_GT(OpenResource(module, "TEXT", "greeting")->Size(), 0);
  }
  ::SetEnvironmentVariableW(L"BRONTEL_MODULE_MARK", nullptr);
  EXPECT_FALSE(std::filesystem::exists(mark)) << "the module's start routine ran";
  std::error_code ignored;
  std::filesystem::remove(mark, ignored);
}

}  // namespace
}  // namespace brontel::platform
