#include <gtest/gtest.h>

#include <cstdlib>

#include "base/strings.h"
#include "platform/win32/command_line.h"
#include "setup/tests/readme_viewer.h"

namespace brontel::testing {

void ExpectShowsTextFile(const platform::ProgramStart& start, const std::string& path,
                         const std::string&) {
  const char* root = std::getenv("SystemRoot");
  ASSERT_NE(root, nullptr);
  const std::string notepad = std::string(root) + "\\system32\\notepad.exe";
  EXPECT_TRUE(EqualsIgnoreCaseAscii(start.program, notepad)) << start.program;
  ASSERT_FALSE(start.argv.empty());
  EXPECT_EQ(start.argv[0], "notepad");
  // Notepad takes its whole command line after the program's name as the file's name.
  EXPECT_EQ(platform::win32::JoinCommandLine(start.argv), "notepad " + path);
}

}  // namespace brontel::testing
