// A library planted beside a program is not loaded by name once the program has restricted the
// library search, and is loaded without that (so that the test can fail).
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/run_program.h"
#include "platform/win32/win32_process.h"

namespace brontel::platform {
namespace {

TEST(LibrarySearchTest, APlantedLibraryBesideTheProgramIsNotLoadedByName) {
  const std::string self = win32::Win32Process().ExecutablePath();
  const std::string probe = self.substr(0, self.rfind('\\') + 1) + "library_search_probe.exe";
  // Without the limit the system finds it beside the program: the probe works.
  EXPECT_EQ(testing::RunProgramAndWait({probe}), 1);
  EXPECT_EQ(testing::RunProgramAndWait({probe, "restricted"}), 0);
}

}  // namespace
}  // namespace brontel::platform
