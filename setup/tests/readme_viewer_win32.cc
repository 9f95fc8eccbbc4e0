#include <gtest/gtest.h>

#include "platform/win32/command_line.h"
#include "setup/tests/readme_viewer.h"

namespace brontel::testing {

void ExpectShowsTextFile(const std::vector<std::string>& argv, const std::string& path,
                         const std::string&) {
  ASSERT_FALSE(argv.empty());
  EXPECT_EQ(argv[0], "notepad");
  // Notepad takes its whole command line after the program's name as the file's name.
  EXPECT_EQ(platform::win32::JoinCommandLine(argv), "notepad " + path);
}

}  // namespace brontel::testing
