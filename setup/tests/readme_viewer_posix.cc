/*
 * On POSIX the recorded start must open the host path with xdg-open, and the Windows path goes
 * unused.
 */
#include <gtest/gtest.h>

#include "setup/tests/readme_viewer.h"

namespace brontel::testing {

void ExpectShowsTextFile(const platform::ProgramStart& start, const std::string&,
                         const std::string& host_path) {
  EXPECT_EQ(start.program, "xdg-open");
  EXPECT_EQ(start.argv, (std::vector<std::string>{"xdg-open", host_path}));
}

}  // namespace brontel::testing
